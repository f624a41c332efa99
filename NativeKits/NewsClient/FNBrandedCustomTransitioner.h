#pragma once

#include "Platform/AppKit/UI/ViewControllerTransitioning.h"

#include <memory>

class View;

// The client's screens grow into place and fade in (0.3 s, easing out), and fade out (0.2 s).
// Where the platform has no presentation controllers, the transitioner brings its own dimming
// view.
class FNBrandedCustomTransitioner : public ViewControllerAnimatedTransitioning
{
public:
    static constexpr int kDimmingViewTag = 5;

    FNBrandedCustomTransitioner(bool isPresenting, bool presentBackgroundView)
        : _presenting(isPresenting)
        , _shouldPresentBackgroundView(presentBackgroundView)
    {
    }
    static std::shared_ptr<FNBrandedCustomTransitioner> initWithIsPresenting(
        bool isPresenting, bool presentBackgroundView)
    {
        return std::make_shared<FNBrandedCustomTransitioner>(isPresenting, presentBackgroundView);
    }

    bool isPresenting() const { return _presenting; }
    void setPresenting(bool presenting) { _presenting = presenting; }
    bool shouldPresentBackgroundView() const { return _shouldPresentBackgroundView; }
    // Made on first use, tagged kDimmingViewTag, laid out by constraints.
    View* dimmingView();

    // Longer than either animation, as the screens have always reported it.
    double transitionDuration(const TransitionContext*) const override { return 0.5; }
    void animateTransition(const std::shared_ptr<TransitionContext>& context) override;
    void animatePresentationWithTransitionContext(const std::shared_ptr<TransitionContext>& context);
    void animateDismissalWithTransitionContext(const std::shared_ptr<TransitionContext>& context);

protected:
    // Lets a screen add its own layout to the centring once it is in the container.
    virtual void constrainPresentedView(View* /*container*/, View* /*presented*/) { }

private:
    bool _presenting;
    bool _shouldPresentBackgroundView;
    std::shared_ptr<View> _dimmingView;
};
