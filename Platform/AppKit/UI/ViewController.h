#pragma once

#include "Platform/AppKit/UI/TransitionCoordinator.h"

class View;

// Interface orientations as the platform numbers them (1 portrait, 2 upside down, 3 landscape
// right, 4 landscape left) and their mask bits (bit orientation: 2, 4, 8, 16).
inline constexpr int kInterfaceOrientationMaskAll = 30;

// A controller of one view, as the window shows it. The view is not owned. The system calls the
// appearance and rotation methods; overrides call these base forms last or first as they need.
// Main thread only.
class ViewController
{
public:
    virtual ~ViewController() = default;

    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    ViewController* PresentedViewController() const { return m_Presented; }
    void SetPresentedViewController(ViewController* controller) { m_Presented = controller; }
    // The orientation the system shows the controller in (values above 4 are the platform's own).
    int InterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool on) { m_WantsFullScreenLayout = on; }

    virtual int SupportedInterfaceOrientations() const { return kInterfaceOrientationMaskAll; }
    virtual bool ShouldAutorotate() const { return true; }
    virtual bool PrefersStatusBarHidden() const { return false; }
    virtual int PreferredStatusBarStyle() const { return 0; }

    virtual void ViewWillAppear(bool /*animated*/) {}
    virtual void ViewDidAppear(bool /*animated*/) {}
    virtual void ViewWillDisappear(bool /*animated*/) {}
    virtual void ViewDidDisappear(bool /*animated*/) {}
    virtual void ViewDidLayoutSubviews() {}

    // Rotation before size transitions existed, and the size transition that replaced it.
    virtual void WillRotateToInterfaceOrientation(int /*orientation*/, double /*duration*/) {}
    virtual void DidRotateFromInterfaceOrientation(int /*orientation*/) {}
    virtual void ViewWillTransitionToSize(double /*width*/, double /*height*/, TransitionCoordinator& /*coordinator*/) {}

private:
    View* m_View = nullptr;
    ViewController* m_Presented = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
