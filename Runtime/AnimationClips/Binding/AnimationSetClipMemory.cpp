/*
 * Allocates and frees the memory an Animator needs to sample the clips of one animation set.
 * Creation makes one clip memory for each usable record and tracks the largest curve count, which
 * then sizes the single output buffer. Since the clips share that buffer, it has room for one
 * clip's values at a time. Both functions need the same allocator.
 */
#include "Runtime/AnimationClips/Binding/AnimationSetClipMemory.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"

#include <algorithm>

AnimationSetClipMemory* CreateAnimationSetClipMemory(
    const AnimationSet& set, bool useStoredCounts, animrt::memory::Allocator& allocator)
{
    auto* memory = static_cast<AnimationSetClipMemory*>(allocator.Allocate(sizeof(AnimationSetClipMemory), 8));
    memory->clipCount = set.clipCount;
    memory->clipMemories = nullptr;
    if (set.clipCount != 0)
    {
        memory->clipMemories = static_cast<ClipMemory**>(allocator.Allocate(sizeof(ClipMemory*) * set.clipCount, 8));
        // Records skipped below keep this null, so destruction can walk the whole array.
        std::fill(memory->clipMemories, memory->clipMemories + set.clipCount, nullptr);
    }
    uint32_t largest = 0;
    for (uint32_t i = 0; i < set.clipCount; ++i)
    {
        const AnimationClip* clip = set.clips[i].clip;
        const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClipConstant() : nullptr;
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        // The stored count ends at the last curve the set needs, so trailing constants are left
        // out; the other choice covers the whole clip.
        const uint32_t count
            = useStoredCounts ? uint32_t(set.clips[i].usedCurveCount) : GetClipCurveCount(*muscle->m_Clip);
        memory->clipMemories[i] = CreateClipMemory(*muscle->m_Clip, count, allocator);
        largest = std::max(largest, count);
    }
    memory->clipOutput = static_cast<ClipOutput*>(allocator.Allocate(sizeof(ClipOutput), 8));
    // With counts 12, 40 and 7 the buffer holds 40 floats; if no clip has curves, m_Values is
    // null.
    memory->clipOutput->m_Values
        = largest != 0 ? static_cast<float*>(allocator.Allocate(sizeof(float) * largest, 4)) : nullptr;
    return memory;
}

void DestroyAnimationSetClipMemory(AnimationSetClipMemory* memory, animrt::memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->clipCount; ++i)
        DestroyClipMemory(memory->clipMemories[i], allocator);
    allocator.Deallocate(memory->clipMemories);
    DestroyClipOutput(memory->clipOutput, allocator);
    allocator.Deallocate(memory);
}
