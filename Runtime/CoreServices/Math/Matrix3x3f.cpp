/*
 * Builds and edits 3x3 rotation and scale matrices in place, with the setters returning the matrix
 * so that calls can be chained. Inversion borrows the 4x4 code: the matrix is embedded in a 4x4,
 * put through the general inverse and cut back to 3x3. A failed inversion reports false and leaves
 * zeros, not the old values.
 */
#include "Runtime/CoreServices/Math/Matrix3x3f.h"

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <utility>

namespace
{
Matrix3x3f MakeIdentity3x3()
{
    Matrix3x3f m;
    m.SetIdentity();
    return m;
}
} // namespace

const Matrix3x3f Matrix3x3f::identity = MakeIdentity3x3();

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& value : m_Data)
        value = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) = a[row];
        Get(row, 1) = b[row];
        Get(row, 2) = c[row];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

// Moller and Hughes, "Efficiently building a matrix to rotate one vector to another".
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float e = Dot(from, to);
    // Nearly equal vectors stop here: the cross product further down would be close to zero, and h
    // divides by its squared length.
    if (e > 0.999999f)
        return SetIdentity();

    if (e < -0.999999f)
    {
        // Opposite vectors: a half turn about any axis perpendicular to from.
        Vector3f side = Cross(from, Vector3f::xAxis);
        // Cross(from, xAxis) has squared length y*y + z*z, so a from lying along x needs the y
        // axis instead, or Normalize would get almost nothing.
        if (from.y * from.y + from.z * from.z < 0.000001f)
            side = Cross(from, Vector3f::yAxis);
        const Vector3f axis = Cross(Normalize(side), from);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                Get(row, column) = 2.0f * axis[row] * axis[column] - (row == column ? 1.0f : 0.0f);
        return *this;
    }

    const Vector3f v = Cross(from, to);
    // Equals 1 / (1 + e) for unit vectors. From x to y: e = 0, v = (0, 0, 1), h = 1, so column 0
    // becomes (0, 1, 0), which is y.
    const float h = (1.0f - e) / Dot(v, v);
    Get(0, 0) = e + h * v.x * v.x;
    Get(0, 1) = h * v.x * v.y - v.z;
    Get(0, 2) = h * v.x * v.z + v.y;
    Get(1, 0) = h * v.x * v.y + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = h * v.y * v.z - v.x;
    Get(2, 0) = h * v.x * v.z - v.y;
    Get(2, 1) = h * v.y * v.z + v.x;
    Get(2, 2) = e + h * v.z * v.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(m_Data[1], m_Data[3]);
    std::swap(m_Data[2], m_Data[6]);
    std::swap(m_Data[5], m_Data[7]);
    return *this;
}

bool Matrix3x3f::Invert()
{
    const Matrix4x4f embedded(*this);
    Matrix4x4f inverse;
    const bool success = InvertMatrixGeneral(embedded, inverse);
    *this = Matrix3x3f(inverse);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool success = Invert();
    Transpose();
    return success;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& m)
{
    // Collected apart because an element of *this is still needed for later columns; it also lets
    // m be *this.
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column)
                = Get(row, 0) * m.Get(0, column) + Get(row, 1) * m.Get(1, column) + Get(row, 2) * m.Get(2, column);
    *this = result;
    return *this;
}
