#pragma once

#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"

// Lookup, index maps and local/global conversion of skeleton poses. Parents precede children, so
// one forward pass settles a whole pose; a node whose parent does not precede it is treated as a
// root rather than read out of order. Chains walk from a node up to a stop node.

// The first node with this id, or -1.
int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id);
// out[i] = the destination node with source node i's id (-1 none), for every source node.
void BuildSkeletonIndexMap(int32_t* out, const Skeleton& source, const Skeleton& destination);
// out (destination count entries) = -1, then out[map[i]] = i; a later source wins.
void InvertSkeletonIndexMap(int32_t* out, const int32_t* map, const Skeleton& source, const Skeleton& destination);

// Every element the identity; a count of 0 gives no array.
SkeletonPose* CreateSkeletonPose(uint32_t count, animrt::memory::Allocator& allocator);
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, animrt::memory::Allocator& allocator);
SkeletonMatrixPose* CreateSkeletonMatrixPose(uint32_t count, animrt::memory::Allocator& allocator);
SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, animrt::memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, animrt::memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonMatrixPose* pose, animrt::memory::Allocator& allocator);

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
void SkeletonPoseToMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination);
// destination[indices[i]] = source[i] for i < count; a node the destination lacks (-1) is skipped.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* indices);
void ScatterSkeletonMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination, uint32_t count, const int32_t* indices);
SkeletonMatrix XformToMatrix(const animrt::math::xform& x);

void ComputeGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void ComputeGlobalMatrixPose(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global);
// The globals from stop down to node; stop's parent's global must be valid.
void ComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop);
void ComputeGlobalMatrixChain(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global, int32_t node,
    int32_t stop);
// The locals from node up to stop.
void ComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop);
void ComputeLocalMatrixChain(const Skeleton& skeleton, const SkeletonMatrixPose& global, SkeletonMatrixPose& local, int32_t node,
    int32_t stop);
// As the chains, rotations only.
void ComputeGlobalRotations(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop);
void ComputeLocalRotations(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop);
