/*
 * Runs custom modal presentations and recorded view animations step by step. A CustomController is
 * its own transitioning delegate: when presented or dismissed it hands out a fade animator, and
 * for the presentation a controller that logs its callbacks to gSteps. Animation completions wait
 * for FinishViewAnimations, and the fade's completion is what ends the transition, so a test can
 * look at the state halfway through. Presentations and animations are recorded globally and have
 * to be reset between tests.
 */
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewAnimation.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/AppKit/UI/ViewControllerTransitioning.h"
#include "Platform/AppKit/UI/ViewPresentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gSteps;

class StepPresentationController : public PresentationController
{
public:
    using PresentationController::PresentationController;
    void presentationTransitionWillBegin() override
    {
        // Records whether the container view already exists when this callback runs; the first
        // test requires that it does.
        gSteps.push_back(ContainerView() != nullptr ? "will present in container" : "will present");
    }
    void presentationTransitionDidEnd(bool completed) override
    {
        gSteps.push_back(completed ? "presented" : "presentation cut");
    }
    void dismissalTransitionWillBegin() override { gSteps.push_back("will dismiss"); }
    void dismissalTransitionDidEnd(bool completed) override { gSteps.push_back(completed ? "dismissed" : "kept"); }
};

// Fades the view in or out over an animation, completing with its finished flag.
class FadeAnimator : public ViewControllerAnimatedTransitioning
{
public:
    explicit FadeAnimator(bool presenting)
        : m_Presenting(presenting)
    {
    }
    double transitionDuration(const TransitionContext*) const override { return 0.25; }
    void animateTransition(const std::shared_ptr<TransitionContext>& context) override
    {
        View* view = m_Presenting ? context->ToView() : context->FromView();
        // Only a presentation adds the view; on dismissal it is still in the container from when
        // it was presented.
        if (m_Presenting)
            context->ContainerView()->AddSubview(view);
        // The alpha is computed in the capture, so the change block needs no pointer to the
        // animator. The completion holds the context by shared pointer, which keeps it alive until
        // CompleteTransition is called.
        AnimateViews(
            {0.25, 0.0, 0}, [view, alpha = m_Presenting ? 1.0 : 0.0] { view->SetAlpha(alpha); },
            [context](bool finished) { context->CompleteTransition(finished); });
    }

private:
    bool m_Presenting;
};

class CustomController : public ViewController, public ViewControllerTransitioningDelegate
{
public:
    CustomController()
    {
        SetView(&m_View);
        SetModalPresentationStyle(kModalPresentationCustom);
        SetTransitioningDelegate(this);
    }
    std::shared_ptr<PresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController*) override
    {
        return std::make_shared<StepPresentationController>(presented, presenting);
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        ViewController*, ViewController*, ViewController*) override
    {
        return std::make_shared<FadeAnimator>(true);
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        ViewController*) override
    {
        return std::make_shared<FadeAnimator>(false);
    }

    View m_View;
};

class CustomPresentation : public testing::Test
{
protected:
    void SetUp() override { gSteps.clear(); }
    void TearDown() override
    {
        // Without these resets the next test would find this one's entries, and its indexes and
        // counts would be off.
        ResetViewPresentationsForTesting();
        ResetViewAnimationsForTesting();
    }
};

TEST_F(CustomPresentation, RunsThroughTheDelegateAndEndsWhenTheAnimationsDo)
{
    ViewController presenter;
    auto controller = std::make_shared<CustomController>();
    // Watches the controller without owning it: once the test drops its own reference, only the
    // presentation can keep it alive.
    std::weak_ptr<CustomController> watch = controller;
    PresentViewController(&presenter, controller, true);
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    View* container = GetViewPresentations()[0].containerView.get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(controller->m_View.Superview(), container);
    EXPECT_EQ(controller->PresentingViewController(), &presenter);
    EXPECT_EQ(gSteps, (std::vector<std::string> {"will present in container"}));
    // Runs the fade's waiting completion, which calls CompleteTransition and so logs "presented".
    FinishViewAnimations();
    EXPECT_EQ(gSteps, (std::vector<std::string> {"will present in container", "presented"}));

    bool completed = false;
    DismissPresentedViewController(&presenter, true, [&] { completed = true; });
    // Asked for while the first dismissal is still animating, so its completion must not run,
    // neither now nor when the animations finish.
    DismissPresentedViewController(&presenter, true, [&] { ADD_FAILURE() << "a second dismissal ran"; });
    controller.reset();
    // Still shown while the dismissal animates: the controller is alive, nothing reported yet.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(presenter.PresentedViewController(), watch.lock().get());
    FinishViewAnimations();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(presenter.PresentedViewController(), nullptr);
    EXPECT_TRUE(GetViewPresentations().empty());
    EXPECT_EQ(gSteps.back(), "dismissed");
    // Finished animations stay in the record: one fade in and one fade out. The second dismissal
    // added none.
    EXPECT_EQ(GetViewAnimations().size(), 2u);
}

TEST_F(CustomPresentation, PlainControllersEndAtOnceAndRunTheCompletion)
{
    ViewController presenter;
    PresentViewController(&presenter, std::make_shared<ViewController>(), true);
    // A plain controller gets no container and no animator, so its dismissal completes inside the
    // call even though it asks for animation.
    EXPECT_EQ(GetViewPresentations()[0].containerView, nullptr);
    bool completed = false;
    DismissPresentedViewController(&presenter, true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(GetViewPresentations().empty());
}

TEST(ViewAnimationRecorder, ChangesAtOnceCompletionsInOrderIncludingNestedOnes)
{
    View view;
    std::vector<int> order;
    AnimateViews(
        {0.3, 0.0, kViewAnimationOptionCurveEaseOut}, [&] { view.SetAlpha(0.0); },
        [&](bool finished)
        {
            order.push_back(finished ? 1 : -1);
            // Queued while completions are already running: the same FinishViewAnimations call
            // must reach it, but after the one that was waiting before it, hence 1, 2, 3.
            AnimateViews({0.2, 0.0, 0}, nullptr, [&](bool) { order.push_back(3); });
        });
    AnimateViews({0.1, 0.0, 0}, nullptr, [&](bool) { order.push_back(2); });
    // The change block has already run inside AnimateViews, while both completions are still
    // waiting.
    EXPECT_EQ(view.Alpha(), 0.0);
    EXPECT_EQ(PendingViewAnimationCompletions(), 2u);
    FinishViewAnimations();
    EXPECT_EQ(order, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(GetViewAnimations()[0].options, kViewAnimationOptionCurveEaseOut);
    // This test has no fixture, so it clears the record itself.
    ResetViewAnimationsForTesting();
}
} // namespace
