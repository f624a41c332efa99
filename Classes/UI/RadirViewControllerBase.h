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
