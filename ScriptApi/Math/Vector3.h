#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// A point or direction: three floats, crossing to natives by address. Equality is a distance
// test; normalisation snaps short vectors to zero.
struct Vector3
{
    float x;
    float y;
    float z;

    void Construct(float newX, float newY, float newZ);
    void Construct2(float newX, float newY);
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);
    Vector3 GetUnitVector() { return UnitVectorOf(*this); }
    float SquaredLength() { return SquaredLengthOf(*this); }
    managed::String* ToString();
    int32_t GetHashCode();
    // Exact, and only against a boxed Vector3.
    bool Equals(managed::Object* other);

    static Vector3 Interpolate(Vector3 a, Vector3 b, float t);
    static Vector3 InterpolateUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 ComponentProduct(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 UnitVectorOf(Vector3 v);
    static float DotProduct(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 ProjectOnto(Vector3 vector, Vector3 onNormal);
    static float AngleBetween(Vector3 from, Vector3 to);
    static float DistanceBetween(Vector3 a, Vector3 b);
    static float LengthOf(Vector3 v);
    static float SquaredLengthOf(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
    static Vector3 ComponentMin(Vector3 a, Vector3 b);
    static Vector3 ComponentMax(Vector3 a, Vector3 b);
    static Vector3 ZeroVector() { return {0.0f, 0.0f, 0.0f}; }
    static Vector3 OneVector() { return {1.0f, 1.0f, 1.0f}; }
    static Vector3 ForwardVector() { return {0.0f, 0.0f, 1.0f}; }
    static Vector3 BackVector() { return {0.0f, 0.0f, -1.0f}; }
    static Vector3 UpVector() { return {0.0f, 1.0f, 0.0f}; }
    static Vector3 DownVector() { return {0.0f, -1.0f, 0.0f}; }
    static Vector3 LeftVector() { return {-1.0f, 0.0f, 0.0f}; }
    static Vector3 RightVector() { return {1.0f, 0.0f, 0.0f}; }

    static Vector3 op_Addition(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    static Vector3 op_Subtraction(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    static Vector3 op_UnaryNegation(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    static Vector3 op_Multiply(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    static Vector3 op_MultiplyScalarFirst(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    static Vector3 op_Division(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    // Squared distance below 9.9999994e-11; a NaN makes both operators false.
    static bool op_Equality(Vector3 a, Vector3 b);
    static bool op_Inequality(Vector3 a, Vector3 b);
};
static_assert(sizeof(Vector3) == 12);
RADIR_MANAGED_TYPE(Vector3);
} // namespace RadirEngine
