#pragma once

#include <cmath>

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
