#include "Runtime/MeshRendering/Skinning/AnimatedPoseSkinning.h"

#include <atomic>

namespace
{
// Read by the skinning jobs on workers, written at module start-up and shut-down.
std::atomic<AnimatedPoseSkinningCallback> s_AnimatedPoseSkinning {nullptr};
} // namespace

void SetAnimatedPoseSkinningCallback(AnimatedPoseSkinningCallback callback)
{
    s_AnimatedPoseSkinning.store(callback, std::memory_order_release);
}

AnimatedPoseSkinningCallback GetAnimatedPoseSkinningCallback()
{
    return s_AnimatedPoseSkinning.load(std::memory_order_acquire);
}
