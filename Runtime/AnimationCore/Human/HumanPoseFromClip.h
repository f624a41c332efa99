#pragma once

#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"

#include <span>

// A humanoid clip's pose gathered from one value per curve through its "m_IndexArray" (muscle
// index to curve index). A muscle without a curve, or whose curve index lies outside the values,
// reads 0 (the w of the root and goal rotations 1). Look-at members, goal scales, weights and hints
// and the hand members other than the finger muscles keep what the pose held.

void HumanPoseFromClipValues(const ClipMuscleConstant& constant, std::span<const float> values, HumanPose& pose);
// The same from the "m_Start" members.
void HumanPoseFromValueDeltas(const ClipMuscleConstant& constant, std::span<const ValueDelta> deltas, HumanPose& pose);
// The clip playable's two fills: from "m_ValueArrayReferencePose", and from the start values.
void HumanPoseFromReferencePose(const ClipMuscleConstant& constant, std::span<const float> reference, HumanPose& pose);
void HumanPoseFromStartValues(const ClipMuscleConstant& constant, std::span<const ValueDelta> deltas, HumanPose& pose);

// Streamed + dense + constant curves of the clip (0 without curve data).
uint32_t GetClipCurveCount(const ClipMuscleConstant& constant);
