/*
 * Makes a screen its own transitioning delegate, so that it supplies the presentation controller
 * and the animations for itself. Requests about another controller get null. The virtual factory
 * methods let a derived screen replace either part while the checks and the ownership stay here.
 */
#include "NativeKits/NewsClient/FNBrandedScreenController.h"

#include "NativeKits/NewsClient/FNBrandedCustomTransitioner.h"
#include "NativeKits/NewsClient/FNBrandedPresentationController.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewPresentation.h"

#include <cstdlib>

namespace
{
// atoi reads the leading digits only: "10.3.1" gives 10 and passes, "7.1.2" gives 7 and does not.
// Text without leading digits gives 0, so the transitioner then brings its own dimming view.
bool HasPresentationControllers()
{
    return std::atoi(PlatformSystemVersion().c_str()) >= 8;
}
} // namespace

FNBrandedScreenController::FNBrandedScreenController()
{
    SetModalPresentationStyle(kModalPresentationCustom);
    SetTransitioningDelegate(this);
}

std::shared_ptr<PresentationController> FNBrandedScreenController::presentationControllerForPresentedViewController(
    ViewController* presented, ViewController* presenting, ViewController* /*source*/)
{
    if (presented != this)
        return nullptr;
    return makePresentationController(presented, presenting);
}

std::shared_ptr<PresentationController> FNBrandedScreenController::makePresentationController(
    ViewController* presented, ViewController* presenting)
{
    return std::make_shared<FNBrandedPresentationController>(presented, presenting);
}

std::shared_ptr<FNBrandedCustomTransitioner> FNBrandedScreenController::makeCustomTransitioner(
    bool presenting, bool presentBackgroundView)
{
    return FNBrandedCustomTransitioner::initWithIsPresenting(presenting, presentBackgroundView);
}

std::shared_ptr<ViewControllerAnimatedTransitioning>
FNBrandedScreenController::animationControllerForPresentedController(
    ViewController* presented, ViewController* /*presenting*/, ViewController* /*source*/)
{
    return makeTransitioner(presented, true);
}

std::shared_ptr<ViewControllerAnimatedTransitioning>
FNBrandedScreenController::animationControllerForDismissedController(ViewController* dismissed)
{
    return makeTransitioner(dismissed, false);
}

std::shared_ptr<ViewControllerAnimatedTransitioning> FNBrandedScreenController::makeTransitioner(
    ViewController* controller, bool presenting)
{
    if (controller != this)
        return nullptr;
    // A new transitioner is made for each direction, and it brings a dimming view only where no
    // presentation controller would.
    _customTransitioner = makeCustomTransitioner(presenting, !HasPresentationControllers());
    // The dismissal replaces _customTransitioner, so this second reference keeps the presenting
    // one alive, and with it the dimming view that is still in the container and about to fade.
    if (presenting)
        m_PresentationTransitioner = _customTransitioner;
    return _customTransitioner;
}

void FNBrandedScreenController::dismissSelf(std::function<void()> completion)
{
    DismissPresentedViewController(PresentingViewController(), true, std::move(completion));
}
