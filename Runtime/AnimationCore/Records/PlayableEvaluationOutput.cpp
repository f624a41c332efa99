#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
template<class T> T* NewOutputRecord(animrt::memory::Allocator& allocator, size_t alignment)
{
    return new (allocator.Allocate(sizeof(T), alignment)) T();
}
} // namespace

PlayableEvaluationOutput* CreateNodeOutput(const ValueArrayConstant& valueTable, bool motion, bool human,
    bool singlePose, animrt::memory::Allocator& allocator)
{
    auto* output = static_cast<PlayableEvaluationOutput*>(allocator.Allocate(sizeof(PlayableEvaluationOutput), 8));
    *output = {CreateValueArray(valueTable, allocator), CreateValueArrayMask(valueTable, allocator), nullptr, nullptr,
        nullptr};
    if (motion || human)
    {
        output->motion = NewOutputRecord<RootMotionOutput>(allocator, 16);
        RootMotionReset(*output->motion);
    }
    if (human)
    {
        output->humanPose = NewOutputRecord<HumanPose>(allocator, 16);
        if (!singlePose)
            output->secondHumanPose = NewOutputRecord<HumanPose>(allocator, 16);
    }
    return output;
}

void FreeNodeOutput(PlayableEvaluationOutput* output, animrt::memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->values, allocator);
    DestroyValueArrayMask(output->valuesMask, allocator);
    animrt::memory::DestroyRecord(output->motion, allocator);
    animrt::memory::DestroyRecord(output->humanPose, allocator);
    animrt::memory::DestroyRecord(output->secondHumanPose, allocator);
    allocator.Deallocate(output);
}

void CopyNodeOutput(const PlayableEvaluationOutput& source, PlayableEvaluationOutput& destination, bool motion,
    bool human, const HumanPoseMask& bodyMask)
{
    ValueArrayCopy(*source.values, *destination.values);
    CopyValueMask(*destination.valuesMask, *source.valuesMask);
    if (source.motion != nullptr && destination.motion != nullptr)
        RootMotionCopy(*destination.motion, *source.motion, RootMotionFlags {motion, human, bodyMask});
    if (!human)
        return;
    if (source.humanPose != nullptr && destination.humanPose != nullptr)
        HumanPoseMaskedCopy(*destination.humanPose, *source.humanPose, bodyMask);
    if (source.secondHumanPose != nullptr && destination.secondHumanPose != nullptr)
        HumanPoseMaskedCopy(*destination.secondHumanPose, *source.secondHumanPose, bodyMask);
}

AnimationSetClipMemory* CreateAnimationSetClipMemory(
    const AnimationSet& set, bool useStoredCounts, animrt::memory::Allocator& allocator)
{
    auto* memory = static_cast<AnimationSetClipMemory*>(allocator.Allocate(sizeof(AnimationSetClipMemory), 8));
    memory->clipCount = set.clipCount;
    memory->clipMemories = nullptr;
    if (set.clipCount != 0)
    {
        memory->clipMemories = static_cast<ClipMemory**>(allocator.Allocate(sizeof(ClipMemory*) * set.clipCount, 8));
        std::fill(memory->clipMemories, memory->clipMemories + set.clipCount, nullptr);
    }
    uint32_t largest = 0;
    for (uint32_t i = 0; i < set.clipCount; ++i)
    {
        const AnimationClip* clip = set.clips[i].clip;
        const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClipConstant() : nullptr;
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        const uint32_t count
            = useStoredCounts ? uint32_t(set.clips[i].usedCurveCount) : GetClipCurveCount(*muscle->m_Clip);
        memory->clipMemories[i] = CreateClipMemory(*muscle->m_Clip, count, allocator);
        largest = std::max(largest, count);
    }
    memory->clipOutput = static_cast<ClipOutput*>(allocator.Allocate(sizeof(ClipOutput), 8));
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
