#pragma once

#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"

// Arithmetic and blending of whole human poses over the root and goal transforms ("transforms")
// and the body muscles, finger muscles and translation values ("values"); look-at members, goal
// weights and hints and the other hand members are never touched. Mask bits as in
// HumanPoseOperations.h. Rotations are normalised by refined reciprocal square root.

// Each transform a ⊗ b (b applied in a's frame), each value a + b.
void HumanPoseAdd(HumanPose& result, const HumanPose& a, const HumanPose& b);
// Each transform a relative to b (scale 1), each value a - b.
void HumanPoseSubtract(HumanPose& result, const HumanPose& a, const HumanPose& b);
// Each transform scaled towards the identity by w (scale 1), each value w · a.
void HumanPoseScale(HumanPose& result, const HumanPose& a, float w);
// Left and right exchanged in place.
void HumanPoseMirror(HumanPose& pose);
// Adds one weighted pose to a mix started with HumanPoseZero (rotations in the sum's hemisphere).
void HumanPoseAccumulate(HumanPose& sum, const HumanPose& pose, float w);
// Fills each rotation's missing weight with the identity and normalises it.
void HumanPoseCompleteRotations(HumanPose& pose, float totalWeight);
// Selected parts moved towards source by w (copied at w >= 1); nothing unless w > 0.
void HumanPoseBlendMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w);
// Selected parts get w of source added on top; nothing unless w > 0.
void HumanPoseAddMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w);
