/*
 * Converts a humanoid bone's local rotation to and from three lane values. Writing a pose, the
 * lanes become angles through the bone's limits, then tangents of half angles, then a quaternion
 * placed between the pre- and post-rotation of the limit frame. Reading a pose strips those two
 * rotations and works back to angles and lanes. Each conversion first looks up the node's frame
 * and has its own path for a node without one. Nothing is kept between calls; the rotation being
 * written is the only thing changed.
 */
#include "Runtime/AnimationCore/Human/BoneAxes.h"

#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"

#include <algorithm>
#include <cmath>

using namespace animrt::math;

namespace
{
constexpr float kPi = 3.14159265f;
// A hair under a quarter turn, so that the tangent of a half angle stays finite.
constexpr float kHalfAngleLimit = 1.5707954f;

// A lane is a fraction of the limit on its own side: with a minimum of -0.8, -0.5 gives -0.4. A
// limit of the wrong sign passes the value through as radians, and a zero limit locks that side at
// 0.
float LimitToAngle(float d, float minimum, float maximum)
{
    if (d < 0.0f)
        return minimum < 0.0f ? -d * minimum : minimum > 0.0f ? d : 0.0f;
    return maximum > 0.0f ? d * maximum : maximum < 0.0f ? d : 0.0f;
}

// Undoes LimitToAngle branch by branch: -0.4 against a minimum of -0.8 gives -0.5. A zero limit
// returns 0 instead of dividing by it.
float AngleToLimit(float a, float minimum, float maximum)
{
    if (a < 0.0f)
        return minimum < 0.0f ? -a / minimum : minimum > 0.0f ? a : 0.0f;
    return maximum > 0.0f ? a / maximum : maximum < 0.0f ? a : 0.0f;
}

float4 LanesToAngles(const float4& d, const BoneAxes& axes)
{
    return {LimitToAngle(d.x, axes.m_Minimum.x, axes.m_Maximum.x),
        LimitToAngle(d.y, axes.m_Minimum.y, axes.m_Maximum.y), LimitToAngle(d.z, axes.m_Minimum.z, axes.m_Maximum.z),
        0.0f};
}

float4 AnglesToLanes(const float4& a, const BoneAxes& axes)
{
    return {AngleToLimit(a.x, axes.m_Minimum.x, axes.m_Maximum.x),
        AngleToLimit(a.y, axes.m_Minimum.y, axes.m_Maximum.y), AngleToLimit(a.z, axes.m_Minimum.z, axes.m_Maximum.z),
        0.0f};
}

float ApplySign(float value, float sign)
{
    return std::signbit(sign) ? -value : value;
}

// tan(a / 2) with a wrapped into a half turn either way and the half angle kept below a quarter turn.
float HalfAngleTangent(float a)
{
    // Wraps the magnitude and restores the sign afterwards: 4 becomes 7.14, less one full turn and
    // less pi, so -2.28, the same direction as 4 radians.
    const float shifted = std::fabs(a) + kPi;
    float wrapped = shifted - std::trunc(shifted / (2.0f * kPi)) * (2.0f * kPi) - kPi;
    if (a < 0.0f)
        wrapped = -wrapped;
    const float half = std::clamp(wrapped * 0.5f, -kHalfAngleLimit, kHalfAngleLimit);
    return fastSin(half) / fastCos(half);
}

// Keeps a half turn, whose w is 0, from dividing by zero; the quotient becomes very large instead.
float NonZero(float w)
{
    return w != 0.0f ? w : 1e-6f;
}
} // namespace

const BoneAxes* GetBoneAxes(const Skeleton& skeleton, int32_t node)
{
    // The node number itself is not checked and must be valid. The returned pointer refers to the
    // skeleton's own array.
    const int32_t index = skeleton.m_Node.Get()[node].m_AxesIndex;
    return index >= 0 && uint32_t(index) < skeleton.m_AxesCount ? skeleton.m_AxesArray.Get() + index : nullptr;
}

float FastArcTangent2(float y, float x)
{
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // The ratio stays within 0 to 1, where the cubic fits. The floor under the divisor makes (0,
    // 0) give 0 instead of NaN.
    const float m = std::min(ax, ay) / std::max(std::max(ax, ay), 1.1754944e-38f);
    float p = m * (0.9705628f - 0.1895142f * m * m);
    // Past 45 degrees the ratio was inverted, so the angle is taken from the quarter turn: y = 1,
    // x = 0 gives m = 0 and then pi / 2.
    if (ay > ax)
        p = 1.5707964f - p;
    if (x < 0.0f)
        p = kPi - p;
    return std::copysign(p, y);
}

float FastArcSine(float s)
{
    // The input must lie within -1 to 1; beyond that the square root is of a negative number and
    // the result is NaN.
    const float a = std::fabs(s);
    return std::copysign(1.57046f - std::sqrt(1.0f - a) * (1.57046f - 0.202755f * a + 0.0472596f * a * a), s);
}

void BoneDoFToRotation(const Skeleton& skeleton, SkeletonPose& pose, const float4& dof, int32_t node)
{
    float4& q = pose.m_X.Get()[node].q;
    const BoneAxes* axes = GetBoneAxes(skeleton, node);
    if (axes == nullptr)
    {
        // Without a frame the lanes are the vector part of a quaternion whose w is 1, which is
        // what BoneRotationToDoF returns for such a node.
        q = quatNormalize(float4(dof.x, dof.y, dof.z, 1));
        return;
    }
    float4 t;
    if (axes->m_Kind == 3)
    {
        // Kind 3 reads the lanes as radians directly and multiplies the three half-angle turns out
        // into one quaternion.
        const float sx = fastSin(0.5f * dof.x), cx = fastCos(0.5f * dof.x);
        const float sy = fastSin(0.5f * dof.y), cy = fastCos(0.5f * dof.y);
        const float sz = fastSin(0.5f * dof.z), cz = fastCos(0.5f * dof.z);
        t = float4(sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz);
    }
    else
    {
        const float4 a = LanesToAngles(dof, *axes);
        const float tx = ApplySign(HalfAngleTangent(a.x), axes->m_Sign.x);
        const float ty = ApplySign(HalfAngleTangent(a.y), axes->m_Sign.y);
        const float tz = ApplySign(HalfAngleTangent(a.z), axes->m_Sign.z);
        // Kind 1 is the swing (0, ty, tz, 1) times the twist (tx, 0, 0, 1), kind 2 the same two in
        // the other order; the cross terms change sign with the order. Other kinds add the
        // tangents without cross terms.
        if (axes->m_Kind == 1)
            t = float4(tx, ty + tx * tz, tz - tx * ty, 1);
        else if (axes->m_Kind == 2)
            t = float4(tx, ty - tx * tz, tz + tx * ty, 1);
        else
            t = float4(tx, ty, tz, 1);
        t = quatNormalize(t);
    }
    q = quatNormalize(quatMul(quatMul(axes->m_PreRotation, t), quatConj(axes->m_PostRotation)));
}

float4 BoneRotationToDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    const float4& q = pose.m_X.Get()[node].q;
    const BoneAxes* axes = GetBoneAxes(skeleton, node);
    if (axes == nullptr)
    {
        const float w = NonZero(q.w);
        return {q.x / w, q.y / w, q.z / w, 0.0f};
    }
    const float4 t = quatNormalize(quatMul(quatMul(quatConj(axes->m_PreRotation), q), axes->m_PostRotation));
    if (axes->m_Kind == 3)
    {
        const float s = 2.0f * (t.x * t.z - t.w * t.y);
        float4 angles;
        // Away from the poles all three angles can be told apart. The bound also keeps the arc
        // sine's input below 1.
        if (s * s < 0.999996f)
        {
            angles.x = FastArcTangent2(2.0f * (t.w * t.x + t.y * t.z), t.w * t.w - t.x * t.x - t.y * t.y + t.z * t.z);
            angles.y = -FastArcSine(s);
            angles.z = FastArcTangent2(2.0f * (t.w * t.z + t.x * t.y), t.w * t.w + t.x * t.x - t.y * t.y - t.z * t.z);
        }
        else
        {
            // Gimbal lock: the whole remaining turn goes into x.
            const float k = 4.0f * (t.y * t.y + t.z * t.z);
            angles.y = -FastArcSine(std::clamp(s, -1.0f, 1.0f));
            angles.x = FastArcTangent2(2.0f * t.w * t.x * k, (t.w * t.w - t.x * t.x) * k);
        }
        return AnglesToLanes(angles, *axes);
    }
    const float w = NonZero(t.w);
    const float4 v(t.x / w, t.y / w, t.z / w, 0);
    float4 tangent = v;
    // Solves the products of BoneDoFToRotation for the swing. With kind 1, tangents (1, 0.5, 0)
    // had become (1, 0.5, -0.5); here y is (0.5 + 0.5) / 2 = 0.5 and z is (-0.5 + 0.5) / 2 = 0.
    const float denominator = 1.0f + v.x * v.x;
    if (axes->m_Kind == 1)
        tangent = float4(v.x, (v.y - v.z * v.x) / denominator, (v.z + v.y * v.x) / denominator, 0);
    else if (axes->m_Kind == 2)
        tangent = float4(v.x, (v.y + v.z * v.x) / denominator, (v.z - v.y * v.x) / denominator, 0);
    const float4 angles(2.0f * std::atan(ApplySign(tangent.x, axes->m_Sign.x)),
        2.0f * std::atan(ApplySign(tangent.y, axes->m_Sign.y)), 2.0f * std::atan(ApplySign(tangent.z, axes->m_Sign.z)),
        0);
    return AnglesToLanes(angles, *axes);
}

void AlignBoneSwing(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const BoneAxes* axes = GetBoneAxes(skeleton, node);
    if (axes == nullptr)
        return;
    // The bone axis is the x axis after the post-rotation. The arc from the current axis to the
    // reference's is applied on the left, in the parent's space.
    const float4 a = QuatXAxis(quatNormalize(quatMul(reference, axes->m_PostRotation)));
    const float4 b = QuatXAxis(quatNormalize(quatMul(rotation, axes->m_PostRotation)));
    rotation = quatNormalize(quatMul(ShortestArc(b, a), rotation));
}
