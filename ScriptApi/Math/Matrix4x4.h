#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

#include <cstdint>

namespace RadirEngine
{
// A 4x4 matrix stored column by column: element (row, column) at index row + 4 * column. Points
// are column vectors multiplied from the right; the translation is the fourth column.
struct Matrix4x4
{
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // Index 0 to 15 in storage order; any other raises the index-out-of-range exception.
    float GetElement(int32_t index);
    // Only the combined index row + column * 4 is tested.
    float GetElementAt(int32_t row, int32_t column) { return GetElement(row + column * 4); }
    Vector4 GetColumn(int32_t index);
    Vector3 MultiplyPoint(Vector3 point);
    Vector3 MultiplyPoint3x4(Vector3 point);
    Vector3 MultiplyVector(Vector3 vector);
    int32_t GetHashCode();
    // Exact, column by column, and only against a boxed Matrix4x4.
    bool Equals(managed::Object* other);
    managed::String* ToString();

    static Matrix4x4 Zero() { return {}; }
    static Matrix4x4 Multiply(Matrix4x4 lhs, Matrix4x4 rhs);
};
static_assert(sizeof(Matrix4x4) == 64);
RADIR_MANAGED_TYPE(Matrix4x4);
} // namespace RadirEngine
