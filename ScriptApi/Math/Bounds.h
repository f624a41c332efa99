#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// An axis-aligned box as centre and extents (half the size); negative extents are kept.
struct Bounds
{
    Vector3 m_Center;
    Vector3 m_Extents;

    void Construct(Vector3 center, Vector3 size);
    Vector3 get_center() { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 get_size() { return Vector3::op_Multiply(m_Extents, 2.0f); }
    void set_size(Vector3 value) { m_Extents = Vector3::op_Multiply(value, 0.5f); }
    Vector3 get_min() { return Vector3::op_Subtraction(m_Center, m_Extents); }
    Vector3 get_max() { return Vector3::op_Addition(m_Center, m_Extents); }
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    int32_t GetHashCode() { return m_Center.GetHashCode() ^ (m_Extents.GetHashCode() << 2); }
    // Exact, and only against a boxed Bounds.
    bool Equals(managed::Object* other);
    managed::String* ToString();

    // The vector distance test on the centres and, only when those are equal, on the extents.
    static bool op_Equality(Bounds lhs, Bounds rhs);
    static bool op_Inequality(Bounds lhs, Bounds rhs) { return !op_Equality(lhs, rhs); }
};
static_assert(sizeof(Bounds) == 24);
RADIR_MANAGED_TYPE(Bounds);
} // namespace RadirEngine
