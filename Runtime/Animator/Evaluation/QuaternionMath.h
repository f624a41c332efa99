#pragma once

#include "Runtime/AnimationClips/MuscleClip/float4.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

// 1 / sqrt(x): the hardware estimate refined by two Newton steps.
inline float rsqrt(float x)
{
#if defined(__SSE__)
    float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#else
    float y = 1.0f / std::sqrt(x);
#endif
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}

// A quaternion of length 0 stays 0 (mixed sums are kept away from it by the hemisphere flips).
inline float4 quatNormalize(const float4& q)
{
    const float lengthSquared = dot(q, q);
    if (lengthSquared == 0.0f)
        return q;
    return rsqrt(lengthSquared) * q;
}
} // namespace animrt::math
