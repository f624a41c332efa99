#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/AnimationCore/MuscleClip/xform.h"

struct AvatarConstant;
struct SkeletonNodeValueIndices;
struct SkeletonPose;
struct ValueArray;

// Keeps the world placement of a generic avatar's root motion node while its root moves: the
// node's local transform in the values is recomputed under a new root transform. Works on the
// avatar's root motion skeleton (the chain from the root to that node) with two scratch poses;
// does nothing for an avatar without one.
class RootMotionNodeRebase
{
public:
    RootMotionNodeRebase(
        const AvatarConstant& avatar, const SkeletonNodeValueIndices* indices, animrt::memory::Allocator& allocator);
    ~RootMotionNodeRebase();
    RootMotionNodeRebase(const RootMotionNodeRebase&) = delete;
    RootMotionNodeRebase& operator=(const RootMotionNodeRebase&) = delete;

    void Apply(const animrt::math::xform& root, ValueArray& values);

private:
    const AvatarConstant& m_Avatar;
    const SkeletonNodeValueIndices* m_Indices;
    animrt::memory::Allocator& m_Allocator;
    SkeletonPose* m_Local = nullptr;
    SkeletonPose* m_Global = nullptr;
};
