#pragma once

#include "Runtime/AnimationCore/Constants/BlobArray.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/AnimationCore/MuscleClip/xform.h"

#include <cstdint>

struct HumanBody;
struct Skeleton;
struct SkeletonPose;

// What an Animator evaluates against: its avatar's skeleton and poses, the humanoid description
// when there is one, and the root motion bone. A real avatar's records come from its asset; an
// Animator without one builds the default constant here.
struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    BlobArray<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<HumanBody> m_Human; // null for a generic avatar
    BlobArray<int32_t> m_HumanSkeletonIndexArray; // per human skeleton node: the avatar node, -1
    BlobArray<int32_t> m_HumanSkeletonReverseIndexArray; // per avatar node: the human node, -1
    int32_t m_RootMotionBoneIndex; // -1 none
    animrt::math::xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose; // always null here
    BlobArray<int32_t> m_RootMotionSkeletonIndexArray; // per root motion node: the avatar node

    bool IsHuman() const;
    uint32_t GetSkeletonNodeCount() const;
};

// The pointers are kept as given (null stays null); name ids stay empty. With a human, the index
// maps between the human's skeleton and the avatar's; without one but with a root motion bone,
// the map from the root motion skeleton to the avatar's.
AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
    HumanBody* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
    const animrt::math::xform& rootMotionBoneX, animrt::memory::Allocator& allocator);
// The maps and the record; the borrowed skeletons and poses stay. Null is ignored.
void DestroyAvatarConstant(AvatarConstant* constant, animrt::memory::Allocator& allocator);
// The avatar of an Animator that has none: no skeleton, no human, no root motion bone.
AvatarConstant* CreateDefaultAvatarConstant(animrt::memory::Allocator& allocator);
