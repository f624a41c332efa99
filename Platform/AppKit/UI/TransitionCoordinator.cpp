/*
 * Collects completions and runs them in the order added.
 */
#include "Platform/AppKit/UI/TransitionCoordinator.h"

void TransitionCoordinator::AnimateAlongsideTransition(std::function<void()> completion)
{
    if (completion)
        m_Completions.push_back(std::move(completion));
}

void TransitionCoordinator::Complete()
{
    std::vector<std::function<void()>> completions;
    // Emptying the member first means each runs once, and one added during the loop waits for the
    // next Complete.
    completions.swap(m_Completions);
    for (const std::function<void()>& completion : completions)
        completion();
}
