#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Animation curve options as the platform numbers them.
inline constexpr unsigned kViewAnimationOptionCurveEaseInOut = 0u << 16;
inline constexpr unsigned kViewAnimationOptionCurveEaseIn = 1u << 16;
inline constexpr unsigned kViewAnimationOptionCurveEaseOut = 2u << 16;

// Animated changes of views. This machine draws nothing in between: the changes are made at once
// and the animation recorded; its completion waits until a test ends the running animations, as
// the display would after the duration. Main thread only.
struct ViewAnimation
{
    double duration = 0.0;
    double delay = 0.0;
    unsigned options = 0;
};

void AnimateViews(const ViewAnimation& animation, const std::function<void()>& changes,
    std::function<void(bool finished)> completion);
// Every animation begun, in order.
const std::vector<ViewAnimation>& GetViewAnimations();
size_t PendingViewAnimationCompletions();
// Tests: the running animations end, finished, their completions in the order they began (and
// those that those begin, too).
void FinishViewAnimations();
void ResetViewAnimationsForTesting();
