#pragma once

#include "Runtime/AnimationCore/Human/HumanBody.h"

// The fixed frames of the limb goals, the default hints, look-at aiming and the moving of twist
// between neighbouring limb bones while the end of the chain keeps pointing where it did. Bone
// arguments are human bone numbers; the body must have passed ValidateHumanBody. The operations
// work relative to the parent of the chain's top node and leave that node's global entry at the
// identity.

// Goal to end-bone frame; goal 0-3.
animrt::math::float4 HumanGoalAxisRotation(uint32_t goal);
// Elbow, or knee lowered along the foot's up axis by a quarter of the human scale.
animrt::math::float4 ComputeGoalHintPosition(const HumanBody& body, const SkeletonPose& globalPose, uint32_t goal);
// Turns a bone at pivot whose look from point runs along -v in the frame q towards target, by
// weight.
animrt::math::float4 LookAtRotation(const animrt::math::float4& pivot, const animrt::math::float4& point,
    const animrt::math::float4& q, const animrt::math::float4& v, const animrt::math::float4& target, float weight);
// The parent bone's twist scaled by factor; the child keeps its global rotation.
void ScaleBoneTwist(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t parentBone,
    int32_t childBone, float factor);
// The end bone's twist moved into the middle bone when it is at least thresholdDegrees; the end
// bone keeps its global rotation.
void TransferEndTwist(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t middleBone,
    int32_t endBone, float thresholdDegrees);
// The goal's end bone set to a world rotation (its parent read in parentGlobalPose), then its twist
// moved into the middle bone; globalPose is scratch.
void SetEndBoneFromGoal(const HumanBody& body, const animrt::math::float4& goalRotation, uint32_t goal,
    SkeletonPose& localPose, const SkeletonPose& parentGlobalPose, SkeletonPose& globalPose);

// {goal bone, top, middle, end} per goal.
struct HumanLimb
{
    int32_t goalBone;
    int32_t top;
    int32_t middle;
    int32_t end;
};
const HumanLimb& GetHumanLimb(uint32_t goal);
