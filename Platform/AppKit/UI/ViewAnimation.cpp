/*
 * Records animations and queues their completions separately: the changes run inside AnimateViews,
 * while completions wait for FinishViewAnimations. Finishing leaves the animation record in place;
 * only the reset empties it.
 */
#include "Platform/AppKit/UI/ViewAnimation.h"

#include <deque>

namespace
{
std::vector<ViewAnimation> gAnimations;
std::deque<std::function<void(bool)>> gCompletions;
} // namespace

void AnimateViews(
    const ViewAnimation& animation, const std::function<void()>& changes, std::function<void(bool finished)> completion)
{
    gAnimations.push_back(animation);
    if (changes)
        changes();
    // Animations without a completion are not queued, so the pending count can be below the number
    // recorded.
    if (completion)
        gCompletions.push_back(std::move(completion));
}

const std::vector<ViewAnimation>& GetViewAnimations()
{
    return gAnimations;
}

size_t PendingViewAnimationCompletions()
{
    return gCompletions.size();
}

void FinishViewAnimations()
{
    while (!gCompletions.empty())
    {
        // A completion may begin another animation: take it out first.
        std::function<void(bool)> completion = std::move(gCompletions.front());
        gCompletions.pop_front();
        completion(true);
    }
}

void ResetViewAnimationsForTesting()
{
    gAnimations.clear();
    gCompletions.clear();
}
