#pragma once

#include "Runtime/AnimationCore/Human/Skeleton.h"

// Solvers for a limb of three skeleton nodes (top, middle, end) over a local pose (the output) and
// the matching global pose. Positions are global translations.

// Lengthens the middle and end translations by up to stretch.x of the limb when target is nearly
// out of reach (ratio of reach to length above 1 - g). The global pose is not updated.
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const animrt::math::float4& target,
    const animrt::math::float4& stretch, SkeletonPose& localPose, const SkeletonPose& globalPose);
// Bends the middle joint and aims the top one so that the end reaches goal.t; the middle blends
// linearly with weight, the top by 1 - (1 - weight)^4.
void SolveTwoBoneLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
    const animrt::math::xform& goal, SkeletonPose& localPose, SkeletonPose& globalPose, float weight);
// Turns the limb's plane about the top-end axis towards hint; a limb bent by less than epsilon of its
// length ignores it, up to twice that the hint fades in.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const animrt::math::float4& hint,
    SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float epsilon);

// x^4 for x in [0, 1] through the runtime's fast base-2 logarithm and power.
float FastFourthPower(float x);
