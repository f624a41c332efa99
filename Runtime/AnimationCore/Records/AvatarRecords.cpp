/*
 * Creates and destroys the records an avatar needs for a frame: input, state, scratch and output.
 * Input and state are single records, while scratch and output allocate further parts depending on
 * what the AvatarConstant holds. Each destroy function releases the parts before the record that
 * points to them, and has to be given the allocator that made them.
 */
#include "Runtime/AnimationCore/Records/AvatarRecords.h"

#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"

namespace
{
// Stricter than IsHuman: the avatar's own skeleton must be present as well. Null tells
// CreateAvatarScratch to make no poses.
const Skeleton* HumanSkeleton(const AvatarConstant& constant)
{
    if (!constant.IsHuman() || constant.m_AvatarSkeleton.IsNull())
        return nullptr;
    return constant.m_Human->m_Skeleton.Get();
}
} // namespace

AvatarFrameInput* CreateAvatarFrameInput(animrt::memory::Allocator& allocator)
{
    return animrt::memory::AllocateRecord<AvatarFrameInput>(allocator);
}

void DestroyAvatarFrameInput(AvatarFrameInput* input, animrt::memory::Allocator& allocator)
{
    animrt::memory::DestroyRecord(input, allocator);
}

AvatarState* CreateAvatarState(animrt::memory::Allocator& allocator)
{
    return animrt::memory::AllocateRecord<AvatarState>(allocator);
}

void DestroyAvatarState(AvatarState* state, animrt::memory::Allocator& allocator)
{
    animrt::memory::DestroyRecord(state, allocator);
}

AvatarScratch* CreateAvatarScratch(const AvatarConstant& constant, animrt::memory::Allocator& allocator)
{
    AvatarScratch* scratch = animrt::memory::AllocateRecord<AvatarScratch>(allocator);
    if (const Skeleton* humanSkeleton = HumanSkeleton(constant))
    {
        // Sized by the human skeleton rather than the avatar's, whose node count may differ.
        for (SkeletonPose*& pose : scratch->m_SkeletonPose)
            pose = CreateSkeletonPose(*humanSkeleton, allocator);
    }
    return scratch;
}

void DestroyAvatarScratch(AvatarScratch* scratch, animrt::memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    // The create loop follows the array's own length, but this one names indices 2 to 0, so a
    // change to the array's length has to be made here too.
    for (int i = 2; i >= 0; --i)
        DestroySkeletonPose(scratch->m_SkeletonPose[i], allocator);
    animrt::memory::DestroyRecord(scratch, allocator);
}

AvatarFrameOutput* CreateAvatarFrameOutput(const AvatarConstant& constant, bool hasTransformHierarchy,
    bool applyRootMotion, animrt::memory::Allocator& allocator)
{
    AvatarFrameOutput* output = animrt::memory::AllocateRecord<AvatarFrameOutput>(allocator);
    const Skeleton* skeleton = constant.m_AvatarSkeleton.Get();
    const bool hasNodes = skeleton != nullptr && skeleton->m_NodeCount != 0;
    const bool human = constant.IsHuman();
    // At most one of the two poses is made. With a transform hierarchy only a human avatar gets a
    // local pose; without one, any avatar with nodes gets a global matrix pose. A generic avatar
    // of 30 nodes thus has neither pose with a hierarchy, and a global pose of its skeleton
    // without.
    if (hasTransformHierarchy)
    {
        if (human && hasNodes)
            output->m_LocalPose = CreateSkeletonPose(*skeleton, allocator);
    }
    else if (hasNodes)
        output->m_GlobalPose = CreateSkeletonMatrixPose(*skeleton, allocator);
    // One reason is enough: a human avatar gets a motion record even when applyRootMotion is false
    // and it has no root motion bone.
    if (human || constant.m_RootMotionBoneIndex != -1 || applyRootMotion)
    {
        output->m_Motion = animrt::memory::AllocateRecord<RootMotionOutput>(allocator);
        RootMotionReset(*output->m_Motion);
    }
    // Depends on IsHuman alone, so these poses exist even when the avatar skeleton is null and no
    // scratch poses were made.
    if (human)
    {
        output->m_HumanPose = animrt::memory::AllocateRecord<HumanPose>(allocator);
        output->m_SecondHumanPose = animrt::memory::AllocateRecord<HumanPose>(allocator);
        HumanPoseClear(*output->m_HumanPose);
        HumanPoseClear(*output->m_SecondHumanPose);
    }
    return output;
}

void DestroyAvatarFrameOutput(AvatarFrameOutput* output, animrt::memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The values and their mask are not made by CreateAvatarFrameOutput; once attached to the
    // output, they are released along with it.
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValuesMask, allocator);
    DestroySkeletonPose(output->m_LocalPose, allocator);
    DestroySkeletonPose(output->m_GlobalPose, allocator);
    animrt::memory::DestroyRecord(output->m_Motion, allocator);
    animrt::memory::DestroyRecord(output->m_SecondHumanPose, allocator);
    animrt::memory::DestroyRecord(output->m_HumanPose, allocator);
    animrt::memory::DestroyRecord(output, allocator);
}
