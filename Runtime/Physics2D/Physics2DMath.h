#pragma once

#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Components, settings and scripts keep degrees; the solver works in radians.
inline constexpr float kPhysics2DDegToRad = 0.017453292f;
inline constexpr float kPhysics2DRadToDeg = 57.29578f;

// A Transform pose as physics reads and writes it.
struct Physics2DPose
{
    Vector3f position;
    Quaternionf rotation;
};

// The angle about z of a world rotation. q and -q are one rotation; taking the one with w >= 0
// keeps the angle within (-pi, pi].
inline float ZAngleOfRotation(Quaternionf q)
{
    if (q.w < 0.0f)
    {
        q.z = -q.z;
        q.w = -q.w;
    }
    return 2.0f * std::atan2(q.z, q.w);
}

inline Quaternionf RotationAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// Infinity or NaN: every exponent bit set.
inline bool IsNonFiniteBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) == 0x7F800000u;
}

inline float ClampPhysics2D(float value, float lower, float upper)
{
    return value < lower ? lower : (value > upper ? upper : value);
}
