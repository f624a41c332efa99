#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cmath>

class Matrix3x3f;
class Matrix4x4f;

// Hamilton products; q rotates v as q v q*.
struct Quaternionf
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW)
        : x(inX)
        , y(inY)
        , z(inZ)
        , w(inW)
    {
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Quaternionf& q) const = default;

    static const Quaternionf identity;
};
static_assert(sizeof(Quaternionf) == 16);

inline constexpr Quaternionf Quaternionf::identity {0.0f, 0.0f, 0.0f, 1.0f};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator-(const Quaternionf& q)
{
    return Quaternionf(-q.x, -q.y, -q.z, -q.w);
}
inline Quaternionf operator*(const Quaternionf& q, float s)
{
    return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s);
}
inline Quaternionf operator*(float s, const Quaternionf& q)
{
    return q * s;
}
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

inline float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Magnitude(const Quaternionf& q)
{
    return std::sqrt(Dot(q, q));
}
inline Quaternionf Normalize(const Quaternionf& q)
{
    return q * (1.0f / Magnitude(q));
}
inline Quaternionf Conjugate(const Quaternionf& q)
{
    return Quaternionf(-q.x, -q.y, -q.z, q.w);
}
inline Quaternionf QuaternionMultiply3(const Quaternionf& a, const Quaternionf& b, const Quaternionf& c)
{
    return a * b * c;
}

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);
Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float radians);

// Which axis rotation applies first, second and third to a vector; the name lists them in that
// order. The transforms and the script API use kOrderZXY.
enum RotationOrder
{
    kOrderXYZ = 0,
    kOrderXZY = 1,
    kOrderYZX = 2,
    kOrderYXZ = 3,
    kOrderZXY = 4,
    kOrderZYX = 5,
    kRotationOrderCount = 6,
    kOrderDefault = kOrderZXY,
};

// Angles in radians.
Quaternionf EulerToQuaternion(const Vector3f& angles, int order = kOrderDefault);
// Angles in radians, each within [-0.0001, 2 pi - 0.0001].
Vector3f QuaternionToEuler(const Quaternionf& q, int order = kOrderDefault);
Matrix3x3f EulerToMatrix(const Vector3f& angles);

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);

// The rotation whose z axis is forward and whose y axis is as close to up as possible. False when
// forward is zero or parallel to up.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
