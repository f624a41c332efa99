#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <bit>
#include <cstdint>

namespace RadirEngine
{
// The tolerance floors of the script API, fixed once: denormals count as flushed to zero, so the
// comparison floor is the smallest normal float.
struct MathfLimits
{
    static constexpr float MinNormal = std::bit_cast<float>(0x00800000u);
    static constexpr float MinDenormal = std::bit_cast<float>(0x00000001u);
    static constexpr bool FlushToZero = true;
};

// Single-precision maths of the scripts: a field-less value type of static members. Functions of
// the C library widen to double and narrow the result; comparisons follow their stated
// direction, so a NaN argument passes through where the tests are false for it.
struct Mathf
{
    static inline float Epsilon = MathfLimits::FlushToZero ? MathfLimits::MinNormal : MathfLimits::MinDenormal;

    static float SinOf(float radians);
    static float CosOf(float radians);
    static float TanOf(float radians);
    static float ArcCos(float f);
    static float ArcTan(float f);
    static float ArcTan2(float y, float x);
    static float SquareRoot(float f);
    static float AbsFloat(float f);
    static float MinFloat(float a, float b) { return a < b ? a : b; }
    static int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
    static float MaxFloat(float a, float b) { return a > b ? a : b; }
    static int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
    static float Power(float base, float power);
    static float LogBase(float f, float base);
    static float CeilFloat(float f);
    static float FloorFloat(float f);
    static float RoundFloat(float f);
    static int32_t CeilInt(float f);
    static int32_t FloorInt(float f);
    static int32_t RoundInt(float f);
    static float SignOf(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float ClampFloat(float value, float min, float max);
    static int32_t ClampInt(int32_t value, int32_t min, int32_t max);
    static float ClampUnit(float f);
    static float Interpolate(float a, float b, float t) { return (b - a) * ClampUnit(t) + a; }
    static float InterpolateUnclamped(float a, float b, float t) { return (b - a) * t + a; }
    static bool NearlyEqual(float a, float b);
    // A delta time of 0 or less (a paused game) returns the current value and keeps the
    // velocity, instead of dividing by it.
    static float SmoothApproach(
        float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
    static float Wrap(float t, float length);
    static float InverseInterpolate(float a, float b, float value);
    static int32_t NextPowerOfTwo(int32_t value);
};
static_assert(sizeof(Mathf) == 1);
RADIR_MANAGED_TYPE(Mathf);
} // namespace RadirEngine
