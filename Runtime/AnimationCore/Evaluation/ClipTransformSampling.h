#pragma once

#include "Runtime/AnimationCore/Evaluation/ClipMemory.h"
#include "Runtime/AnimationCore/Evaluation/ClipMotionInput.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"

// The clip time of a normalised time and the transforms root motion is built from: the motion
// transform (muscle indices 0-6), the root (7-13) and the goals (14 + 7g), each T.x T.y T.z Q.x
// Q.y Q.z Q.w, sampled from the clip's curves or taken from its stored start and stop values. A
// component without a curve is 0 (Q.w 1); rotations come out normalised, scales 1.

// Loops (adding the cycle offset; negative: times below 0 count from the end), or clamps to
// [0, 1]; a speed whose sign bit is set (-0 too) plays backwards. cycleOut is the integral part
// of the shifted time; the result is in seconds between start and stop.
float ComputeClipTime(bool loop, float& normalizedOut, float& cycleOut, bool negative, float normalizedTime, float startTime,
    float stopTime, float cycleOffset, float speed);

animrt::math::xform EvaluateMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
animrt::math::xform EvaluateRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
animrt::math::xform EvaluateGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, uint32_t goal, float time);

animrt::math::xform GetMotionStartX(const ClipMuscleConstant& constant);
animrt::math::xform GetMotionStopX(const ClipMuscleConstant& constant);
animrt::math::xform GetRootStartX(const ClipMuscleConstant& constant);
animrt::math::xform GetRootStopX(const ClipMuscleConstant& constant);

bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);

// The motion, root and foot transforms at the input's previous time, into output.
void SampleHumanPrevTransforms(const ClipMuscleConstant& constant, const ClipMotionInput& input, RootMotionOutput& output,
    ClipMemory& memory);
