#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// A rotation: x, y, z the vector part, w the scalar part, crossing to natives by address.
// Degrees on this side, radians in the three internal calls.
struct Quaternion
{
    float x;
    float y;
    float z;
    float w;

    void Construct(float newX, float newY, float newZ, float newW);
    Vector3 GetEulerDegrees();
    managed::String* ToString();
    int32_t GetHashCode();
    // Exact, and only against a boxed Quaternion.
    bool Equals(managed::Object* other);

    static Quaternion get_identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The conjugate: a non-unit quaternion is not inverted to its reciprocal.
    static Quaternion Inverse(Quaternion rotation);
    static Quaternion FromEulerDegrees(float x, float y, float z);
    static Quaternion FromEulerVector(Vector3 euler);
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
    static Quaternion op_Multiply(Quaternion lhs, Quaternion rhs);
    // Not normalised first: a non-unit quaternion also scales the vector.
    static Vector3 op_MultiplyVector(Quaternion rotation, Vector3 point);
    // No tolerance on the sign: q and -q count as unequal; a NaN dot product answers false.
    static bool op_Inequality(Quaternion a, Quaternion b);
};
static_assert(sizeof(Quaternion) == 16);
RADIR_MANAGED_TYPE(Quaternion);
} // namespace RadirEngine
