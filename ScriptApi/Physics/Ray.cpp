/*
 * Builds rays and planes from normalised directions and normals, finds where a ray meets a plane,
 * and registers both structs with the scripting runtime.
 */
#include "ScriptApi/Physics/Ray.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/Mathf.h"

namespace RadirEngine
{
void Ray::Construct(Vector3 origin, Vector3 direction)
{
    m_Origin = origin;
    m_Direction = Vector3::UnitVectorOf(direction);
}

managed::String* Ray::ToString()
{
    return ScriptText::Format("Origin: {0}, Dir: {1}", BoxArguments(m_Origin, m_Direction));
}

void Plane::Construct(Vector3 normal, Vector3 point)
{
    m_Normal = Vector3::UnitVectorOf(normal);
    // Chosen so that dot(normal, p) + distance is 0 on the plane: normal (0, 2, 0) and point (0,
    // 3, 0) give normal (0, 1, 0) and distance -3.
    m_Distance = -Vector3::DotProduct(m_Normal, point);
}

bool Plane::Raycast(Ray ray, float* enter)
{
    const float a = Vector3::DotProduct(ray.m_Direction, m_Normal);
    const float b = Vector3::DotProduct(ray.m_Origin, m_Normal);
    // Must come before the division below, where a is the divisor.
    if (Mathf::NearlyEqual(a, 0.0f))
    {
        *enter = 0.0f;
        return false;
    }
    *enter = (-b - m_Distance) / a;
    // Against the plane y = 3, a ray from (0, 5, 0) pointing down has a = -1 and b = 5, so enter
    // is (-5 + 3) / -1 = 2. An origin on the plane gives 0 and counts as a miss.
    return *enter > 0.0f;
}

RADIR_MANAGED_STRUCT(Ray, "RadirEngine", "Ray")
{
    RADIR_FIELD(m_Origin).Private();
    RADIR_FIELD(m_Direction).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetOrigin);
    RADIR_METHOD(GetDirection);
    RADIR_METHOD(PointAt);
    RADIR_METHOD(ToString);
}

RADIR_MANAGED_STRUCT(Plane, "RadirEngine", "Plane")
{
    RADIR_FIELD(m_Normal).Private();
    RADIR_FIELD(m_Distance).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetNormal);
    RADIR_METHOD(GetDistance);
}
} // namespace RadirEngine
