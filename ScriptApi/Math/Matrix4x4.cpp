/*
 * Reads, applies, multiplies, compares and prints a 4x4 matrix. The elements are handled as one
 * run of 16 floats, column after column, so row r of column c is at r + c * 4. GetElement,
 * GetColumn and Multiply rely on that layout, and hashing and equality work through GetColumn.
 */
#include "ScriptApi/Math/Matrix4x4.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine
{
namespace
{
// The index arithmetic needs the fields in column order without gaps, so that index 12 is m03. The
// pointer is valid only as long as the matrix passed in.
const float* MatrixElements(const Matrix4x4& matrix)
{
    return &matrix.m00;
}
} // namespace

float Matrix4x4::GetElement(int32_t index)
{
    if (index < 0 || index >= 16)
        RaiseComponentIndex("Matrix4x4");
    return MatrixElements(*this)[index];
}

Vector4 Matrix4x4::GetColumn(int32_t index)
{
    // Column 1 reads elements 4 to 7. The range check is left to GetElement: column 4 would start
    // at 16 and is caught there.
    return {GetElement(index * 4), GetElement(index * 4 + 1), GetElement(index * 4 + 2), GetElement(index * 4 + 3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p)
{
    const float x = m03 + (m00 * p.x + m01 * p.y + m02 * p.z);
    const float y = m13 + (m10 * p.x + m11 * p.y + m12 * p.z);
    const float z = m23 + (m20 * p.x + m21 * p.y + m22 * p.z);
    // The fourth row gives the perspective divisor: with a sum of 2, an x of 6 becomes 3. A sum of
    // 0 gives infinite or NaN components.
    const float w = 1.0f / (m33 + (m30 * p.x + m31 * p.y + m32 * p.z));
    return {x * w, y * w, z * w};
}

// Skips the fourth row and the division, so it matches MultiplyPoint when that row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p)
{
    return {m03 + (m00 * p.x + m01 * p.y + m02 * p.z), m13 + (m10 * p.x + m11 * p.y + m12 * p.z),
        m23 + (m20 * p.x + m21 * p.y + m22 * p.z)};
}

// Leaves out the fourth column, so a direction is rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v)
{
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

int32_t Matrix4x4::GetHashCode()
{
    // The differing shifts make the hash depend on the order of the columns.
    return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2)
        ^ (GetColumn(3).GetHashCode() >> 1);
}

bool Matrix4x4::Equals(managed::Object* other)
{
    Matrix4x4 value;
    if (!UnboxExactly(other, value))
        return false;
    for (int32_t column = 0; column < 4; ++column)
    {
        const Vector4 mine = GetColumn(column);
        const Vector4 theirs = value.GetColumn(column);
        if (!(FloatEquals(mine.x, theirs.x) && FloatEquals(mine.y, theirs.y) && FloatEquals(mine.z, theirs.z)
                && FloatEquals(mine.w, theirs.w)))
            return false;
    }
    return true;
}

managed::String* Matrix4x4::ToString()
{
    // Prints row by row although storage runs by column, so the arguments are named in row order.
    // The text ends with a line break.
    return ScriptText::Format("[{0:F4} {1:F4} {2:F4} {3:F4}]\n[{4:F4} {5:F4} {6:F4} {7:F4}]\n"
                              "[{8:F4} {9:F4} {10:F4} {11:F4}]\n[{12:F4} {13:F4} {14:F4} {15:F4}]\n",
        BoxArguments(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33));
}

// Element (r, c) is the row of lhs against the column of rhs, summed left to right.
Matrix4x4 Matrix4x4::Multiply(Matrix4x4 lhs, Matrix4x4 rhs)
{
    Matrix4x4 result {};
    const float* l = MatrixElements(lhs);
    const float* r = MatrixElements(rhs);
    float* out = &result.m00;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Steps of 4 walk along a row of the left matrix, steps of 1 down a column of the
            // right. Row 1, column 2 pairs l[1], l[5], l[9], l[13] with r[8] to r[11] and writes
            // out[9]. Applied to a point, the product acts as rhs first, then lhs.
            out[row + column * 4] = l[row] * r[column * 4] + l[row + 4] * r[1 + column * 4]
                + l[row + 8] * r[2 + column * 4] + l[row + 12] * r[3 + column * 4];
        }
    }
    return result;
}

RADIR_MANAGED_STRUCT(Matrix4x4, "RadirEngine", "Matrix4x4")
{
    // Listed column by column, in the order the element index counts them.
    RADIR_FIELD(m00);
    RADIR_FIELD(m10);
    RADIR_FIELD(m20);
    RADIR_FIELD(m30);
    RADIR_FIELD(m01);
    RADIR_FIELD(m11);
    RADIR_FIELD(m21);
    RADIR_FIELD(m31);
    RADIR_FIELD(m02);
    RADIR_FIELD(m12);
    RADIR_FIELD(m22);
    RADIR_FIELD(m32);
    RADIR_FIELD(m03);
    RADIR_FIELD(m13);
    RADIR_FIELD(m23);
    RADIR_FIELD(m33);
    RADIR_METHOD(GetElement);
    RADIR_METHOD(GetElementAt);
    RADIR_METHOD(GetColumn);
    RADIR_METHOD(MultiplyPoint);
    RADIR_METHOD(MultiplyPoint3x4);
    RADIR_METHOD(MultiplyVector);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(ToString);
    RADIR_METHOD(Zero);
    RADIR_METHOD(Multiply);
}
} // namespace RadirEngine
