/*
 * Plain centre and radius pair; the default radius of 0 intersects no box in the strict sphere-box
 * tests.
 */
#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

struct Sphere
{
    Vector3f center;
    float radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3f& inCenter, float inRadius)
        : center(inCenter)
        , radius(inRadius)
    {
    }
};
static_assert(sizeof(Sphere) == 16);
