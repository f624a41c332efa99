#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

constexpr float kPI = 3.14159265358979323846f;
constexpr float kEpsilon = 0.00001f;

inline float Deg2Rad(float degrees)
{
    return degrees * (kPI / 180.0f);
}

inline float Rad2Deg(float radians)
{
    return radians * (180.0f / kPI);
}

inline float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Absolute tolerance, for values known to be of order one.
inline bool CompareApproximately(float a, float b, float tolerance = kEpsilon)
{
    return std::fabs(a - b) <= tolerance;
}

inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

// Float to int the way a cast truncates, but defined for values no int holds: NaN gives 0,
// values beyond the range saturate.
inline int32_t TruncateToInt32(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
