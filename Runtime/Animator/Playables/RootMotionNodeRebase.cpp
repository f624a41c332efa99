/*
 * Recomputes the local transform of the last node in the avatar's root motion chain after the
 * chain's root has moved. Apply reads the chain from the values into a local pose, derives global
 * transforms, puts in the new root and solves the last node back to local space. The constructor
 * makes the two scratch poses once and each Apply reuses them.
 */
#include "Runtime/Animator/Playables/RootMotionNodeRebase.h"

#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"

RootMotionNodeRebase::RootMotionNodeRebase(
    const AvatarConstant& avatar, const SkeletonNodeValueIndices* indices, animrt::memory::Allocator& allocator)
    : m_Avatar(avatar)
    , m_Indices(indices)
    , m_Allocator(allocator)
{
    const Skeleton* chain = avatar.m_RootMotionSkeleton.Get();
    // What Apply dereferences is checked once here. If a piece is missing both poses stay null,
    // and a null m_Local is what makes Apply return.
    const bool usable = chain != nullptr && chain->m_NodeCount != 0 && indices != nullptr
        && !avatar.m_AvatarSkeletonPose.IsNull() && avatar.m_RootMotionSkeletonIndexArray.count == chain->m_NodeCount;
    if (!usable)
        return;
    m_Local = CreateSkeletonPose(*chain, allocator);
    m_Global = CreateSkeletonPose(*chain, allocator);
}

RootMotionNodeRebase::~RootMotionNodeRebase()
{
    DestroySkeletonPose(m_Global, m_Allocator);
    DestroySkeletonPose(m_Local, m_Allocator);
}

void RootMotionNodeRebase::Apply(const animrt::math::xform& root, ValueArray& values)
{
    if (m_Local == nullptr)
        return;
    const Skeleton& chain = *m_Avatar.m_RootMotionSkeleton;
    const int32_t* map = m_Avatar.m_RootMotionSkeletonIndexArray.begin();
    const int32_t last = int32_t(chain.m_NodeCount) - 1;
    const int32_t parent = chain.m_Node.Get()[last].m_ParentIndex;
    animrt::math::xform* local = m_Local->m_X.Get();

    SetSkeletonPoseFromValues(chain, *m_Avatar.m_AvatarSkeletonPose, values, m_Indices, map, *m_Local, last, -1);
    ComputeGlobalPose(chain, *m_Local, *m_Global);
    // The last node's global transform still comes from the old root, while its ancestors are
    // recomputed under the new one. Without rotation, a child at global x 5 whose root moves from
    // 0 to 2 gets local x 3.
    local[0] = root;
    if (m_Avatar.m_RootMotionBoneIndex > 0 && parent >= 0)
        ComputeGlobalChain(chain, *m_Local, *m_Global, parent, 0);
    ComputeLocalChain(chain, *m_Global, *m_Local, last, last);
    local[0] = animrt::math::xform();
    SetValuesFromSkeletonPoseChain(chain, *m_Local, m_Indices, map, values, last, parent);
}
