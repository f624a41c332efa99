#pragma once

#include "Runtime/AnimationCore/MuscleClip/float4.h"

#include <cstdint>

struct AnimationSetClip;
struct ClipMuscleConstant;
struct ValueArray;
struct ValueArrayMask;

// Moves one sampled clip (one float per curve) into a typed value store through the clip's curve
// maps of its animation set. Runs per clip playable per evaluation on the Animator's workers:
// allocates nothing, touches each value once.

// Every position, rotation, scale, float and int value of `values`: from the clip when the clip
// animates it (mask 1), else from `defaults` (mask `defaultMark`). Bools are not written. An int
// value is the 32-bit word at byte offset n * intStride of the clip's object list, n the curve
// value truncated; an index outside the list (negative, not a number, past its end) takes the
// default instead of reading outside it.
void WriteValuesFromClip(const ValueArray& defaults, const float* clipOutput, const AnimationSetClip& clipRecord,
    int32_t intStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMark);

// The clip's values at its start, its stop and in its reference pose (the start when the clip
// stores none), for the position, rotation, scale and float values the mask selects; the others
// are left as they are.
void WriteClipDeltaValues(const ClipMuscleConstant& clipConstant, const AnimationSetClip& clipRecord,
    const ValueArrayMask& mask, ValueArray& start, ValueArray& stop, ValueArray& reference);

// Euler angles in degrees (about x, y, z) as a quaternion for a rotation order code 0-5, by the
// engine's fast sine and cosine. Not normalised.
animrt::math::float4 EulerDegreesToQuaternion(const float* degrees, int32_t order);
