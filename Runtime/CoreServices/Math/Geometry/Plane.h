#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

// Signed distance of p is normal . p + d; the positive side is the inside or front.
struct Plane
{
    Vector3f normal;
    float d = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& inNormal, float inD)
        : normal(inNormal)
        , d(inD)
    {
    }
    constexpr Plane(float a, float b, float c, float inD)
        : normal(a, b, c)
        , d(inD)
    {
    }

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + d; }
};
static_assert(sizeof(Plane) == 16);
