#pragma once

#include "Runtime/AnimationCore/Evaluation/ClipMemory.h"
#include "Runtime/AnimationCore/Evaluation/ClipMotionInput.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"

// The root motion of a clip that is not humanoid, between the input's previous and current
// times: from its motion curves, or else from its root curves with the clip's bake options (turn
// about the vertical only, orientation and height offsets, loop-blended parts held at the start).
void EvaluateGenericClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, RootMotionOutput& output,
    ClipMemory& memory);

// The motion from previous to current across loopBoundaries loop boundaries: to the stop, whole
// loops, then from the start.
animrt::math::xform ComputeLoopDeltaX(const animrt::math::xform& current, const animrt::math::xform& previous,
    const animrt::math::xform& start, const animrt::math::xform& stop, int32_t loopBoundaries);

// x composed with itself count times (identity below 1, x itself for 1, else unit scale).
animrt::math::xform RepeatXform(const animrt::math::xform& x, int32_t count);

// The turn about the vertical axis of "m_OrientationOffsetY" degrees, wrapped into a half turn
// either way (270 turns as -90, 180 as a clamped half angle just short of -pi / 2).
animrt::math::float4 OrientationOffsetRotation(float degrees);
