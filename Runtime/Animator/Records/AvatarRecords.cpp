#include "Runtime/Animator/Records/AvatarRecords.h"

#include "Runtime/AnimationClips/MuscleClip/HumanPose.h"
#include "Runtime/Animator/Evaluation/RootMotionOutput.h"
#include "Runtime/Animator/Evaluation/ValueArrayOperations.h"
#include "Runtime/Animator/Human/HumanBody.h"
#include "Runtime/Animator/Human/HumanPoseOperations.h"
#include "Runtime/Animator/Human/SkeletonPoseOperations.h"
#include "Runtime/Animator/Records/AvatarConstant.h"

#include <new>

namespace
{
template<class T> T* NewRecord(animrt::memory::Allocator& allocator, size_t alignment)
{
    return new (allocator.Allocate(sizeof(T), alignment)) T();
}

template<class T> void DeleteRecord(T* record, animrt::memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    record->~T();
    allocator.Deallocate(record);
}

const Skeleton* HumanSkeleton(const AvatarConstant& constant)
{
    if (!constant.IsHuman() || constant.m_AvatarSkeleton.IsNull())
        return nullptr;
    return constant.m_Human->m_Skeleton.Get();
}
} // namespace

AvatarFrameInput* CreateAvatarFrameInput(animrt::memory::Allocator& allocator)
{
    return NewRecord<AvatarFrameInput>(allocator, 4);
}

void DestroyAvatarFrameInput(AvatarFrameInput* input, animrt::memory::Allocator& allocator)
{
    DeleteRecord(input, allocator);
}

AvatarState* CreateAvatarState(animrt::memory::Allocator& allocator)
{
    return NewRecord<AvatarState>(allocator, 16);
}

void DestroyAvatarState(AvatarState* state, animrt::memory::Allocator& allocator)
{
    DeleteRecord(state, allocator);
}

AvatarScratch* CreateAvatarScratch(const AvatarConstant& constant, animrt::memory::Allocator& allocator)
{
    AvatarScratch* scratch = NewRecord<AvatarScratch>(allocator, 16);
    if (const Skeleton* humanSkeleton = HumanSkeleton(constant))
    {
        for (SkeletonPose*& pose : scratch->m_SkeletonPose)
            pose = CreateSkeletonPose(*humanSkeleton, allocator);
    }
    return scratch;
}

void DestroyAvatarScratch(AvatarScratch* scratch, animrt::memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    for (int i = 2; i >= 0; --i)
        DestroySkeletonPose(scratch->m_SkeletonPose[i], allocator);
    DeleteRecord(scratch, allocator);
}

AvatarFrameOutput* CreateAvatarFrameOutput(const AvatarConstant& constant, bool hasTransformHierarchy,
    bool applyRootMotion, animrt::memory::Allocator& allocator)
{
    AvatarFrameOutput* output = NewRecord<AvatarFrameOutput>(allocator, 8);
    const Skeleton* skeleton = constant.m_AvatarSkeleton.Get();
    const bool hasNodes = skeleton != nullptr && skeleton->m_NodeCount != 0;
    const bool human = constant.IsHuman();
    if (hasTransformHierarchy)
    {
        if (human && hasNodes)
            output->m_LocalPose = CreateSkeletonPose(*skeleton, allocator);
    }
    else if (hasNodes)
        output->m_GlobalPose = CreateSkeletonMatrixPose(*skeleton, allocator);
    if (human || constant.m_RootMotionBoneIndex != -1 || applyRootMotion)
    {
        output->m_Motion = NewRecord<RootMotionOutput>(allocator, 16);
        RootMotionReset(*output->m_Motion);
    }
    if (human)
    {
        output->m_HumanPose = NewRecord<HumanPose>(allocator, 16);
        output->m_SecondHumanPose = NewRecord<HumanPose>(allocator, 16);
        HumanPoseClear(*output->m_HumanPose);
        HumanPoseClear(*output->m_SecondHumanPose);
    }
    return output;
}

void DestroyAvatarFrameOutput(AvatarFrameOutput* output, animrt::memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValuesMask, allocator);
    DestroySkeletonPose(output->m_LocalPose, allocator);
    DestroySkeletonPose(output->m_GlobalPose, allocator);
    DeleteRecord(output->m_Motion, allocator);
    DeleteRecord(output->m_SecondHumanPose, allocator);
    DeleteRecord(output->m_HumanPose, allocator);
    DeleteRecord(output, allocator);
}
