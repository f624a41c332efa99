#pragma once

#include "Runtime/AnimationCore/MuscleClip/xform.h"

#include <cstdint>

struct AvatarConstant;
struct AvatarFrameInput;
struct AvatarFrameOutput;
struct AvatarScratch;
struct AvatarState;
struct HumanBody;
struct HumanPose;
struct SkeletonPose;

// Composes the avatar transform with the frame's root motion delta (translation in human scale
// for a humanoid). Runs for every avatar that has root motion; a worker step, allocation-free.
void IntegrateRootMotion(
    const AvatarConstant& avatar, const AvatarFrameInput& input, const AvatarFrameOutput& output, AvatarState& state);

// A humanoid's feet pivot: each foot's speed over the step, the pivot weight leaning toward the
// faster foot, the pivot between the foot goals, the drift of the old pivot folded back into the
// motion (not on the first evaluation), and the frame's expected root transform. Nothing for a
// generic avatar.
void ComputeFeetPivot(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarState& state,
    AvatarScratch& scratch, AvatarFrameOutput& output);

// The goals of `goals` computed from `pose` (its root and hips; its muscles too unless a
// reference is given, which then supplies them) placed at the avatar transform: each limb's end
// bone as the skeleton's forward kinematics puts it, in the frame the IK solves in. Fills the
// two skeleton poses (local, global) on the way.
void ComputeHumanGoals(const HumanBody& body, const HumanPose& pose, const HumanPose* reference,
    const animrt::math::xform& avatarX, SkeletonPose& localPose, SkeletonPose& globalPose, HumanPose& goals);

// The IK goals of the second human pose, weights cleared; with feet IK each foot is made a goal
// (and, with stabilising, held where it stood unless it may move). `direct` uses the second pose
// as it is for the skeleton; otherwise the first pose gives root and hips, the second the muscles.
void PrepareHumanGoals(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarFrameOutput& output,
    AvatarState& state, AvatarScratch& scratch, bool direct);

// One foot goal (0 left, 1 right) weighted in and, when stabilising after the first evaluation,
// allowed to move from the stored foot only as fast as the body and the foot move; then pushed
// sideways by the human's foot offset.
void StabilizeFoot(const AvatarConstant& avatar, const AvatarFrameInput& input, const AvatarFrameOutput& output,
    AvatarState& state, const AvatarScratch& scratch, uint32_t foot);

// The IK of one pass over the scratch's skeleton pose, only when something is weighted (the first
// pass also places the limb hints); remembers the foot goals and clears every weight.
void SolveHumanIK(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarFrameOutput& output,
    AvatarState& state, AvatarScratch& scratch, bool firstPass);

// The solved human skeleton, its limb twists spread, written into the avatar's output pose (local
// with a transform hierarchy, else matrices still local for the pose writer): the human's root
// node replaced by the avatar node it stands for, under the avatar transform.
void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarFrameOutput& output,
    const AvatarState& state, AvatarScratch& scratch);
