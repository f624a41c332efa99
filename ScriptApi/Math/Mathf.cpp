/*
 * Implements the scripts' float maths: trigonometry, rounding, clamping, comparison and smoothing.
 * The integer roundings work in double and end in SaturateToInt32, so large or NaN input still
 * gives a defined integer. The functions keep no state between calls; SmoothApproach carries its
 * motion in the caller's velocity.
 */
#include "ScriptApi/Math/Mathf.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include <cmath>
#include <limits>

namespace RadirEngine
{
namespace
{
// A double beyond the int32 range saturates; NaN gives 0.
int32_t SaturateToInt32(double value)
{
    // Tested first because NaN fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // Both limits are exact in double, so what reaches the cast fits: 3e9 stops here and gives
    // 2147483647.
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// Half to even in double: an exact half goes to the even neighbour, anything else to the nearest.
double RoundHalfToEven(float f)
{
    const double x = f;
    double integral = 0.0;
    // modf keeps the sign on both parts: -2.5 splits into -2 and -0.5, hence the separate negative
    // branch below.
    const double fraction = std::modf(x, &integral);
    const bool odd = std::fmod(integral, 2.0) != 0.0;
    // 2.5 gives 2, 3.5 gives 4 and 2.6 gives floor(3.1) = 3. Adding 0.5 in double matters: for the
    // float just below 0.5 a float sum would round up to 1.
    if (f >= 0.0f)
        return fraction == 0.5 ? (odd ? integral + 1.0 : integral) : std::floor(x + 0.5);
    return fraction == -0.5 ? (odd ? integral - 1.0 : integral) : std::ceil(x - 0.5);
}
} // namespace

float Mathf::SinOf(float radians)
{
    return float(std::sin(double(radians)));
}

float Mathf::CosOf(float radians)
{
    return float(std::cos(double(radians)));
}

float Mathf::TanOf(float radians)
{
    return float(std::tan(double(radians)));
}

float Mathf::ArcCos(float f)
{
    return float(std::acos(double(f)));
}

float Mathf::ArcTan(float f)
{
    return float(std::atan(double(f)));
}

float Mathf::ArcTan2(float y, float x)
{
    return float(std::atan2(double(y), double(x)));
}

float Mathf::SquareRoot(float f)
{
    return std::sqrt(f);
}

float Mathf::AbsFloat(float f)
{
    return std::fabs(f);
}

float Mathf::Power(float base, float power)
{
    return float(std::pow(double(base), double(power)));
}

float Mathf::LogBase(float f, float base)
{
    const double result = std::log(double(f)) / std::log(double(base));
    // Turns negative zero into plain zero: the logarithm of 1 to base 0.5 is 0 divided by a
    // negative number.
    return result == 0.0 ? 0.0f : float(result);
}

float Mathf::CeilFloat(float f)
{
    return std::ceil(f);
}

float Mathf::FloorFloat(float f)
{
    return std::floor(f);
}

float Mathf::RoundFloat(float f)
{
    return float(RoundHalfToEven(f));
}

int32_t Mathf::CeilInt(float f)
{
    return SaturateToInt32(std::ceil(double(f)));
}

int32_t Mathf::FloorInt(float f)
{
    return SaturateToInt32(std::floor(double(f)));
}

int32_t Mathf::RoundInt(float f)
{
    return SaturateToInt32(RoundHalfToEven(f));
}

float Mathf::ClampFloat(float value, float min, float max)
{
    // The lower limit is tested first, so with min 10 and max 0 a value of 5 gives 10. NaN fails
    // both tests and is returned.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int32_t Mathf::ClampInt(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Mathf::ClampUnit(float f)
{
    // NaN passes through here as well, so callers that need a number must test for it themselves.
    if (f < 0.0f)
        return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

bool Mathf::NearlyEqual(float a, float b)
{
    const float relative = std::bit_cast<float>(0x358637BDu);
    const float absA = std::fabs(a);
    const float absB = std::fabs(b);
    const float larger = absA > absB ? absA : absB;
    const float scaled = larger * relative;
    // Near zero the scaled tolerance vanishes, and the strict comparison would then reject even 0
    // against 0; this floor keeps it positive.
    const float floor = Epsilon * 8.0f;
    return std::fabs(b - a) < (scaled > floor ? scaled : floor);
}

float Mathf::SmoothApproach(
    float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    // Written as a negation so that a NaN delta time also returns here.
    if (!(deltaTime > 0.0f))
        return current;
    const float minimumTime = std::bit_cast<float>(0x38D1B717u);
    const float quadratic = std::bit_cast<float>(0x3EF5C28Fu);
    const float cubic = std::bit_cast<float>(0x3E70A3D7u);
    // Keeps the divisor of omega above zero when the caller passes a smooth time of 0 or less.
    smoothTime = minimumTime > smoothTime ? minimumTime : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // The decay factor: 1 when x is 0, and falling towards 0 as x grows.
    const float e = 1.0f / (((1.0f + x) + x * (x * quadratic)) + x * (x * (x * cubic)));
    float change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance covered, and so the speed. adjustedTarget is then moved to match, so
    // that it plus change is still the current value and the motion starts without a jump.
    change = change > maxChange ? maxChange : change;
    change = change < -maxChange ? -maxChange : change;
    const float adjustedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    float newVelocity = (velocity - omega * temp) * e;
    float output = adjustedTarget + (change + temp) * e;
    // True when the step passed the target: going from 0 to 10, an output of 10.5 snaps to 10. The
    // velocity then becomes 0, so the next call does not carry on beyond it.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        newVelocity = (target - target) / deltaTime;
    }
    velocity = newVelocity;
    return output;
}

float Mathf::Wrap(float t, float length)
{
    // floor rather than truncation keeps negative input in range: -1 with length 3 gives -1 + 3 =
    // 2. The length must not be 0.
    return t - std::floor(t / length) * length;
}

float Mathf::InverseInterpolate(float a, float b, float value)
{
    // Avoids dividing by zero for an empty range. A reversed range works: from 20 to 10, the value
    // 12.5 gives 0.75.
    if (a == b)
        return 0.0f;
    return ClampUnit((value - a) / (b - a));
}

int32_t Mathf::NextPowerOfTwo(int32_t value)
{
    // The engine computes this; the call is found by the name and parameter type in the string.
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "RadirEngine.Mathf::NextPowerOfTwo(System.Int32)")(value);
}

RADIR_MANAGED_STRUCT(Mathf, "RadirEngine", "Mathf")
{
    RADIR_STATIC_FIELD(Epsilon);
    RADIR_METHOD(SinOf);
    RADIR_METHOD(CosOf);
    RADIR_METHOD(TanOf);
    RADIR_METHOD(ArcCos);
    RADIR_METHOD(ArcTan);
    RADIR_METHOD(ArcTan2);
    RADIR_METHOD(SquareRoot);
    RADIR_METHOD(AbsFloat);
    RADIR_METHOD(MinFloat);
    RADIR_METHOD(MinInt);
    RADIR_METHOD(MaxFloat);
    RADIR_METHOD(MaxInt);
    RADIR_METHOD(Power);
    RADIR_METHOD(LogBase);
    RADIR_METHOD(CeilFloat);
    RADIR_METHOD(FloorFloat);
    RADIR_METHOD(RoundFloat);
    RADIR_METHOD(CeilInt);
    RADIR_METHOD(FloorInt);
    RADIR_METHOD(RoundInt);
    RADIR_METHOD(SignOf);
    RADIR_METHOD(ClampFloat);
    RADIR_METHOD(ClampInt);
    RADIR_METHOD(ClampUnit);
    RADIR_METHOD(Interpolate);
    RADIR_METHOD(InterpolateUnclamped);
    RADIR_METHOD(NearlyEqual);
    RADIR_METHOD(SmoothApproach);
    RADIR_METHOD(Wrap);
    RADIR_METHOD(InverseInterpolate);
    RADIR_METHOD(NextPowerOfTwo);
}
} // namespace RadirEngine
