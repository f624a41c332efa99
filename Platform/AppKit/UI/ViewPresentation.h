#pragma once

#include <functional>
#include <memory>
#include <vector>

class PresentationController;
class TransitionContext;
class View;
class ViewController;

// Modal presentation of one controller over another. This machine draws no screens: the
// presenter's presented controller is set and the presentation recorded; the recorded
// controllers are owned until dismissed or reset. A controller of the custom style with a
// transitioning delegate goes through its presentation controller and animations, in a
// container view of the main screen's size; its dismissal ends when the animation completes
// (ViewAnimation.h). Main thread only.
struct ViewPresentation
{
    ViewController* presenter = nullptr; // null: shown by the system at once (alert views)
    std::shared_ptr<ViewController> presented;
    bool animated = false;
    // Custom presentations only.
    std::shared_ptr<View> containerView;
    std::shared_ptr<PresentationController> presentationController;
    std::shared_ptr<TransitionContext> transition; // the one running, if any
    bool dismissing = false;
};

void PresentViewController(ViewController* presenter, std::shared_ptr<ViewController> controller, bool animated);
// Ends the presentation over the presenter, then runs the completion (when there was one to end).
void DismissPresentedViewController(
    ViewController* presenter, bool animated, std::function<void()> completion = nullptr);
// The presentations in the order they began, the ended ones left out.
const std::vector<ViewPresentation>& GetViewPresentations();
void ResetViewPresentationsForTesting();
// The controller is going: no presentation keeps it as presenter.
void ForgetPresenter(ViewController* presenter);
