#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Settings.h"

#include <cmath>

// Value types of the 2D solver. The 2D cross product of two vectors is the scalar
// a.x b.y - a.y b.x; of a scalar w and a vector r it is (-w r.y, w r.x).

inline bool b2IsValid(float x)
{
    return std::isfinite(x);
}

inline float b2InvSqrt(float x)
{
    return 1.0f / std::sqrt(x);
}

struct b2Vec2
{
    float x, y;

    b2Vec2() = default;
    constexpr b2Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    void SetZero() { x = 0.0f; y = 0.0f; }
    void Set(float xIn, float yIn) { x = xIn; y = yIn; }

    b2Vec2 operator-() const { return b2Vec2(-x, -y); }
    float operator()(int i) const { return (&x)[i]; }
    float& operator()(int i) { return (&x)[i]; }

    void operator+=(const b2Vec2& v) { x += v.x; y += v.y; }
    void operator-=(const b2Vec2& v) { x -= v.x; y -= v.y; }
    void operator*=(float a) { x *= a; y *= a; }

    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }

    // Returns the old length; a vector shorter than epsilon stays as it is.
    float Normalize()
    {
        const float length = Length();
        if (length < b2Epsilon)
            return 0.0f;
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        return length;
    }

    bool IsValid() const { return b2IsValid(x) && b2IsValid(y); }

    // The counter-clockwise perpendicular, cross(1, v).
    b2Vec2 Skew() const { return b2Vec2(-y, x); }
};

struct b2Vec3
{
    float x, y, z;

    b2Vec3() = default;
    constexpr b2Vec3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}

    void SetZero() { x = 0.0f; y = 0.0f; z = 0.0f; }
    void Set(float xIn, float yIn, float zIn) { x = xIn; y = yIn; z = zIn; }

    b2Vec3 operator-() const { return b2Vec3(-x, -y, -z); }
    void operator+=(const b2Vec3& v) { x += v.x; y += v.y; z += v.z; }
    void operator-=(const b2Vec3& v) { x -= v.x; y -= v.y; z -= v.z; }
    void operator*=(float s) { x *= s; y *= s; z *= s; }
};

struct b2Mat22
{
    b2Vec2 ex, ey;

    b2Mat22() = default;
    constexpr b2Mat22(const b2Vec2& c1, const b2Vec2& c2) : ex(c1), ey(c2) {}

    void SetZero() { ex.SetZero(); ey.SetZero(); }

    // Inverse, the zero matrix when singular.
    b2Mat22 GetInverse() const
    {
        const float a = ex.x, b = ey.x, c = ex.y, d = ey.y;
        float det = a * d - b * c;
        if (det != 0.0f)
            det = 1.0f / det;
        return b2Mat22(b2Vec2(det * d, -det * c), b2Vec2(-det * b, det * a));
    }

    // Solves A x = b; a singular matrix gives zeros.
    b2Vec2 Solve(const b2Vec2& b) const
    {
        const float a11 = ex.x, a12 = ey.x, a21 = ex.y, a22 = ey.y;
        float det = a11 * a22 - a12 * a21;
        if (det != 0.0f)
            det = 1.0f / det;
        return b2Vec2(det * (a22 * b.x - a12 * b.y), det * (a11 * b.y - a21 * b.x));
    }
};

struct b2Mat33
{
    b2Vec3 ex, ey, ez;

    b2Mat33() = default;
    constexpr b2Mat33(const b2Vec3& c1, const b2Vec3& c2, const b2Vec3& c3) : ex(c1), ey(c2), ez(c3) {}

    void SetZero() { ex.SetZero(); ey.SetZero(); ez.SetZero(); }

    b2Vec3 Solve33(const b2Vec3& b) const;
    // Uses the upper-left 2x2 block only.
    b2Vec2 Solve22(const b2Vec2& b) const;
    void GetInverse22(b2Mat33* out) const;
    void GetSymInverse33(b2Mat33* out) const;
};

// Sine and cosine of one angle.
struct b2Rot
{
    float s, c;

    b2Rot() = default;
    explicit b2Rot(float angle) : s(std::sin(angle)), c(std::cos(angle)) {}

    void Set(float angle) { s = std::sin(angle); c = std::cos(angle); }
    void SetIdentity() { s = 0.0f; c = 1.0f; }
    float GetAngle() const { return std::atan2(s, c); }
    b2Vec2 GetXAxis() const { return b2Vec2(c, s); }
    b2Vec2 GetYAxis() const { return b2Vec2(-s, c); }
};

struct b2Transform
{
    b2Vec2 p;
    b2Rot q;

    b2Transform() = default;
    b2Transform(const b2Vec2& position, const b2Rot& rotation) : p(position), q(rotation) {}

    void SetIdentity() { p.SetZero(); q.SetIdentity(); }
    void Set(const b2Vec2& position, float angle) { p = position; q.Set(angle); }
};

// The motion of a body over one step: the centre moves from c0 to c and the angle from a0 to a;
// alpha0 is the fraction of the step that c0 and a0 stand for.
struct b2Sweep
{
    b2Vec2 localCenter;
    b2Vec2 c0, c;
    float a0, a;
    float alpha0;

    // The transform at fraction beta of the way from (c0, a0) to (c, a).
    void GetTransform(b2Transform* transform, float beta) const;
    // Moves the start of the sweep forward to alpha.
    void Advance(float alpha);
    // Shifts both angles by whole turns so that a0 lies in [0, 2 pi).
    void Normalize();
};

inline b2Vec2 operator+(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x + b.x, a.y + b.y); }
inline b2Vec2 operator-(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x - b.x, a.y - b.y); }
inline b2Vec2 operator*(float s, const b2Vec2& a) { return b2Vec2(s * a.x, s * a.y); }
inline bool operator==(const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const b2Vec2& a, const b2Vec2& b) { return a.x != b.x || a.y != b.y; }

inline b2Vec3 operator+(const b2Vec3& a, const b2Vec3& b) { return b2Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline b2Vec3 operator-(const b2Vec3& a, const b2Vec3& b) { return b2Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline b2Vec3 operator*(float s, const b2Vec3& a) { return b2Vec3(s * a.x, s * a.y, s * a.z); }

inline float b2Dot(const b2Vec2& a, const b2Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float b2Cross(const b2Vec2& a, const b2Vec2& b) { return a.x * b.y - a.y * b.x; }
inline b2Vec2 b2Cross(const b2Vec2& a, float s) { return b2Vec2(s * a.y, -s * a.x); }
inline b2Vec2 b2Cross(float s, const b2Vec2& a) { return b2Vec2(-s * a.y, s * a.x); }

inline float b2Dot(const b2Vec3& a, const b2Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline b2Vec3 b2Cross(const b2Vec3& a, const b2Vec3& b)
{
    return b2Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline b2Vec2 b2Mul(const b2Mat22& A, const b2Vec2& v) { return b2Vec2(A.ex.x * v.x + A.ey.x * v.y, A.ex.y * v.x + A.ey.y * v.y); }
inline b2Vec2 b2MulT(const b2Mat22& A, const b2Vec2& v) { return b2Vec2(b2Dot(v, A.ex), b2Dot(v, A.ey)); }
inline b2Vec3 b2Mul(const b2Mat33& A, const b2Vec3& v) { return v.x * A.ex + v.y * A.ey + v.z * A.ez; }
inline b2Vec2 b2Mul22(const b2Mat33& A, const b2Vec2& v) { return b2Vec2(A.ex.x * v.x + A.ey.x * v.y, A.ex.y * v.x + A.ey.y * v.y); }

inline float b2Distance(const b2Vec2& a, const b2Vec2& b) { return (a - b).Length(); }
inline float b2DistanceSquared(const b2Vec2& a, const b2Vec2& b) { return (a - b).LengthSquared(); }

// Rotation of a vector, and by the inverse rotation.
inline b2Vec2 b2Mul(const b2Rot& q, const b2Vec2& v) { return b2Vec2(q.c * v.x - q.s * v.y, q.s * v.x + q.c * v.y); }
inline b2Vec2 b2MulT(const b2Rot& q, const b2Vec2& v) { return b2Vec2(q.c * v.x + q.s * v.y, -q.s * v.x + q.c * v.y); }

// q * r and transpose(q) * r.
inline b2Rot b2Mul(const b2Rot& q, const b2Rot& r)
{
    b2Rot qr;
    qr.s = q.s * r.c + q.c * r.s;
    qr.c = q.c * r.c - q.s * r.s;
    return qr;
}
inline b2Rot b2MulT(const b2Rot& q, const b2Rot& r)
{
    b2Rot qr;
    qr.s = q.c * r.s - q.s * r.c;
    qr.c = q.c * r.c + q.s * r.s;
    return qr;
}

inline b2Vec2 b2Mul(const b2Transform& T, const b2Vec2& v)
{
    return b2Vec2((T.q.c * v.x - T.q.s * v.y) + T.p.x, (T.q.s * v.x + T.q.c * v.y) + T.p.y);
}
inline b2Vec2 b2MulT(const b2Transform& T, const b2Vec2& v)
{
    const float px = v.x - T.p.x;
    const float py = v.y - T.p.y;
    return b2Vec2(T.q.c * px + T.q.s * py, -T.q.s * px + T.q.c * py);
}

// A^-1 B: the frame of B seen from A.
inline b2Transform b2MulT(const b2Transform& A, const b2Transform& B)
{
    return b2Transform(b2MulT(A.q, B.p - A.p), b2MulT(A.q, B.q));
}
inline b2Transform b2Mul(const b2Transform& A, const b2Transform& B)
{
    return b2Transform(b2Mul(A.q, B.p) + A.p, b2Mul(A.q, B.q));
}

inline b2Vec2 b2Abs(const b2Vec2& a) { return b2Vec2(std::fabs(a.x), std::fabs(a.y)); }
inline b2Vec2 b2Min(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y); }
inline b2Vec2 b2Max(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y); }

template<typename T>
inline T b2Min(T a, T b) { return a < b ? a : b; }
template<typename T>
inline T b2Max(T a, T b) { return a > b ? a : b; }
template<typename T>
inline T b2Clamp(T a, T low, T high) { return b2Max(low, b2Min(a, high)); }
