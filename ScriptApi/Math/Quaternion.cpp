/*
 * Implements rotation arithmetic for scripts, split between local code and engine natives.
 * Composition, vector rotation, hashing and comparison are computed here, while inversion and the
 * Euler conversions go to natives that exchange values through pointers. Angles are scaled to
 * radians just before a native call and back to degrees just after one. The block at the end
 * registers the members with the scripting runtime under their managed names.
 */
#include "ScriptApi/Math/Quaternion.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/ValueHash.h"

#include <bit>

namespace RadirEngine
{
namespace
{
constexpr float kRadiansToDegrees = std::bit_cast<float>(0x42652EE1u);
constexpr float kDegreesToRadians = std::bit_cast<float>(0x3C8EFA35u);
// About 0.999999. The dot product of two unit quaternions is the cosine of half the angle between
// them, so with matching signs, rotations less than roughly 0.16 degrees apart do not count as
// unequal.
constexpr float kInequalityThreshold = std::bit_cast<float>(0x3F7FFFEFu);
} // namespace

void Quaternion::Construct(float newX, float newY, float newZ, float newW)
{
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
}

Vector3 Quaternion::GetEulerDegrees()
{
    return Vector3::op_Multiply(Internal_ToEulerRad(*this), kRadiansToDegrees);
}

managed::String* Quaternion::ToString()
{
    return ScriptText::Format("({0:F3}, {1:F3}, {2:F3}, {3:F3})", BoxArguments(x, y, z, w));
}

// The differing shifts make the hash depend on component order. The identity, where only w is set,
// gives 0x3F800000 >> 1 = 0x1FC00000.
int32_t Quaternion::GetHashCode()
{
    return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2) ^ (FloatHash(w) >> 1);
}

bool Quaternion::Equals(managed::Object* other)
{
    // Holds no usable value until UnboxExactly succeeds, so nothing may read it before the early
    // return.
    Quaternion value;
    if (!UnboxExactly(other, value))
        return false;
    return FloatEquals(x, value.x) && FloatEquals(y, value.y) && FloatEquals(z, value.z) && FloatEquals(w, value.w);
}

Quaternion Quaternion::Inverse(Quaternion rotation)
{
    // The native reads the by-value parameter through its address, so the caller's own quaternion
    // is not involved.
    Quaternion result {};
    RADIR_INTERNAL_CALL(void (*)(Quaternion*, Quaternion*),
        "RadirEngine.Quaternion::INTERNAL_CALL_Inverse(RadirEngine.Quaternion&,RadirEngine.Quaternion&)")(
        &rotation, &result);
    return result;
}

Quaternion Quaternion::FromEulerDegrees(float eulerX, float eulerY, float eulerZ)
{
    return Internal_FromEulerRad(Vector3::op_Multiply(Vector3 {eulerX, eulerY, eulerZ}, kDegreesToRadians));
}

Quaternion Quaternion::FromEulerVector(Vector3 euler)
{
    return Internal_FromEulerRad(Vector3::op_Multiply(euler, kDegreesToRadians));
}

Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation)
{
    Vector3 result {};
    RADIR_INTERNAL_CALL(void (*)(Quaternion*, Vector3*),
        "RadirEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(RadirEngine.Quaternion&,RadirEngine.Vector3&)")(
        &rotation, &result);
    return result;
}

Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler)
{
    Quaternion result {};
    RADIR_INTERNAL_CALL(void (*)(Vector3*, Quaternion*),
        "RadirEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(RadirEngine.Vector3&,RadirEngine.Quaternion&)")(
        &euler, &result);
    return result;
}

// Hamilton product, so order matters: the result rotates by r first, then by l. For example
// (1,0,0,0) times (0,1,0,0) is (0,0,1,0), and swapping the operands gives (0,0,-1,0).
Quaternion Quaternion::op_Multiply(Quaternion l, Quaternion r)
{
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
        l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

// Expands the quaternion into the nine terms of a rotation matrix and applies them to v. For a
// quarter turn about z, q = (0, 0, 0.7071, 0.7071), both zz and wz come to about 1, so (1,0,0)
// becomes (0,1,0).
Vector3 Quaternion::op_MultiplyVector(Quaternion q, Vector3 v)
{
    const float x2 = q.x * 2.0f;
    const float y2 = q.y * 2.0f;
    const float z2 = q.z * 2.0f;
    const float xx = q.x * x2;
    const float yy = q.y * y2;
    const float zz = q.z * z2;
    const float xy = q.x * y2;
    const float xz = q.x * z2;
    const float yz = q.y * z2;
    const float wx = q.w * x2;
    const float wy = q.w * y2;
    const float wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
        (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
        (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

bool Quaternion::op_Inequality(Quaternion a, Quaternion b)
{
    return Dot(a, b) <= kInequalityThreshold;
}

RADIR_MANAGED_STRUCT(Quaternion, "RadirEngine", "Quaternion")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
    RADIR_FIELD(z);
    RADIR_FIELD(w);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetEulerDegrees);
    RADIR_METHOD(ToString);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(get_identity);
    RADIR_METHOD(Dot);
    RADIR_METHOD(Inverse);
    RADIR_METHOD(FromEulerDegrees);
    // Shares its managed name with the three-float form; the parameter list tells the overloads
    // apart.
    RADIR_METHOD_AS("FromEulerDegrees", &Quaternion::FromEulerVector);
    RADIR_METHOD(Internal_ToEulerRad).Private();
    RADIR_METHOD(Internal_FromEulerRad).Private();
    RADIR_METHOD(op_Multiply);
    RADIR_METHOD_AS("op_Multiply", &Quaternion::op_MultiplyVector);
    RADIR_METHOD(op_Inequality);
}
} // namespace RadirEngine
