/*
 * Runs modal presentations from a single list of records that own the presented controllers.
 * Presenting adds a record, and a custom one then passes through the delegate's animator to a
 * TransitionContext, whose completion comes back here. Dismissal takes the same path with the
 * controllers swapped and erases the record only when the transition reports success; other
 * dismissals erase it directly. Callbacks find their record again by controller, because the list
 * may have changed in the meantime.
 */
#include "Platform/AppKit/UI/ViewPresentation.h"

#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/AppKit/UI/ViewControllerTransitioning.h"

#include <algorithm>

namespace
{
std::vector<ViewPresentation> gPresentations;

// The result points into the vector, so it holds only until a presentation is added or removed.
ViewPresentation* FindPresentation(ViewController* presented)
{
    for (ViewPresentation& item : gPresentations)
    {
        if (item.presented.get() == presented)
            return &item;
    }
    return nullptr;
}

void EndPresentation(ViewController* presented, const std::function<void()>& completion)
{
    auto found = std::find_if(gPresentations.begin(), gPresentations.end(),
        [&](const ViewPresentation& item) { return item.presented.get() == presented; });
    if (found == gPresentations.end())
        return;
    // The record owns the controller and its transition: keep them until the completion ran.
    ViewPresentation ended = std::move(*found);
    gPresentations.erase(found);
    // The presenter may have presented another controller since; its link is cleared only if it
    // still names this one.
    if (ended.presenter != nullptr && ended.presenter->PresentedViewController() == presented)
        ended.presenter->SetPresentedViewController(nullptr);
    presented->SetPresentingViewController(nullptr);
    if (completion)
        completion();
}

// Order matters: the container and presentation controller exist before the context is built, and
// presentationTransitionWillBegin runs before any animation. The presenter is also passed to the
// delegate as the source.
void BeginCustomPresentation(ViewPresentation& item)
{
    ViewController* presented = item.presented.get();
    ViewControllerTransitioningDelegate* delegate = presented->TransitioningDelegate();
    const PlatformScreen screen = PlatformMainScreen();
    item.containerView = std::make_shared<View>(Rect {0.0, 0.0, screen.width, screen.height});
    item.presentationController
        = delegate->presentationControllerForPresentedViewController(presented, item.presenter, item.presenter);
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator
        = delegate->animationControllerForPresentedController(presented, item.presenter, item.presenter);
    item.transition = std::make_shared<TransitionContext>(item.containerView.get(), item.presenter, presented,
        [presented](bool completed)
        {
            // The presentation may have ended before the animation did; then there is no record
            // left and nothing to report.
            ViewPresentation* current = FindPresentation(presented);
            if (current == nullptr)
                return;
            // Moving the context out marks the record as having no running transition, while the
            // local keeps it alive until presentationTransitionDidEnd returns.
            const std::shared_ptr<TransitionContext> keep = std::move(current->transition);
            if (current->presentationController != nullptr)
                current->presentationController->presentationTransitionDidEnd(completed);
        });
    if (item.presentationController != nullptr)
    {
        item.presentationController->SetContainerView(item.containerView.get());
        item.presentationController->presentationTransitionWillBegin();
    }
    // The completion releases the record's reference, so this one keeps the context alive through
    // the call.
    const std::shared_ptr<TransitionContext> transition = item.transition;
    if (animator != nullptr)
        return animator->animateTransition(transition);
    // Without an animator nobody else places the view, so it goes into the container here and the
    // transition completes at once.
    if (presented->GetView() != nullptr)
        item.containerView->AddSubview(presented->GetView());
    transition->CompleteTransition(true);
}

// Sets the dismissing flag first, so a second dismissal is ignored while this one runs. The
// completion travels inside the context's callback and reaches EndPresentation only if the
// transition completes.
void BeginCustomDismissal(ViewPresentation& item, bool animated, std::function<void()> completion)
{
    ViewController* presented = item.presented.get();
    item.dismissing = true;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator
        = presented->TransitioningDelegate()->animationControllerForDismissedController(presented);
    item.transition = std::make_shared<TransitionContext>(item.containerView.get(), presented, item.presenter,
        [presented, completion = std::move(completion)](bool completed)
        {
            ViewPresentation* current = FindPresentation(presented);
            if (current == nullptr)
                return;
            if (current->presentationController != nullptr)
                current->presentationController->dismissalTransitionDidEnd(completed);
            if (completed)
                return EndPresentation(presented, completion);
            // A cancelled dismissal leaves the presentation up and clears the flag, so it can be
            // dismissed again; the caller's completion is not run.
            current->dismissing = false;
            current->transition = nullptr;
        });
    if (item.presentationController != nullptr)
        item.presentationController->dismissalTransitionWillBegin();
    const std::shared_ptr<TransitionContext> transition = item.transition;
    // A dismissal without animation skips the animator and ends at once.
    if (animator != nullptr && animated)
        return animator->animateTransition(transition);
    transition->CompleteTransition(true);
}
} // namespace

void PresentViewController(ViewController* presenter, std::shared_ptr<ViewController> controller, bool animated)
{
    if (controller == nullptr)
        return;
    // Taken before the shared pointer is moved into the record, which leaves the parameter null.
    ViewController* presented = controller.get();
    if (presenter != nullptr)
        presenter->SetPresentedViewController(presented);
    presented->SetPresentingViewController(presenter);
    ViewPresentation item;
    item.presenter = presenter;
    item.presented = std::move(controller);
    item.animated = animated;
    // The record must be in the list before the custom path starts: an animator may complete
    // immediately, and the callback looks the record up there.
    gPresentations.push_back(std::move(item));
    if (presented->ModalPresentationStyle() == kModalPresentationCustom
        && presented->TransitioningDelegate() != nullptr)
        BeginCustomPresentation(gPresentations.back());
}

void DismissPresentedViewController(ViewController* presenter, bool animated, std::function<void()> completion)
{
    if (presenter == nullptr)
        return;
    ViewController* presented = presenter->PresentedViewController();
    ViewPresentation* item = presented != nullptr ? FindPresentation(presented) : nullptr;
    // The presenter's link has no record behind it, so it is just cleared and the completion is
    // not called.
    if (item == nullptr)
    {
        presenter->SetPresentedViewController(nullptr);
        return;
    }
    if (item->dismissing)
        return;
    // A container exists only if the presentation began as custom. Changing the style afterwards
    // does not alter how it is dismissed, but removing the delegate does: it then ends directly.
    if (item->containerView != nullptr && presented->TransitioningDelegate() != nullptr)
        return BeginCustomDismissal(*item, animated, std::move(completion));
    EndPresentation(presented, completion);
}

const std::vector<ViewPresentation>& GetViewPresentations()
{
    return gPresentations;
}

void ResetViewPresentationsForTesting()
{
    for (ViewPresentation& item : gPresentations)
    {
        // Presenters are not owned by the records and may live on, so their links are cleared
        // before the presented controllers are released.
        if (item.presenter != nullptr && item.presenter->PresentedViewController() == item.presented.get())
            item.presenter->SetPresentedViewController(nullptr);
    }
    gPresentations.clear();
}

void ForgetPresenter(ViewController* presenter)
{
    for (ViewPresentation& item : gPresentations)
    {
        if (item.presenter != presenter)
            continue;
        // The record stays and still owns its controller; only the links to the departing
        // presenter are cut.
        item.presenter = nullptr;
        item.presented->SetPresentingViewController(nullptr);
    }
}
