/*
 * Puts a dimming view between the container and the presented screen and fades it alongside the
 * transition. One view serves the whole presentation: it is inserted when presenting begins and
 * removed when a dismissal completes or a presentation is cancelled. The controller owns it, and
 * the animations capture only a plain pointer.
 */
#include "NativeKits/NewsClient/FNBrandedPresentationController.h"

#include "Platform/AppKit/UI/View.h"

std::unique_ptr<View> FNBrandedPresentationController::makeDimmingView()
{
    auto view = std::make_unique<View>();
    view->SetBackgroundColor({0.5, 0.5, 0.5, 0.5});
    view->SetAlpha(0.0);
    return view;
}

View* FNBrandedPresentationController::dimmingView()
{
    if (_dimmingView == nullptr)
        _dimmingView = makeDimmingView();
    return _dimmingView.get();
}

void FNBrandedPresentationController::presentationTransitionWillBegin()
{
    View* container = ContainerView();
    View* dimming = dimmingView();
    dimming->SetFrame(container->Bounds());
    // The dimming view goes in first, so the presented view covers it.
    container->AddSubview(dimming);
    if (View* presented = PresentedView())
        container->AddSubview(presented);
    AnimateAlongsideTransition([dimming] { dimming->SetAlpha(1.0); });
}

void FNBrandedPresentationController::presentationTransitionDidEnd(bool completed)
{
    // A presentation that did not complete leaves no dimming behind.
    if (!completed)
        dimmingView()->RemoveFromSuperview();
}

void FNBrandedPresentationController::dismissalTransitionWillBegin()
{
    View* dimming = dimmingView();
    AnimateAlongsideTransition([dimming] { dimming->SetAlpha(0.0); });
}

void FNBrandedPresentationController::dismissalTransitionDidEnd(bool completed)
{
    // After a cancelled dismissal the screen stays, and so does its dimming view.
    if (completed)
        dimmingView()->RemoveFromSuperview();
}

void FNBrandedPresentationController::viewWillTransitionToSize(double width, double height)
{
    // The view is laid out by frame, not by constraints, so it must be resized by hand.
    dimmingView()->SetFrame({0.0, 0.0, width, height});
}
