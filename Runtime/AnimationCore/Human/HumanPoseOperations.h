#pragma once

#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"

// Clearing, copying and masking of human poses. A mask bit selects a part: 0 the root, 1-52 the
// body muscles, 53-56 the goal transforms, 57 and 58 the left and right finger muscles, 59-65 the
// translation values. No bit covers the look-at members, goal weights and hints or the other
// hand members; these operations leave them alone.
inline constexpr uint32_t kHumanPoseMaskRootBit = 0;
inline constexpr uint32_t kHumanPoseMaskFirstMuscleBit = 1;
inline constexpr uint32_t kHumanPoseMaskFirstGoalBit = 53;
inline constexpr uint32_t kHumanPoseMaskLeftHandBit = 57;
inline constexpr uint32_t kHumanPoseMaskRightHandBit = 58;
inline constexpr uint32_t kHumanPoseMaskFirstTDoFBit = 59;

// Root and goal transforms the identity; muscles, finger muscles and translation values 0.
void HumanPoseClear(HumanPose& pose);
// The start of a weighted mix: as Clear, but rotations (0, 0, 0, 0).
void HumanPoseZero(HumanPose& pose);
void HandPoseCopyMuscles(HandPose& destination, const HandPose& source);
// Root and goal transforms unless bit 0 of skipTransforms is set; always the muscles, finger
// muscles and translation values.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, uint32_t skipTransforms);
// Selected parts copied, the others set to their neutral values.
void HumanPoseMaskedCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// The parts the mask leaves out set to their neutral values.
void HumanPoseApplyMask(HumanPose& pose, const HumanPoseMask& mask);

HumanPoseMask FullHumanPoseMask();
bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask);
bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask);
