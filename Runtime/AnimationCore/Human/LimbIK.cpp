/*
 * Fits a three-joint limb to a target by lengthening it, by bending and aiming it, or by turning
 * its bend plane towards a hint. The solvers measure joints in the global pose and leave their
 * result in the local one. Global entries are refreshed only as far as a solver needs them, so a
 * caller that reads limb positions afterwards has to recompute the chain first.
 */
#include "Runtime/AnimationCore/Human/LimbIK.h"

#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"

#include <algorithm>
#include <bit>
#include <cmath>

using namespace animrt::math;

namespace
{
// Adds the float's exponent to a cubic in its mantissa: 8 gives 3 + 0. Zero gives -127, not minus
// infinity, and the sign bit is ignored.
float FastLog2(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const float exponent = float(int32_t((bits >> 23) & 0xFF) - 127);
    const float f = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u) - 1.0f;
    return exponent + f * 1.4379071f + f * f * (0.1943811f * f - 0.6283820f);
}

float FastExp2(float y)
{
    const float whole = std::floor(y);
    const float f = y - whole;
    // Reaches exactly 2 at f = 1, so the curve has no step between whole powers.
    const float fraction = 1.0f + 0.6822701f * f + 0.3177299f * f * f;
    return fraction * std::bit_cast<float>(uint32_t(int32_t(whole) + 127) << 23);
}

float ArcCos(float x)
{
    return 1.5707964f - FastArcSine(x);
}

// Interior angle opposite side c of a triangle with sides a, b.
float OppositeAngle(float a, float b, float c)
{
    // Law of cosines. The clamp handles sides that cannot meet: a = b = 1 and c = 3 give -3.5,
    // taken as -1, a straight joint.
    return ArcCos(std::clamp((a * a + b * b - c * c) / (a * b) / 2.0f, -1.0f, 1.0f));
}

float4 InHemisphere(const float4& reference, const float4& q)
{
    // q and -q are the same rotation; the matching sign makes a linear blend take the short way.
    return HemisphereSign(reference, q) * q;
}
} // namespace

float FastFourthPower(float x)
{
    // The floor makes 0 come out as exactly 0, since an exponent of -127 gives all-zero float
    // bits.
    return FastExp2(std::max(4.0f * FastLog2(x), -127.0f));
}

void StretchLimb(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float4& target, const float4& stretch,
    SkeletonPose& localPose, const SkeletonPose& globalPose)
{
    const xform* global = globalPose.m_X.Get();
    const float d = vecLength(target - global[top].t);
    const float a = vecLength(global[middle].t - global[top].t);
    const float b = vecLength(global[end].t - global[middle].t);
    const float ratio = d / (a + b);
    const float g = stretch.x;
    // Written so that a limb of no length (ratio not a number) is left alone too.
    if (!(ratio > 1.0f - g))
        return;
    // Eases in with the square of k. For g = 0.1, ratio 0.9 gives factor 1, ratio 1.0 gives 1.025
    // and ratio 1.1 or more gives 1.1.
    const float k = std::clamp((ratio - (1.0f - g)) / (2.0f * g), 0.0f, 1.0f);
    const float factor = 1.0f + g * k * k;
    xform* local = localPose.m_X.Get();
    local[middle].t = factor * local[middle].t;
    local[end].t = factor * local[end].t;
}

void SolveTwoBoneLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const xform& goal,
    SkeletonPose& localPose, SkeletonPose& globalPose, float weight)
{
    xform* local = localPose.m_X.Get();
    xform* global = globalPose.m_X.Get();
    const float4 topBefore = local[top].q;
    const float4 middleBefore = local[middle].q;

    // A straight limb has no bend plane: the middle joint starts a little bent, without twist.
    const float4 dof = BoneRotationToDoF(skeleton, localPose, middle);
    BoneDoFToRotation(skeleton, localPose, mul(dof, float4(1, 0, 0.9f, 0)), middle);
    ComputeGlobalChain(skeleton, localPose, globalPose, end, middle);

    const float4 p0 = global[top].t, p1 = global[middle].t, p2 = global[end].t;
    const float a = vecLength(p1 - p0), b = vecLength(p2 - p1), c = vecLength(p2 - p0), g = vecLength(goal.t - p0);
    // Extra bend needed to bring the end to the goal's distance: with a = b = 1, a right angle and
    // a goal 1 away, 90 - 60 = 30 degrees.
    const float delta = OppositeAngle(a, b, c) - OppositeAngle(a, b, g);
    const float4 axis = vecNormalize(vecCross(p1 - p0, p2 - p1));
    const float s = fastSin(0.5f * delta);
    const float4 bend(axis.x * s, axis.y * s, axis.z * s, fastCos(0.5f * delta));
    global[middle].q = quatNormalize(quatMul(bend, global[middle].q));
    ComputeLocalChain(skeleton, globalPose, localPose, middle, middle);
    const float4 middleAfter = InHemisphere(middleBefore, local[middle].q);
    // Weight 0 restores the joint as it was before the small starting bend.
    local[middle].q = quatNormalize(middleBefore + weight * (middleAfter - middleBefore));
    // The aim below needs the end's position after blending, not the fully solved one.
    ComputeGlobalChain(skeleton, localPose, globalPose, end, middle);

    const float4 aim = quatNormalize(ShortestArc(global[end].t - p0, goal.t - p0));
    global[top].q = quatNormalize(quatMul(aim, global[top].q));
    ComputeLocalChain(skeleton, globalPose, localPose, top, top);
    const float4 topAfter = local[top].q;
    // Weight 0.5 leaves 0.5^4 = 0.0625 of the old rotation, so the top joint follows the goal well
    // ahead of the middle one.
    local[top].q
        = quatNormalize(topAfter + FastFourthPower(1.0f - weight) * (InHemisphere(topAfter, topBefore) - topAfter));
}

void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& hint,
    SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float epsilon)
{
    xform* global = globalPose.m_X.Get();
    const float4 p0 = global[top].t, p1 = global[middle].t, p2 = global[end].t;
    const float reach = vecLength(p2 - p0);
    // No reach means no axis to turn about; the negated test also stops on a value that is not a
    // number.
    if (!(reach > 0.0f))
        return;
    const float4 axis = (1.0f / reach) * (p2 - p0);
    const float4 bend = (p1 - p0) - dot(p1 - p0, axis) * axis;
    const float bendLength = vecLength(bend);
    if (!(bendLength > 0.0f))
        return;
    const float4 wanted = (hint - p0) - dot(hint - p0, axis) * axis;
    if (!(vecLength(wanted) > 0.0f))
        return;
    const float e = (vecLength(p1 - p0) + vecLength(p2 - p1)) * epsilon;
    if (!(bendLength > e))
        return;
    // For e = 0.02, a bend of 0.03 gives 1 - 0.01 / 0.02 = 0.5.
    const float fade = bendLength > 2.0f * e ? 1.0f : 1.0f - (2.0f * e - bendLength) / (2.0f * e - e);
    const float4 arc = ShortestArc(bend, wanted);
    const float share = fade * weight;
    // Scaling x, y and z but not w shrinks the turn about the same axis; share 0 gives none.
    global[top].q = quatNormalize(quatMul(float4(share * arc.x, share * arc.y, share * arc.z, arc.w), global[top].q));
    ComputeLocalChain(skeleton, globalPose, localPose, top, top);
}
