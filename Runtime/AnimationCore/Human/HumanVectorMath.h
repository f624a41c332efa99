#pragma once

#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"

// Vector helpers of the humanoid path. Dot products and lengths take all four lanes; cross
// products use x, y, z and give w 0.
namespace animrt::math
{
inline float4 vecCross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// (v · v) times its refined reciprocal square root; a zero vector has length 0.
inline float vecLength(const float4& v)
{
    const float squared = dot(v, v);
    return squared > 0.0f ? squared * rsqrt(squared) : 0.0f;
}

// v of unit length; a zero vector stays zero.
inline float4 vecNormalize(const float4& v)
{
    const float squared = dot(v, v);
    return squared > 0.0f ? rsqrt(squared) * v : float4();
}

// The first column of a unit quaternion's matrix.
inline float4 QuatXAxis(const float4& q)
{
    return {
        1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y), 0.0f};
}

// The shortest rotation carrying from onto to, not normalised.
inline float4 ShortestArc(const float4& from, const float4& to)
{
    const float4 axis = vecCross(from, to);
    return {axis.x, axis.y, axis.z, dot(from, to) + std::sqrt(dot(from, from) * dot(to, to))};
}
} // namespace animrt::math
