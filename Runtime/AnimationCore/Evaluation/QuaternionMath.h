#pragma once

#include "Runtime/AnimationCore/MuscleClip/float4.h"

#include <cmath>

// The float4 arithmetic of the evaluation core. Quaternions are (x, y, z, w), w the real part.
namespace animrt::math
{
inline float4 operator+(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline float4 operator-(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline float4 operator*(float s, const float4& a)
{
    return {s * a.x, s * a.y, s * a.z, s * a.w};
}

inline float dot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// -1 when the sign bit of dot(a, b) is set (also for -0), else 1: the factor that brings b into
// a's hemisphere.
inline float HemisphereSign(const float4& a, const float4& b)
{
    return std::signbit(dot(a, b)) ? -1.0f : 1.0f;
}

// Hamilton product a ⊗ b.
inline float4 quatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline float4 quatConj(const float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// q scaled towards identity by t, before it is normalised.
inline float4 quatPartial(const float4& q, float t)
{
    return {t * q.x, t * q.y, t * q.z, q.w};
}

// 1 / sqrt(x): an estimate refined by two Newton steps. The estimate is the correctly rounded
// quotient, not the processor's reciprocal-square-root instruction: that instruction's bits differ
// between processor makers, and poses must come out the same on every machine.
inline float rsqrt(float x)
{
    float y = 1.0f / std::sqrt(x);
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}

// A quaternion of length 0 has no direction: it becomes the identity, so that bad data cannot
// put non-finite numbers into poses.
inline float4 quatNormalize(const float4& q)
{
    const float lengthSquared = dot(q, q);
    if (lengthSquared == 0.0f)
        return float4(0, 0, 0, 1);
    return rsqrt(lengthSquared) * q;
}

// The engine's fast sine and cosine: a fifth-order polynomial over a quarter turn, by turns.
inline float fastTurnPolynomial(float r)
{
    const float r2 = r * r;
    return r * (6.2831855f + r2 * (-41.283184f + r2 * 76.03546f));
}
inline float fastCos(float angle)
{
    const float u = angle * 0.15915494f;
    return fastTurnPolynomial(0.25f - std::fabs(u - std::nearbyint(u)));
}
inline float fastSin(float angle)
{
    const float u = angle * 0.15915494f - 0.25f;
    return fastTurnPolynomial(0.25f - std::fabs(u - std::nearbyint(u)));
}

// Component-wise product.
inline float4 mul(const float4& a, const float4& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

// v (x, y, z) rotated by the unit quaternion q; w of the result is 0.
inline float4 quatRotate(const float4& q, const float4& v)
{
    // v + 2w (u × v) + 2 u × (u × v), u the vector part of q.
    const float cx = q.y * v.z - q.z * v.y;
    const float cy = q.z * v.x - q.x * v.z;
    const float cz = q.x * v.y - q.y * v.x;
    const float dx = q.y * cz - q.z * cy;
    const float dy = q.z * cx - q.x * cz;
    const float dz = q.x * cy - q.y * cx;
    return {v.x + 2.0f * (q.w * cx + dx), v.y + 2.0f * (q.w * cy + dy), v.z + 2.0f * (q.w * cz + dz), 0.0f};
}
} // namespace animrt::math
