#pragma once

#include "Runtime/AnimationCore/Evaluation/ClipMemory.h"
#include "Runtime/AnimationCore/Evaluation/ClipMotionInput.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"

#include <span>

// A humanoid clip's pose and root motion for one evaluation. values holds the clip's curves
// sampled at the current time; output must hold the previous-time transforms
// (SampleHumanPrevTransforms). Fills pose in motion space (body and goals relative to the current
// motion transform) and output's delta time, velocities, motion and target transforms, previous
// feet and foot speeds. A clip without motion curves moves by its body root kept upright, with
// the clip's root options (height from feet, offsets, loop-blended parts) applied.
void EvaluateHumanClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input,
    std::span<const float> values, RootMotionOutput& output, HumanPose& pose, ClipMemory& memory);
