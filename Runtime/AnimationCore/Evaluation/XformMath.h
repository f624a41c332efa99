#pragma once

#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/MuscleClip/xform.h"

namespace animrt::math
{
// b applied in a's frame: {a.t + rotate(a.q, a.s ∘ b.t), normalize(a.q ⊗ b.q), a.s ∘ b.s}.
inline xform xformMul(const xform& a, const xform& b)
{
    return {a.t + quatRotate(a.q, mul(a.s, b.t)), quatNormalize(quatMul(a.q, b.q)), mul(a.s, b.s)};
}

// The inverse of a unit-scale transform.
inline xform xformInverse(const xform& x)
{
    const float4 inverse = quatConj(x.q);
    return {quatRotate(inverse, -1.0f * x.t), inverse, float4(1, 1, 1, 1)};
}
} // namespace animrt::math
