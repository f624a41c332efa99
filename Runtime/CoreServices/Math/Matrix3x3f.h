#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

class Matrix4x4f;

// Column-major: element (row r, column c) at index r + 3c.
class Matrix3x3f
{
public:
    float m_Data[9] = {};

    Matrix3x3f() = default;
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    float Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int column) const { return Vector3f(m_Data + column * 3); }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& Transpose();
    // False when singular; the matrix is then all zeros.
    bool Invert();
    bool InvertTranspose();

    Matrix3x3f& operator*=(const Matrix3x3f& m);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
            m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z, m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    static const Matrix3x3f identity;
};
static_assert(sizeof(Matrix3x3f) == 36);
