#pragma once

#include "Platform/AppKit/UI/ViewController.h"

// The host's view controllers: rotation handled for the engine (the size-transition path from
// system 8 on, the will- and did-rotate pair before), appearance and layout posted to
// view-controller listeners, the status bar as the information list asks. Main thread only.
class RadirViewControllerBase : public ViewController
{
public:
    bool ShouldAutorotate() const override { return true; }
    // "UIStatusBarHidden", YES when absent; read once per process.
    bool PrefersStatusBarHidden() const override;
    // 1 for "UIStatusBarStyleBlackOpaque" or "UIStatusBarStyleBlackTranslucent", else 0; read once.
    int PreferredStatusBarStyle() const override;

    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    void ViewDidLayoutSubviews() override;

    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    void ViewWillTransitionToSize(double width, double height, TransitionCoordinator& coordinator) override;
};

// Forgets the status-bar values read from the information list (tests).
void ResetStatusBarCache();
// Posts the name with the delegate's root view controller as object.
void PostViewControllerNotification(const char* name);

// Index 0: follows the device through the orientations the player settings enable.
class RadirDefaultViewController : public RadirViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override;
};

// Indices 1-4: locked to one orientation, which they report to the delegate as they appear.
class RadirOrientationLockedViewController : public RadirViewControllerBase
{
public:
    explicit RadirOrientationLockedViewController(int orientation);
    int SupportedInterfaceOrientations() const override { return 1 << m_Orientation; }
    void ViewWillAppear(bool animated) override;
    int LockedOrientation() const { return m_Orientation; }

private:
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
