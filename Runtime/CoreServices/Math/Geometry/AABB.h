#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

class Matrix4x4f;

// Axis-aligned box as center and half sizes.
struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent)
        : m_Center(center)
        , m_Extent(extent)
    {
    }

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    bool operator==(const AABB& other) const = default;

    static const AABB zero;
};
static_assert(sizeof(AABB) == 24);

// Corner i has bit 0 selecting x, bit 1 y and bit 2 z (clear = minimum, set = maximum).
void GetAABBCorners(const AABB& box, Vector3f out[8]);

// Transforms the center as a point and sums the absolute axis contributions into the extent:
// exact for rotations and scales, conservative otherwise.
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out);
// The box around the eight transformed corners (no perspective division).
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& m, AABB& out);
