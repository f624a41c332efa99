/*
 * Provides a four-float value type with per-component arithmetic, in which w is treated like the
 * other three: it is added, scaled and included in Dot. Code that wants a purely three-dimensional
 * result has to use Vector3f or set w to zero.
 */
#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

struct Vector4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW)
        : x(inX)
        , y(inY)
        , z(inZ)
        , w(inW)
    {
    }
    constexpr Vector4f(const Vector3f& v, float inW)
        : x(v.x)
        , y(v.y)
        , z(v.z)
        , w(inW)
    {
    }

    /* i runs from 0 to 3, and the members must stay adjacent and in this order. */
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    bool operator==(const Vector4f& v) const = default;
};
static_assert(sizeof(Vector4f) == 16);

inline Vector4f operator+(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Vector4f operator-(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Vector4f operator*(const Vector4f& v, float s)
{
    return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s);
}
inline float Dot(const Vector4f& a, const Vector4f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
