/*
 * Holds the one-shot completion of a transition and the lookups of the controllers' views, which
 * depend on the system version.
 */
#include "Platform/AppKit/UI/ViewControllerTransitioning.h"

#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ViewController.h"

#include <cstdlib>

View* TransitionContext::FromView() const
{
    return OffersViews() && m_From != nullptr ? m_From->GetView() : nullptr;
}

View* TransitionContext::ToView() const
{
    return OffersViews() && m_To != nullptr ? m_To->GetView() : nullptr;
}

bool TransitionContext::OffersViews() const
{
    // Reads the leading number only, so "10.3" becomes 10 and compares above 8, which a text
    // comparison would not give.
    return std::atoi(PlatformSystemVersion().c_str()) >= 8;
}

void TransitionContext::CompleteTransition(bool completed)
{
    if (m_OnComplete == nullptr)
        return;
    // The call may end the presentation that holds this context: work on a copy.
    std::function<void(bool)> onComplete = std::move(m_OnComplete);
    // A moved-from function has no specified content; clearing it makes IsCompleted true before
    // the callback runs.
    m_OnComplete = nullptr;
    onComplete(completed);
}

View* PresentationController::PresentedView() const
{
    return m_Presented != nullptr ? m_Presented->GetView() : nullptr;
}

void PresentationController::AnimateAlongsideTransition(const std::function<void()>& changes)
{
    if (changes)
        changes();
}
