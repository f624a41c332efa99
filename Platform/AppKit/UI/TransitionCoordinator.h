#pragma once

#include "Platform/AppKit/UI/AffineTransform.h"

#include <functional>
#include <vector>

// What the system hands a controller whose view changes size in a rotation: the turn of the
// content, and the completion blocks to run when the animation ends.
class TransitionCoordinator
{
public:
    explicit TransitionCoordinator(const AffineTransform& target) : m_Target(target) {}
    const AffineTransform& TargetTransform() const { return m_Target; }
    void AnimateAlongsideTransition(std::function<void()> completion);
    // The system ends the animation: every completion, in order.
    void Complete();

private:
    AffineTransform m_Target;
    std::vector<std::function<void()>> m_Completions;
};
