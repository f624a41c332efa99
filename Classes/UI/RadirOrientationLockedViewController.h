/*
 * Gives each of four orientation codes a controller class of its own, which does no more than pass
 * its code to a shared base.
 */
#pragma once

#include "Classes/UI/RadirViewControllerBase.h"

// Indices 1-4: locked to one orientation, which they report to the delegate as they appear.
class RadirOrientationLockedViewController : public RadirViewControllerBase
{
public:
    explicit RadirOrientationLockedViewController(int orientation);
    // One bit per orientation code: code 3 gives 1 << 3 = 8. The base class tests a rotation
    // target against this mask in the same way.
    int SupportedInterfaceOrientations() const override { return 1 << m_Orientation; }
    void ViewWillAppear(bool animated) override;
    int LockedOrientation() const { return m_Orientation; }

private:
    // Set once by the constructor and used as a shift count, so it must stay a small non-negative
    // code.
    int m_Orientation;
};

class RadirPortraitOnlyViewController : public RadirOrientationLockedViewController
{
public:
    RadirPortraitOnlyViewController() : RadirOrientationLockedViewController(1) {}
};

class RadirPortraitUpsideDownOnlyViewController : public RadirOrientationLockedViewController
{
public:
    RadirPortraitUpsideDownOnlyViewController() : RadirOrientationLockedViewController(2) {}
};

class RadirLandscapeRightOnlyViewController : public RadirOrientationLockedViewController
{
public:
    RadirLandscapeRightOnlyViewController() : RadirOrientationLockedViewController(3) {}
};

class RadirLandscapeLeftOnlyViewController : public RadirOrientationLockedViewController
{
public:
    RadirLandscapeLeftOnlyViewController() : RadirOrientationLockedViewController(4) {}
};
