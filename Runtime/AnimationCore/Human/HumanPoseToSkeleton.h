#pragma once

#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"

// A human pose in muscle space turned into the avatar's skeleton pose: the root placed, each muscle
// a bone rotation within its limits, the hips put where the body's mass centre lands on the root,
// and the translation DoF applied. The body must have passed ValidateHumanBody.

// The bone moved by translation value index (0-6), or -1.
int32_t HumanTDoFBone(uint32_t index);
// The bone in whose frame translation value index is expressed, or -1.
int32_t HumanTDoFReferenceBone(uint32_t index);

// Muscles of absent bones moved onto their neighbours (neck to head, chest to spine, shoulders to
// upper arms).
void FoldMissingBoneMuscles(const HumanBody& body, HumanPose& pose);
// The local rotation of every present bone but the hips, and of the fingers of present hands.
void HumanPoseToBoneRotations(const HumanBody& body, const HumanPose& pose, SkeletonPose& localPose);
// The mass centre of the body's segments and the body's orientation relative to the reference.
animrt::math::xform ComputeBodyTransform(const HumanBody& body, const SkeletonPose& globalPose);
// secondPose (may be null) supplies the goals and the bone rotations while the root and the hips
// come from pose; workPose receives the scaled pose.
void HumanPoseToSkeletonPose(const HumanBody& body, const HumanPose& pose, const HumanPose* secondPose,
    const animrt::math::xform& rootX, HumanPose& workPose, SkeletonPose& localPose, SkeletonPose& globalPose);
void ApplyTranslationDoF(
    const HumanBody& body, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose);
