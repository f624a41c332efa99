/*
 * Declares the two-float vector that scripts and native code share by layout. Simple component
 * arithmetic is defined inline, while anything needing Vector3's fields, the hash helpers or the
 * math library is left to the source file.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// A forward declaration is enough for the by-value conversions declared below; code that calls
// them needs the full type.
struct Vector3;

// Two floats; equality is a distance test, normalisation snaps short vectors to zero.
struct Vector2
{
    float x;
    float y;

    void Construct(float newX, float newY);
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);
    void MakeUnit();
    Vector2 GetUnitVector();
    float Length();
    float SquaredLength();
    // An alias that scripts see under its own name beside SquaredLength.
    float ComputeSquaredLength() { return SquaredLength(); }
    managed::String* ToString();
    int32_t GetHashCode();
    // Exact, and only against a boxed Vector2.
    bool Equals(managed::Object* other);

    static Vector2 Interpolate(Vector2 a, Vector2 b, float t);
    static Vector2 ComponentProduct(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float DotProduct(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float SquaredLengthOf(Vector2 a) { return a.x * a.x + a.y * a.y; }
    static float AngleBetween(Vector2 from, Vector2 to);
    static Vector2 ZeroVector() { return {0.0f, 0.0f}; }
    static Vector2 OneVector() { return {1.0f, 1.0f}; }
    static Vector2 UpVector() { return {0.0f, 1.0f}; }
    static Vector2 RightVector() { return {1.0f, 0.0f}; }

    static Vector2 op_Addition(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    static Vector2 op_Subtraction(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    static Vector2 op_UnaryNegation(Vector2 a) { return {-a.x, -a.y}; }
    static Vector2 op_Multiply(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    // The divisor is not tested: dividing by 0 gives infinities or NaN, so MakeUnit checks the
    // length first.
    static Vector2 op_Division(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    // Squared distance below 9.9999994e-11; a NaN makes both operators false.
    static bool op_Equality(Vector2 a, Vector2 b);
    static bool op_Inequality(Vector2 a, Vector2 b);
    static Vector2 FromVector3(Vector3 v);
    static Vector3 ToVector3(Vector2 v);
};
// Unboxing copies sizeof(Vector2) raw bytes, so an added field or padding would break the match
// with the boxed value.
static_assert(sizeof(Vector2) == 8);
RADIR_MANAGED_TYPE(Vector2);
} // namespace RadirEngine
