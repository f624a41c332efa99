/*
 * Holds a colour as four floats and borrows hashing and approximate equality from Vector4 through
 * ToVector4. The constant colours, scaling and conversions return a new value and leave their
 * arguments unchanged.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector4.h"

#include <cstdint>

namespace RadirEngine
{
// Four float components r, g, b, a, stored unchanged (no clamping).
struct Color
{
    float r;
    float g;
    float b;
    float a;

    void Construct(float red, float green, float blue, float alpha);
    void ConstructOpaque(float red, float green, float blue);
    managed::String* ToString();
    // The hash is that of the matching Vector4. op_Equality is a distance test, so two colours it
    // calls equal may still hash differently.
    int32_t GetHashCode() { return ToVector4(*this).GetHashCode(); }
    // Exact, and only against a boxed Color.
    bool Equals(managed::Object* other);

    static Color Interpolate(Color from, Color to, float t);
    static Color OpaqueRed() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color OpaqueWhite() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color OpaqueBlack() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color WarmYellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static Color MidGrey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static Color FullyTransparent() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Alpha is scaled too: opaque white times 0.5 gives 0.5 in each component. Factors above 1 can
    // push components past 1.
    static Color op_Multiply(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
    // The vector distance test of Vector4.
    static bool op_Equality(Color lhs, Color rhs) { return Vector4::op_Equality(ToVector4(lhs), ToVector4(rhs)); }
    static Vector4 ToVector4(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color FromVector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
};
static_assert(sizeof(Color) == 16);
RADIR_MANAGED_TYPE(Color);
} // namespace RadirEngine
