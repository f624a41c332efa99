#pragma once

#include <cstdint>

// Where the current frame's main-thread time went, in raw monotonic clock ticks summed over the
// frame; the reader converts. The present zeroes it, so it spans one present to the next.
struct FrameTimingStats
{
    uint64_t fixedBehaviourTicks; // FixedUpdate passes and the director after them
    uint64_t physicsTicks; // the 3D and 2D fixed-step hooks
    uint64_t behaviourTicks; // Update and LateUpdate passes with their director and late hooks
    uint64_t coroutineTicks; // the delayed-call passes of masks 4, 1, 2 and 2
    uint64_t skinningTicks; // the skinned-mesh step, also when it is skipped
    uint64_t animationTicks; // the fixed-step animation hook and the after-Update animation block
    uint64_t renderTicks; // rendering up to the present decision
    int32_t fixedStepCount;
};
static_assert(sizeof(FrameTimingStats) == 64);
