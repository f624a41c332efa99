#pragma once

#include "Platform/AppKit/UI/TransitionCoordinator.h"

class View;
class ViewControllerTransitioningDelegate;

// Modal presentation styles as the platform numbers them.
inline constexpr int kModalPresentationFullScreen = 0;
inline constexpr int kModalPresentationCustom = 4;

// Interface orientations as the platform numbers them (1 portrait, 2 upside down, 3 landscape
// right, 4 landscape left) and their mask bits (bit orientation: 2, 4, 8, 16).
inline constexpr int kInterfaceOrientationMaskAll = 30;

// A controller of one view, as the window shows it. The view is not owned. The system calls the
// appearance and rotation methods; overrides call these base forms last or first as they need.
// Main thread only.
class ViewController
{
public:
    // A presenter that goes first leaves its presentations without a presenter.
    virtual ~ViewController();

    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    ViewController* PresentedViewController() const { return m_Presented; }
    void SetPresentedViewController(ViewController* controller) { m_Presented = controller; }
    // The controller this one is presented over; null when it is not presented.
    ViewController* PresentingViewController() const { return m_Presenting; }
    void SetPresentingViewController(ViewController* controller) { m_Presenting = controller; }
    int ModalPresentationStyle() const { return m_ModalPresentationStyle; }
    void SetModalPresentationStyle(int style) { m_ModalPresentationStyle = style; }
    // Asked for the custom presentation's controller and animations; not owned.
    ViewControllerTransitioningDelegate* TransitioningDelegate() const { return m_TransitioningDelegate; }
    void SetTransitioningDelegate(ViewControllerTransitioningDelegate* delegate) { m_TransitioningDelegate = delegate; }
    // The orientation the system shows the controller in (values above 4 are the platform's own).
    int InterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool on) { m_WantsFullScreenLayout = on; }

    virtual int SupportedInterfaceOrientations() const { return kInterfaceOrientationMaskAll; }
    virtual bool ShouldAutorotate() const { return true; }
    virtual bool PrefersStatusBarHidden() const { return false; }
    virtual int PreferredStatusBarStyle() const { return 0; }

    virtual void ViewWillAppear(bool /*animated*/) { }
    virtual void ViewDidAppear(bool /*animated*/) { }
    virtual void ViewWillDisappear(bool /*animated*/) { }
    virtual void ViewDidDisappear(bool /*animated*/) { }
    virtual void ViewDidLayoutSubviews() { }

    // Rotation before size transitions existed, and the size transition that replaced it.
    virtual void WillRotateToInterfaceOrientation(int /*orientation*/, double /*duration*/) { }
    virtual void DidRotateFromInterfaceOrientation(int /*orientation*/) { }
    virtual void ViewWillTransitionToSize(double /*width*/, double /*height*/, TransitionCoordinator& /*coordinator*/)
    {
    }

private:
    View* m_View = nullptr;
    ViewController* m_Presented = nullptr;
    ViewController* m_Presenting = nullptr;
    ViewControllerTransitioningDelegate* m_TransitioningDelegate = nullptr;
    int m_ModalPresentationStyle = kModalPresentationFullScreen;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
