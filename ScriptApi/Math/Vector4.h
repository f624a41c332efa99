#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// Four floats; equality is a distance test (there is no inequality operator).
struct Vector4
{
    float x;
    float y;
    float z;
    float w;

    void Construct(float newX, float newY, float newZ, float newW);
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);
    float SquaredLength() { return SquaredLengthOf(*this); }
    managed::String* ToString();
    int32_t GetHashCode();
    // Exact, and only against a boxed Vector4.
    bool Equals(managed::Object* other);

    static float DotProduct(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float SquaredLengthOf(Vector4 v) { return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w; }
    static Vector4 ZeroVector() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static Vector4 op_Subtraction(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    static Vector4 op_Division(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    static bool op_Equality(Vector4 a, Vector4 b);
};
static_assert(sizeof(Vector4) == 16);
RADIR_MANAGED_TYPE(Vector4);
} // namespace RadirEngine
