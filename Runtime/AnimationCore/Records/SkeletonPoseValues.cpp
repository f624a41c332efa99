/*
 * Moves node transforms between skeleton poses and value arrays, either for all nodes or along one
 * parent chain. An index of -1 marks a component that has no value: reading then takes the default
 * pose, and writing skips it. The chain functions recurse to the parent before they handle the
 * node itself. The file also holds the final step of freeing a controller constant.
 */
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"

#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"

namespace
{
// Ends the recursion at the root's parent (-1), at the stop node or at an index outside the
// skeleton. The unsigned comparison also catches other negative indices, as -5 becomes a very
// large number.
bool OnChain(const Skeleton& skeleton, int32_t node, int32_t stopNode)
{
    return node != -1 && node != stopNode && uint32_t(node) < skeleton.m_NodeCount;
}

void WritePoseToValues(const animrt::math::xform& x, const SkeletonNodeValueIndices& index, ValueArray& values)
{
    // Components without an index leave the value array untouched.
    if (index.positionIndex != -1)
        values.m_PositionValues[size_t(index.positionIndex)] = x.t;
    if (index.rotationIndex != -1)
        values.m_QuaternionValues[size_t(index.rotationIndex)] = x.q;
    if (index.scaleIndex != -1)
        values.m_ScaleValues[size_t(index.scaleIndex)] = x.s;
}
} // namespace

void SetSkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
    const SkeletonNodeValueIndices* indices, const int32_t* nodeToEntry, SkeletonPose& output, int32_t node,
    int32_t stopNode)
{
    if (!OnChain(skeleton, node, stopNode))
        return;
    // With parents 5 -> 2 -> 0 and stop node 0, a call for node 5 fills 2 and then 5, and leaves 0
    // alone. The recursion goes as deep as the chain is long.
    SetSkeletonPoseFromValues(skeleton, defaultPose, values, indices, nodeToEntry, output,
        skeleton.m_Node.Get()[node].m_ParentIndex, stopNode);
    // Two numberings meet here: the value indices and the default pose go by entry, the output
    // pose by node. Each node on the chain needs a valid entry, since it is not tested.
    const int32_t entry = nodeToEntry[node];
    const SkeletonNodeValueIndices& index = indices[entry];
    const animrt::math::xform& fallback = defaultPose.m_X.Get()[entry];
    animrt::math::xform& x = output.m_X.Get()[node];
    x.t = index.positionIndex != -1 ? values.m_PositionValues[size_t(index.positionIndex)] : fallback.t;
    x.q = index.rotationIndex != -1 ? values.m_QuaternionValues[size_t(index.rotationIndex)] : fallback.q;
    x.s = index.scaleIndex != -1 ? values.m_ScaleValues[size_t(index.scaleIndex)] : fallback.s;
}

void SetValuesFromSkeletonPose(
    const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonNodeValueIndices* indices, ValueArray& values)
{
    // Here the indices are numbered by node directly, unlike in the chain functions, so a table
    // ordered by entry does not fit.
    for (uint32_t node = 0; node < skeleton.m_NodeCount; ++node)
        WritePoseToValues(pose.m_X.Get()[node], indices[node], values);
}

void SetValuesFromSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& pose,
    const SkeletonNodeValueIndices* indices, const int32_t* nodeToEntry, ValueArray& values, int32_t node,
    int32_t stopNode)
{
    if (!OnChain(skeleton, node, stopNode))
        return;
    SetValuesFromSkeletonPoseChain(
        skeleton, pose, indices, nodeToEntry, values, skeleton.m_Node.Get()[node].m_ParentIndex, stopNode);
    WritePoseToValues(pose.m_X.Get()[node], indices[nodeToEntry[node]], values);
}

// Only the pointer arrays and the record are freed. The layers and state machines they refer to
// must be destroyed beforehand, as nothing leads to them afterwards.
void DestroyControllerConstantArrays(ControllerConstant* constant, animrt::memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    if (!constant->m_LayerArray.empty())
        allocator.Deallocate(constant->m_LayerArray.begin());
    if (!constant->m_StateMachineArray.empty())
        allocator.Deallocate(constant->m_StateMachineArray.begin());
    allocator.Deallocate(constant);
}
