/*
 * Derives the velocities of one clip step by sampling the motion curves, or the root curves when
 * there are none, at the previous and the current time. EvaluateGenericClipMotion converts both
 * times, gathers start, stop, previous and current transforms, bakes root curves through
 * AdjustRootTransforms and joins the pieces across loop boundaries with ComputeLoopDeltaX. The
 * velocity setters divide that delta by m_DeltaTime, so the field has to be written before they
 * are called.
 */
#include "Runtime/AnimationCore/Evaluation/GenericClipMotion.h"

#include "Runtime/AnimationCore/Evaluation/ClipTransformSampling.h"
#include "Runtime/AnimationCore/Evaluation/XformMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>

using namespace animrt::math;

namespace
{
const float4 kUnitScale(1, 1, 1, 1);

// The bake options of root curves, applied to start, stop, previous and current in that order.
void AdjustRootTransforms(const ClipMuscleConstant& constant, xform* transforms[4])
{
    // Dropping x and z before normalising leaves the turn about the vertical; if y and w are both
    // 0, quatNormalize gives the identity.
    for (xform* x : std::span(transforms, 4))
        x->q = quatNormalize(float4(0, x->q.y, 0, x->q.w));
    const xform start = *transforms[0];
    float4 offset = OrientationOffsetRotation(constant.m_OrientationOffsetY);
    // With the flag set the start lands exactly on m_Level: level 0.5 and start height 2 give
    // -1.5, which moves the start to 0.5.
    const float hy = constant.m_Level - (constant.m_KeepOriginalPositionY ? start.t.y : 0.0f);
    const float hx = constant.m_KeepOriginalPositionXZ ? -start.t.x : 0.0f;
    const float hz = constant.m_KeepOriginalPositionXZ ? -start.t.z : 0.0f;
    // The start's own facing cancels here, since offset * conj(start.q) * start.q is offset, so
    // the adjusted start faces along the offset alone.
    if (constant.m_KeepOriginalOrientation)
        offset = quatMul(offset, quatConj(start.q));
    // Positions are not turned by the offset: it turns the facing against the direction of travel.
    for (xform* x : std::span(transforms, 4))
    {
        x->t = x->t + float4(hx, hy, hz, 0);
        x->q = quatNormalize(quatMul(offset, x->q));
    }
    const xform adjusted = *transforms[0];
    for (xform* x : std::span(transforms, 4))
    {
        // A blended part becomes equal in all four transforms, so it adds nothing to the motion
        // between them.
        if (constant.m_LoopBlendOrientation)
            x->q = adjusted.q;
        if (constant.m_LoopBlendPositionY)
            x->t.y = adjusted.t.y;
        if (constant.m_LoopBlendPositionXZ)
        {
            x->t.x = adjusted.t.x;
            x->t.z = adjusted.t.z;
        }
    }
}
} // namespace

float4 OrientationOffsetRotation(float degrees)
{
    const float radians = degrees * (3.14159265f / 180.0f);
    // Shifting by half a turn around fmod wraps the size into -pi to pi, and the sign is put back
    // afterwards: 270 degrees gives -90, and -270 gives 90.
    const float magnitude = std::fmod(std::fabs(radians) + 3.1415927f, 2.0f * 3.1415927f) - 3.1415927f;
    const float wrapped = radians < 0.0f ? -magnitude : magnitude;
    // The limit lies just short of pi / 2, where the cosine in the quotient below would reach 0.
    const float half = std::clamp(wrapped * 0.5f, -1.5707954f, 1.5707954f);
    // Normalising (0, tan(half), 0, 1) gives (0, sin(half), 0, cos(half)), the usual quaternion
    // for a turn about y.
    return quatNormalize(float4(0, fastSin(half) / fastCos(half), 0, 1));
}

xform RepeatXform(const xform& x, int32_t count)
{
    if (count < 1)
        return xform();
    if (count == 1)
        return x;
    const xform unit {x.t, x.q, kUnitScale};
    xform result = unit;
    for (int32_t i = 1; i < count; ++i)
        result = xformMul(result, unit);
    return result;
}

xform ComputeLoopDeltaX(const xform& current, const xform& previous, const xform& start, const xform& stop, int32_t loopBoundaries)
{
    const xform fromPrevious = xformInverse(previous);
    if (loopBoundaries <= 0)
        return xformMul(fromPrevious, current);
    const xform toCurrent = xformMul(xformInverse(start), current);
    // Along one axis, with start 0, stop 10, previous 8, current 3 and two boundaries, the parts
    // are 2 to the stop, 10 for the whole loop and 3 from the start, 15 in all.
    xform result = xformMul(fromPrevious, stop);
    // Each boundary past the first crossed one whole loop, start to stop.
    if (loopBoundaries >= 2)
        result = xformMul(result, RepeatXform(xformMul(xformInverse(start), stop), loopBoundaries - 1));
    return xformMul(result, toCurrent);
}

void EvaluateGenericClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, RootMotionOutput& output,
    ClipMemory& memory)
{
    const bool hasMotion = HasMotionCurves(constant);
    const bool hasRoot = HasRootCurves(constant);
    // Cleared ahead of the early return, so a clip without either set of curves reports no motion
    // instead of the last result.
    output.m_Velocity = float4();
    output.m_AngularVelocity = float4();
    output.m_MotionX = xform();
    if (!hasMotion && !hasRoot)
        return;

    const bool negative = input.m_Time < 0.0f;
    const float cycleOffset = constant.m_CycleOffset + input.m_CycleOffset;
    float normalized = 0.0f;
    float previousCycle = 0.0f;
    float currentCycle = 0.0f;
    const float previousTime = ComputeClipTime(constant.m_LoopTime, normalized, previousCycle, negative, input.m_PrevTime,
        constant.m_StartTime, constant.m_StopTime, cycleOffset, input.m_Speed);
    const float currentTime = ComputeClipTime(constant.m_LoopTime, normalized, currentCycle, negative, input.m_Time,
        constant.m_StartTime, constant.m_StopTime, cycleOffset, input.m_Speed);

    xform start, stop, previous, current;
    if (hasMotion)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        previous = EvaluateMotionX(constant, memory, previousTime);
        current = EvaluateMotionX(constant, memory, currentTime);
    }
    else
    {
        start = GetRootStartX(constant);
        stop = GetRootStopX(constant);
        previous = EvaluateRootX(constant, memory, previousTime);
        current = EvaluateRootX(constant, memory, currentTime);
        xform* transforms[4] = {&start, &stop, &previous, &current};
        AdjustRootTransforms(constant, transforms);
    }
    // Stored before start and stop may be swapped below, so the output keeps them in the clip's
    // order.
    output.m_MotionX = current;
    output.m_MotionStartX = start;
    output.m_MotionStopX = stop;

    xform delta;
    if (constant.m_LoopTime)
    {
        const float boundaries = currentCycle - previousCycle;
        // When the boundaries are crossed against the sign of the speed, the two ends change
        // roles: -1 boundary at speed 1 runs from previous to start, then from stop to current.
        // With 0 boundaries a swap has no effect, because ComputeLoopDeltaX then ignores both
        // ends.
        if ((boundaries < 0.0f) != (input.m_Speed < 0.0f))
            std::swap(start, stop);
        delta = ComputeLoopDeltaX(current, previous, start, stop, int32_t(std::fabs(boundaries)));
    }
    else if (input.m_Time != input.m_PrevTime)
        delta = xformMul(xformInverse(previous), current);

    // The rotation as a rotation vector's direction; root curves keep only the vertical turn.
    const float w = delta.q.w != 0.0f ? delta.q.w : 0.000001f;
    // Division by w gives q and -q the same result, and the w of 1 put back below selects the
    // shorter turn.
    float4 r(delta.q.x / w, delta.q.y / w, delta.q.z / w, 0);
    // The test is on hasRoot, so a clip with both sets of curves gets these options on its motion
    // delta too.
    if (hasRoot)
    {
        r.x = 0.0f;
        r.z = 0.0f;
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
        {
            delta.t.x = 0.0f;
            delta.t.z = 0.0f;
        }
        if (constant.m_LoopBlendOrientation)
            r = float4();
    }
    const float4 rotation = quatNormalize(float4(r.x, r.y, r.z, 1));

    // Input times are fractions of the clip, so its length and the speed turn them into elapsed
    // time: 0.25 to 0.5 of a 2 second clip at speed 2 is 0.25 seconds. Speed 0 gives 0, for which
    // the setters below store zero velocities.
    output.m_DeltaTime = input.m_Speed != 0.0f
        ? (input.m_Time - input.m_PrevTime) * (constant.m_StopTime - constant.m_StartTime) / std::fabs(input.m_Speed)
        : 0.0f;
    RootMotionSetVelocity(output, delta.t);
    RootMotionSetAngularVelocity(output, rotation);
}
