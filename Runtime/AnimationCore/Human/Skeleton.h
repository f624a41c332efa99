#pragma once

#include "Runtime/AnimationCore/MuscleClip/xform.h"
#include "Runtime/Serialization/Blobs/OffsetPtr.h"

#include <cstdint>

struct BoneAxes;

struct SkeletonNode
{
    int32_t m_ParentIndex; // -1 for a root
    int32_t m_AxesIndex; // into the skeleton's axes, -1 without a limit frame
};

// A rig: nodes parents first (node 0 the root), one id per node, optional limit frames.
struct Skeleton
{
    uint32_t m_NodeCount;
    OffsetPtr<SkeletonNode> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount;
    OffsetPtr<BoneAxes> m_AxesArray;
};

// One xform per node, local (relative to the parent) or global (relative to the rig root).
struct SkeletonPose
{
    uint32_t m_Count;
    OffsetPtr<animrt::math::xform> m_X;
};
static_assert(sizeof(SkeletonPose) == 16);

// An xform as four columns: rotation-scale (w 0) and translation.
struct alignas(16) SkeletonMatrix
{
    animrt::math::float4 m_Columns[4];
};
static_assert(sizeof(SkeletonMatrix) == 64);

struct SkeletonMatrixPose
{
    uint32_t m_Count;
    OffsetPtr<SkeletonMatrix> m_X;
};
static_assert(sizeof(SkeletonMatrixPose) == 16);
