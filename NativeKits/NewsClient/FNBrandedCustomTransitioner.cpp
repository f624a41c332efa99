/*
 * Animates a screen in or out of the transition's container, in the direction that isPresenting()
 * gives. Presenting places the views under constraints, sets their starting look and then animates
 * to the final one; dismissing only fades what is already there. The two directions may run on
 * different transitioner objects, so the dismissal finds the dimming view by its tag in the
 * container rather than through a member. Both end by handing the animation's finished flag to the
 * context.
 */
#include "NativeKits/NewsClient/FNBrandedCustomTransitioner.h"

#include "NativeKits/NewsClient/FNBrandedPresentationController.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewAnimation.h"
#include "Platform/AppKit/UI/ViewController.h"

View* FNBrandedCustomTransitioner::dimmingView()
{
    if (_dimmingView == nullptr)
    {
        _dimmingView = FNBrandedPresentationController::makeDimmingView();
        _dimmingView->SetTranslatesAutoresizingMaskIntoConstraints(false);
        // The tag is how a later dismissal, run by another transitioner, finds this view.
        _dimmingView->SetTag(kDimmingViewTag);
    }
    return _dimmingView.get();
}

void FNBrandedCustomTransitioner::animateTransition(const std::shared_ptr<TransitionContext>& context)
{
    if (isPresenting())
        animatePresentationWithTransitionContext(context);
    else
        animateDismissalWithTransitionContext(context);
}

void FNBrandedCustomTransitioner::animatePresentationWithTransitionContext(
    const std::shared_ptr<TransitionContext>& context)
{
    // The views come from the context when it offers them, otherwise from the view controller; the
    // dismissal makes the same choice for the leaving screen.
    View* to = context->OffersViews() ? context->ToView() : context->ToViewController()->GetView();
    View* container = context->ContainerView();
    View* dimming = nullptr;
    if (_shouldPresentBackgroundView)
    {
        dimming = dimmingView();
        // Added before the presented view, so that it lies beneath it.
        container->AddSubview(dimming);
        container->AddConstraints(
            LayoutConstraint::ConstraintsWithVisualFormat("H:|[dimmingView]|", "dimmingView", dimming));
        container->AddConstraints(
            LayoutConstraint::ConstraintsWithVisualFormat("V:|[dimmingView]|", "dimmingView", dimming));
    }
    to->SetAlpha(0.0);
    // The screen starts at 1.2 times its size and settles to 1.0 in the animation; these values
    // must be set before the animation starts.
    to->SetTransform(AffineTransformMakeScale(1.2, 1.2));
    to->SetTranslatesAutoresizingMaskIntoConstraints(false);
    container->AddSubview(to);
    container->AddConstraint({container, LayoutConstraint::kCenterX, to, LayoutConstraint::kCenterX, 1.0, 0.0});
    container->AddConstraint({container, LayoutConstraint::kCenterY, to, LayoutConstraint::kCenterY, 1.0, 0.0});
    // Called after the centring, so an override can rely on the view being in the container
    // already.
    constrainPresentedView(container, to);
    // The dimming view, when shown, is kept by this transitioner's owner through the animation.
    AnimateViews(
        {0.3, 0.0, kViewAnimationOptionCurveEaseOut},
        [dimming, to]
        {
            if (dimming != nullptr)
                dimming->SetAlpha(1.0);
            to->SetAlpha(1.0);
            to->SetTransform(AffineTransformMakeScale(1.0, 1.0));
        },
        [context](bool finished) { context->CompleteTransition(finished); });
}

void FNBrandedCustomTransitioner::animateDismissalWithTransitionContext(
    const std::shared_ptr<TransitionContext>& context)
{
    View* from = context->OffersViews() ? context->FromView() : context->FromViewController()->GetView();
    View* container = context->ContainerView();
    AnimateViews(
        {0.2, 0.0, 0},
        [container, from]
        {
            // No tagged view is found when a presentation controller supplied the dimming, since
            // makeDimmingView() sets no tag; that controller then fades its own.
            if (View* dimming = container->ViewWithTag(kDimmingViewTag))
                dimming->SetAlpha(0.0);
            from->SetAlpha(0.0);
        },
        [context](bool finished) { context->CompleteTransition(finished); });
}
