#pragma once

#include "Platform/AppKit/UI/ViewControllerTransitioning.h"

#include <memory>

class View;

// Presents the client's screens over a dimming view that fades in and out with them.
class FNBrandedPresentationController : public PresentationController
{
public:
    using PresentationController::PresentationController;

    // Made on first use: a half-transparent mid grey, invisible until animated.
    View* dimmingView();

    void presentationTransitionWillBegin() override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;
    void viewWillTransitionToSize(double width, double height) override;

    // The dimming views' colour: a white level of 0.5 at alpha 0.5.
    static std::unique_ptr<View> makeDimmingView();

private:
    std::unique_ptr<View> _dimmingView;
};
