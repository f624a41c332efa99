#pragma once

#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/DeviceKernels/MatrixKernels.h"

#include <cstddef>

class Matrix3x3f;
struct Quaternionf;

// Column-major: element (row r, column c) at index r + 4c; vectors are columns multiplied on the
// right, so the translation is elements 12, 13 and 14.
class Matrix4x4f
{
public:
    float m_Data[16] = {};

    Matrix4x4f() = default;
    explicit Matrix4x4f(const float data[16]);
    // The 3x3 part with the last row and column of the identity.
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    float Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data + 0); }
    Vector3f GetAxisY() const { return Vector3f(m_Data + 4); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data + 8); }
    Vector3f GetPosition() const { return Vector3f(m_Data + 12); }
    Vector4f GetColumn(int column) const
    {
        const float* c = m_Data + column * 4;
        return Vector4f(c[0], c[1], c[2], c[3]);
    }
    Vector4f GetRow(int row) const { return Vector4f(Get(row, 0), Get(row, 1), Get(row, 2), Get(row, 3)); }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetScale(const Vector3f& scale);
    // Columns 0, 1, 2 multiplied by scale.x, scale.y, scale.z.
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    // this = this x translation(t).
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& SetRowsFromAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetColumnsFromAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPositionAndAxes(const Vector3f& position, const Vector3f& a, const Vector3f& b, const Vector3f& c);

    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR(position, rotation).
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    // OpenGL-style clip space: the camera looks down -z and w' = -z.
    Matrix4x4f& SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveFromCotangent(float cotangent, float zNear, float zFar);
    // Note the argument order: top before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4f& operator*=(const Matrix4x4f& m);
    Matrix4x4f& Transpose();
    // Every product formed in double precision.
    float GetDeterminant() const;

    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
            m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
            m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
            m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z, m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    Vector4f MultiplyVector4(const Vector4f& v) const
    {
        Vector4f r;
        for (int row = 0; row < 4; ++row)
            r[row] = Get(row, 0) * v.x + Get(row, 1) * v.y + Get(row, 2) * v.z + Get(row, 3) * v.w;
        return r;
    }

    static const Matrix4x4f identity;
};
static_assert(sizeof(Matrix4x4f) == 64);

// out = a x b through the vector kernel; out may be a or b.
inline void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    MultiplyMatrices4x4(a.m_Data, b.m_Data, out.m_Data);
}

// out = a x b for affine matrices: only rows 0-2 are used and row 3 becomes (0, 0, 0, 1).
inline void MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    const float4 a0 = Load4(a.m_Data + 0);
    const float4 a1 = Load4(a.m_Data + 4);
    const float4 a2 = Load4(a.m_Data + 8);
    const float4 a3 = Load4(a.m_Data + 12);
    const float* bd = b.m_Data;
    // Lane 3 carries a's last row, which is not used: it is overwritten below.
    Store4(out.m_Data + 0, a0 * bd[0] + a1 * bd[1] + a2 * bd[2]);
    Store4(out.m_Data + 4, a0 * bd[4] + a1 * bd[5] + a2 * bd[6]);
    Store4(out.m_Data + 8, a0 * bd[8] + a1 * bd[9] + a2 * bd[10]);
    Store4(out.m_Data + 12, (a0 * bd[12] + a1 * bd[13]) + (a2 * bd[14] + a3));
    out.m_Data[3] = out.m_Data[7] = out.m_Data[11] = 0.0f;
    out.m_Data[15] = 1.0f;
}

// False, with out all zeros, when m is singular.
bool InvertMatrixGeneral(const Matrix4x4f& m, Matrix4x4f& out);
// For matrices whose last row is (0, 0, 0, 1). False, with out all zeros, when singular.
bool InvertMatrixAffine(const Matrix4x4f& m, Matrix4x4f& out);
// Determinant computed in double precision, returned as float.
float Determinant4x4(const Matrix4x4f& m);

bool CompareApproximatelyMatrix(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 0.00001f);

enum MatrixScaleClass
{
    kMatrixNoScale = 0,
    kMatrixUniformScale = 1,
    kMatrixNonUniformScale = 2,
};
int ClassifyMatrixScale(const Matrix4x4f& m, float tolerance);

// Strides are in bytes.
void TransformVectorArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformDirectionArray(
    const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, int count);
void TransformPointArray(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, int count);

// v / |v| without overflow or underflow for any finite v; a zero vector gives (0, 1, 0) with a
// reciprocal length of 0.
Vector3f NormalizeRobust(const Vector3f& v, float& outReciprocalLength);
