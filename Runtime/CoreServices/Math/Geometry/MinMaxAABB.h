#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"

#include <limits>

// Axis-aligned box as minimum and maximum; the empty box has min = +infinity, max = -infinity.
struct MinMaxAABB
{
    Vector3f m_Min {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::infinity()};
    Vector3f m_Max {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()};

    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& inMin, const Vector3f& inMax)
        : m_Min(inMin)
        , m_Max(inMax)
    {
    }
    explicit MinMaxAABB(const AABB& box)
        : m_Min(box.GetMin())
        , m_Max(box.GetMax())
    {
    }

    void Init() { *this = MinMaxAABB(); }
    bool IsValid() const { return m_Min.x <= m_Max.x && m_Min.y <= m_Max.y && m_Min.z <= m_Max.z; }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    AABB ToAABB() const { return AABB(GetCenter(), GetExtent()); }

    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
};
static_assert(sizeof(MinMaxAABB) == 24);

// Corners as a ring on each face: 0 (-,-,-), 1 (+,-,-), 2 (+,+,-), 3 (-,+,-), then the same on the
// maximum z face; the order of frustum corners.
void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f out[8]);
void TransformMinMaxAABB(const MinMaxAABB& box, const Matrix4x4f& m, MinMaxAABB& out);
