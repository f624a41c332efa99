#pragma once

#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/AppKit/UI/ViewControllerTransitioning.h"

#include <memory>

class FNBrandedCustomTransitioner;

// What the client's own screens share: presented in the custom style over the branded
// presentation controller, with the branded transitioners, the one in use kept (it owns the
// dimming view it may bring while the screen is shown).
class FNBrandedScreenController : public ViewController,
                                  public ViewControllerTransitioningDelegate,
                                  public std::enable_shared_from_this<FNBrandedScreenController>
{
public:
    FNBrandedScreenController();

    bool PrefersStatusBarHidden() const override { return true; }

    std::shared_ptr<PresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        ViewController* dismissed) override;

    const std::shared_ptr<FNBrandedCustomTransitioner>& customTransitioner() const { return _customTransitioner; }
    void setCustomTransitioner(std::shared_ptr<FNBrandedCustomTransitioner> transitioner)
    {
        _customTransitioner = std::move(transitioner);
    }

protected:
    // The presentation controller and the transitioners this screen is shown with.
    virtual std::shared_ptr<PresentationController> makePresentationController(
        ViewController* presented, ViewController* presenting);
    virtual std::shared_ptr<FNBrandedCustomTransitioner> makeCustomTransitioner(
        bool presenting, bool presentBackgroundView);

    // Dismisses this screen, animated; the completion runs once the dismissal has ended.
    void dismissSelf(std::function<void()> completion);

private:
    std::shared_ptr<ViewControllerAnimatedTransitioning> makeTransitioner(ViewController* controller, bool presenting);

    std::shared_ptr<FNBrandedCustomTransitioner> _customTransitioner;
    // The dimming view it may have brought stays in the container until the screen goes.
    std::shared_ptr<FNBrandedCustomTransitioner> m_PresentationTransitioner;
};
