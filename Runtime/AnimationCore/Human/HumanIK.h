#pragma once

#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"

// The humanoid IK pass: spine, chest, neck, head and eyes turn towards the look-at position, then
// each limb (left foot, right foot, left hand, right hand) reaches for its goal position, turns
// towards its hint and takes its goal rotation. The caller has filled localPose and computed
// globalPose from it; secondGlobalPose is scratch for the twist transfer. The body must have passed
// ValidateHumanBody.
void SolveHumanIKCore(const HumanBody& body, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
    SkeletonPose& secondGlobalPose);

// Spreads the twist of hands and feet over the forearms, upper arms, lower and upper legs by the
// body's twist shares.
void DistributeLimbTwist(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose);
