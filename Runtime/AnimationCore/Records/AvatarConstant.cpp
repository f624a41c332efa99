/*
 * Builds the constant an Animator evaluates against and answers basic questions about it.
 * CreateAvatarConstant stores the borrowed pointers, then allocates whichever index maps the
 * inputs call for. DestroyAvatarConstant releases just those maps and the record, so the skeletons
 * and poses must outlive the constant and be freed by their owner.
 */
#include "Runtime/AnimationCore/Records/AvatarConstant.h"

#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"

// A human record alone is not enough: its skeleton must exist and have at least one node.
bool AvatarConstant::IsHuman() const
{
    const HumanBody* human = m_Human.Get();
    return human != nullptr && human->m_Skeleton.Get() != nullptr && human->m_Skeleton->m_NodeCount != 0;
}

// Zero stands for a missing skeleton as well as an empty one, so the default constant can be asked
// too.
uint32_t AvatarConstant::GetSkeletonNodeCount() const
{
    return m_AvatarSkeleton.IsNull() ? 0 : m_AvatarSkeleton->m_NodeCount;
}

namespace
{
void AllocateIndexArray(BlobArray<int32_t>& array, uint32_t count, animrt::memory::Allocator& allocator)
{
    array.Set(animrt::memory::AllocateElements<int32_t>(allocator, count), count);
}
} // namespace

AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
    HumanBody* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
    const animrt::math::xform& rootMotionBoneX, animrt::memory::Allocator& allocator)
{
    AvatarConstant* constant = animrt::memory::AllocateRecord<AvatarConstant>(allocator);
    constant->m_AvatarSkeleton.Set(skeleton);
    constant->m_AvatarSkeletonPose.Set(skeletonPose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);

    // The two kinds of map exclude each other. A human with a skeleton gets the forward and
    // reverse maps; the root motion map is made only when human is null. A human whose skeleton is
    // null therefore gets no map, even with a root motion bone.
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (human != nullptr && humanSkeleton != nullptr)
    {
        // Readers index the human map by human node: it has one entry per node (-1 without an
        // avatar skeleton to match), whatever the avatar holds.
        const Skeleton none {};
        const Skeleton& avatarSkeleton = skeleton != nullptr ? *skeleton : none;
        // The two maps differ in length. With 3 human and 5 avatar nodes the forward map has 3
        // entries and the reverse map 5; if human node 1 matches avatar node 4, forward[1] is 4
        // and reverse[4] is 1.
        AllocateIndexArray(constant->m_HumanSkeletonIndexArray, humanSkeleton->m_NodeCount, allocator);
        AllocateIndexArray(constant->m_HumanSkeletonReverseIndexArray, avatarSkeleton.m_NodeCount, allocator);
        BuildSkeletonIndexMap(constant->m_HumanSkeletonIndexArray.begin(), *humanSkeleton, avatarSkeleton);
        // Works from the forward map, so that one must be filled first.
        InvertSkeletonIndexMap(constant->m_HumanSkeletonReverseIndexArray.begin(),
            constant->m_HumanSkeletonIndexArray.begin(), *humanSkeleton, avatarSkeleton);
    }
    else if (human == nullptr && rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        // Takes one entry per root motion node, not per avatar node, and needs both skeletons to
        // match them.
        AllocateIndexArray(constant->m_RootMotionSkeletonIndexArray, rootMotionSkeleton->m_NodeCount, allocator);
        BuildSkeletonIndexMap(constant->m_RootMotionSkeletonIndexArray.begin(), *rootMotionSkeleton, *skeleton);
    }
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, animrt::memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.begin());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.begin());
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.begin());
    allocator.Deallocate(constant);
}

AvatarConstant* CreateDefaultAvatarConstant(animrt::memory::Allocator& allocator)
{
    return CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, animrt::math::xform(), allocator);
}
