/*
 * Creates, frees and copies the output record that a playable evaluates into. The flags given at
 * creation decide which optional parts exist, and the other two functions go by which pointers are
 * null. The record owns its parts, so it must be freed with the allocator that created it.
 */
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"

#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"

#include <cstring>
#include <new>

namespace
{
// Unlike the plain outer record, these types are constructed in place, and FreeNodeOutput hands
// them to DestroyRecord.
template<class T> T* NewOutputRecord(animrt::memory::Allocator& allocator, size_t alignment)
{
    return new (allocator.Allocate(sizeof(T), alignment)) T();
}
} // namespace

PlayableEvaluationOutput* CreateNodeOutput(const ValueArrayConstant& valueTable, bool motion, bool human,
    bool singlePose, animrt::memory::Allocator& allocator)
{
    // The memory arrives without a constructor call, so the whole record is assigned at once and
    // the three optional pointers start null.
    auto* output = static_cast<PlayableEvaluationOutput*>(allocator.Allocate(sizeof(PlayableEvaluationOutput), 8));
    *output = {CreateValueArray(valueTable, allocator), CreateValueArrayMask(valueTable, allocator), nullptr, nullptr,
        nullptr};
    // A humanoid gets a motion record even when motion is false.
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

// Both records must have values and a mask, which are copied without a null test.
void CopyNodeOutput(const PlayableEvaluationOutput& source, PlayableEvaluationOutput& destination, bool motion,
    bool human, const HumanPoseMask& bodyMask)
{
    ValueArrayCopy(*source.values, *destination.values);
    // The argument order is reversed here: CopyValueMask takes the destination first,
    // ValueArrayCopy the source first.
    CopyValueMask(*destination.valuesMask, *source.valuesMask);
    // The record is handed over even if both flags are false; the flags and the body mask travel
    // along to RootMotionCopy.
    if (source.motion != nullptr && destination.motion != nullptr)
        RootMotionCopy(*destination.motion, *source.motion, RootMotionFlags {motion, human, bodyMask});
    if (!human)
        return;
    if (source.humanPose != nullptr && destination.humanPose != nullptr)
        HumanPoseMaskedCopy(*destination.humanPose, *source.humanPose, bodyMask);
    // Copying a single-pose output into a two-pose one leaves the destination's second pose as it
    // was.
    if (source.secondHumanPose != nullptr && destination.secondHumanPose != nullptr)
        HumanPoseMaskedCopy(*destination.secondHumanPose, *source.secondHumanPose, bodyMask);
}
