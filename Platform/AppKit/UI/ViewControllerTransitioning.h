#pragma once

#include <functional>
#include <memory>

class View;
class ViewController;

// What a custom presentation or dismissal hands its animations: the container view that the
// presentation happens in, the two controllers and their views, and the call that ends it.
class TransitionContext
{
public:
    TransitionContext(View* container, ViewController* from, ViewController* to, std::function<void(bool)> onComplete)
        : m_Container(container)
        , m_From(from)
        , m_To(to)
        , m_OnComplete(std::move(onComplete))
    {
    }

    View* ContainerView() const { return m_Container; }
    ViewController* FromViewController() const { return m_From; }
    ViewController* ToViewController() const { return m_To; }
    // The controllers' views; the platform offers these only from system version 8.
    View* FromView() const;
    View* ToView() const;
    bool OffersViews() const;
    // Ends the transition once; later calls do nothing.
    void CompleteTransition(bool completed);
    bool IsCompleted() const { return m_OnComplete == nullptr; }

private:
    View* m_Container;
    ViewController* m_From;
    ViewController* m_To;
    std::function<void(bool)> m_OnComplete;
};

// The animations of one presentation or dismissal.
class ViewControllerAnimatedTransitioning
{
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext* context) const = 0;
    // Must end with the context's CompleteTransition.
    virtual void animateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
};

// Manages the views of a custom presentation around the presented view.
class PresentationController
{
public:
    PresentationController(ViewController* presented, ViewController* presenting)
        : m_Presented(presented)
        , m_Presenting(presenting)
    {
    }
    virtual ~PresentationController() = default;

    ViewController* PresentedViewController() const { return m_Presented; }
    ViewController* PresentingViewController() const { return m_Presenting; }
    View* PresentedView() const;
    // Set when the transition begins.
    View* ContainerView() const { return m_Container; }
    void SetContainerView(View* container) { m_Container = container; }
    // Runs the changes with the transition's animations (here: at once).
    static void AnimateAlongsideTransition(const std::function<void()>& changes);

    virtual void presentationTransitionWillBegin() { }
    virtual void presentationTransitionDidEnd(bool /*completed*/) { }
    virtual void dismissalTransitionWillBegin() { }
    virtual void dismissalTransitionDidEnd(bool /*completed*/) { }
    virtual void viewWillTransitionToSize(double /*width*/, double /*height*/) { }

private:
    ViewController* m_Presented;
    ViewController* m_Presenting;
    View* m_Container = nullptr;
};

// Supplies a custom presentation's controller and animations; any may be null.
class ViewControllerTransitioningDelegate
{
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    virtual std::shared_ptr<PresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController* source)
        = 0;
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        ViewController* presented, ViewController* presenting, ViewController* source)
        = 0;
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        ViewController* dismissed)
        = 0;
};
