#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>

struct ControllerConstant;
struct Skeleton;
struct SkeletonPose;
struct ValueArray;

// Where one skeleton node's components stand in a value store: -1 for a component not animated.
struct SkeletonNodeValueIndices
{
    int32_t positionIndex;
    int32_t rotationIndex;
    int32_t scaleIndex;
};

// Fills `output` along the chain from the root down to `node`, stopping above `stopNode` (nothing
// for node -1 or node == stopNode): each node takes its animated components from the values and
// the rest from the default pose, both at the node's entry (`nodeToEntry`).
void SetSkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
    const SkeletonNodeValueIndices* indices, const int32_t* nodeToEntry, SkeletonPose& output, int32_t node,
    int32_t stopNode);
// Every node's animated components written into the values, in node order.
void SetValuesFromSkeletonPose(
    const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonNodeValueIndices* indices, ValueArray& values);
// The same along the chain from the root down to `node`, stopping above `stopNode`.
void SetValuesFromSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& pose,
    const SkeletonNodeValueIndices* indices, const int32_t* nodeToEntry, ValueArray& values, int32_t node,
    int32_t stopNode);

// The last step of destroying a constant an Animator built for itself: its layer and state
// machine arrays, then the record.
void DestroyControllerConstantArrays(ControllerConstant* constant, animrt::memory::Allocator& allocator);
