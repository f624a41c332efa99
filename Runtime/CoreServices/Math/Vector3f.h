/*
 * Provides a three-float value type with per-component operators and the free functions built on
 * them. Dot feeds SqrMagnitude and Magnitude, and Magnitude feeds both normalising functions, so a
 * change to Dot reaches them all. The layout is fixed at three packed floats, which indexing and
 * GetPtr rely on. Values go in and out by copy, apart from the compound operators, which modify
 * their left side.
 */
#pragma once

#include <cmath>

struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ)
        : x(inX)
        , y(inY)
        , z(inZ)
    {
    }
    // Reads three consecutive floats, so v must point to at least that many; explicit keeps a bare
    // pointer from converting silently.
    explicit Vector3f(const float* v)
        : x(v[0])
        , y(v[1])
        , z(v[2])
    {
    }

    // i must be 0, 1 or 2, counted from x through the adjacent members.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    Vector3f& operator+=(const Vector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Exact per component: 0 equals -0, and a vector holding a NaN does not even equal itself.
    bool operator==(const Vector3f& v) const = default;

    // Only declared here, because the struct is still incomplete inside its own body; the
    // constexpr definitions follow it.
    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};
static_assert(sizeof(Vector3f) == 12);

inline constexpr Vector3f Vector3f::zero {0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one {1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::xAxis {1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::yAxis {0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::zAxis {0.0f, 0.0f, 1.0f};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3f operator-(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3f operator-(const Vector3f& v)
{
    return Vector3f(-v.x, -v.y, -v.z);
}
inline Vector3f operator*(const Vector3f& v, float s)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
inline Vector3f operator*(float s, const Vector3f& v)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
inline Vector3f operator/(const Vector3f& v, float s)
{
    return Vector3f(v.x / s, v.y / s, v.z / s);
}

inline float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: Cross(xAxis, yAxis) is zAxis, and swapping the arguments flips the sign. Parallel
// inputs give zero.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector3f& v)
{
    return std::sqrt(Dot(v, v));
}
// Callers guarantee a non-zero vector; NormalizeSafe handles the rest.
inline Vector3f Normalize(const Vector3f& v)
{
    return v / Magnitude(v);
}
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    const float length = Magnitude(v);
    // A length of 0.00001 or less takes the fallback, and so does a NaN length, since the
    // comparison is then false. (0, 0, 2) gives (0, 0, 1), while (0.000001, 0, 0) gives the
    // fallback.
    return length > 0.00001f ? v / length : fallback;
}
inline Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
inline Vector3f Abs(const Vector3f& v)
{
    return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}
// Plain comparisons compile to single min/max instructions, unlike fmin and fmax. A NaN in b is
// ignored, so an accumulator passed as a is never poisoned by one bad point.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z);
}
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t)
{
    // t is not clamped: from 2 to 6, t = 1.5 gives 8. At t = 1 rounding can leave the result
    // slightly off b.
    return a + (b - a) * t;
}
inline bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float tolerance = 0.00001f)
{
    // Compares squared distance, which saves the square root. The limit applies to the vector as a
    // whole: differences of 0.000008 in both x and y sum to 1.28e-10 and fail the default 1e-10.
    // The test is inclusive, so a tolerance of 0 still accepts equal finite vectors.
    return SqrMagnitude(b - a) <= tolerance * tolerance;
}
