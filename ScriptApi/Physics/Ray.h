#pragma once

#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector3.h"

namespace RadirEngine
{
// A half line: an origin and a unit direction.
struct Ray
{
    Vector3 m_Origin;
    Vector3 m_Direction;

    void Construct(Vector3 origin, Vector3 direction);
    Vector3 GetOrigin() { return m_Origin; }
    Vector3 GetDirection() { return m_Direction; }
    Vector3 PointAt(float distance) { return Vector3::op_Addition(m_Origin, Vector3::op_Multiply(m_Direction, distance)); }
    managed::String* ToString();
};
static_assert(sizeof(Ray) == 24);
RADIR_MANAGED_TYPE(Ray);

// A plane as a unit normal and the signed distance of the origin along it.
struct Plane
{
    Vector3 m_Normal;
    float m_Distance;

    void Construct(Vector3 normal, Vector3 point);
    Vector3 GetNormal() { return m_Normal; }
    float GetDistance() { return m_Distance; }
    // False with enter 0 for a ray parallel to the plane; false with a negative enter when the
    // plane lies behind the origin.
    bool Raycast(Ray ray, float* enter);
};
static_assert(sizeof(Plane) == 16);
RADIR_MANAGED_TYPE(Plane);
} // namespace RadirEngine
