#pragma once

#include "Runtime/AnimationCore/Human/Skeleton.h"

// A humanoid bone's limit frame and the conversions between its local rotation and its degrees of
// freedom (x the twist about the bone axis, y and z the two swings), normalised by the limits.
struct BoneAxes
{
    animrt::math::float4 m_PreRotation; // limit space relative to the parent
    animrt::math::float4 m_PostRotation; // the bone relative to the limit space
    animrt::math::float4 m_Sign; // only each lane's sign bit is read
    animrt::math::float4 m_Minimum; // radians, normally negative
    animrt::math::float4 m_Maximum; // radians, normally positive
    float m_Length = 0.0f;
    int32_t m_Kind = 0; // 1, 2, 3 (Euler angles, no limits) or any other value
};

// The node's limit frame, or null when it has none.
const BoneAxes* GetBoneAxes(const Skeleton& skeleton, int32_t node);

// The runtime's fast arc functions: a cubic arc tangent, and an arc sine whose top is 1.57046 (a
// little under pi / 2).
float FastArcTangent2(float y, float x);
float FastArcSine(float s);

// Writes the node's local rotation in pose from DoF values (w ignored).
void BoneDoFToRotation(const Skeleton& skeleton, SkeletonPose& pose, const animrt::math::float4& dof, int32_t node);
// The DoF values of the node's local rotation in pose (w 0).
animrt::math::float4 BoneRotationToDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);
// Turns rotation so that its bone axis points where reference's does; its twist is kept.
void AlignBoneSwing(
    const Skeleton& skeleton, const animrt::math::float4& reference, animrt::math::float4& rotation, int32_t node);
