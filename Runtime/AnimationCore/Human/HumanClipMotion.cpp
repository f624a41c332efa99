/*
 * Turns one evaluation of a humanoid clip into a pose relative to a motion reference, plus the
 * root motion since the previous evaluation. The reference comes from the clip's motion curves or,
 * without them, from the body's position and yaw. Body and feet are then expressed relative to it,
 * loop mismatch is spread over the clip, and the delta between the previous and current references
 * gives the velocities and foot speeds. Mirroring comes after these relative transforms are built
 * and before the target is composed, so every part is reflected once.
 */
#include "Runtime/AnimationCore/Human/HumanClipMotion.h"

#include "Runtime/AnimationCore/Evaluation/ClipTransformSampling.h"
#include "Runtime/AnimationCore/Evaluation/GenericClipMotion.h"
#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/HumanPoseBlend.h"
#include "Runtime/AnimationCore/Human/HumanPoseFromClip.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace animrt::math;

namespace
{
const float4 kClipMotionUnitScale(1, 1, 1, 1);
const float4 kUp(0, 1, 0, 0);

// No lane may be zero, w included, or the result is infinite.
float4 Reciprocal(const float4& v)
{
    return {1.0f / v.x, 1.0f / v.y, 1.0f / v.z, 1.0f / v.w};
}

// The inverse of a transform with scale.
xform ScaledInverse(const xform& x)
{
    // The translation is turned back first and then unscaled, the reverse of Followed, which
    // scales and then rotates.
    const float4 inverseScale = Reciprocal(x.s);
    const float4 inverse = quatConj(x.q);
    return {mul(inverseScale, quatRotate(inverse, -1.0f * x.t)), inverse, inverseScale};
}

// The part of q that turns about the vertical axis only.
float4 Yaw(const float4& q)
{
    // This is the y axis after turning by q. The shortest arc that brings it back upright removes
    // the tilt and leaves the heading.
    const float4 up(
        2.0f * (q.x * q.y - q.w * q.z), 2.0f * (q.y * q.y + q.w * q.w - 0.5f), 2.0f * (q.y * q.z + q.w * q.x), 0.0f);
    return quatNormalize(quatMul(quatNormalize(ShortestArc(up, kUp)), q));
}

xform YawX(const xform& x)
{
    return {x.t, Yaw(x.q), x.s};
}

// b relative to a, without scales.
xform Relative(const xform& a, const xform& b)
{
    // The conjugate stands for the inverse, which holds only while a.q has unit length.
    const float4 inverse = quatConj(a.q);
    return {quatRotate(inverse, b.t - a.t), quatNormalize(quatMul(inverse, b.q)), kClipMotionUnitScale};
}

// x followed by y, x's scale kept.
xform Followed(const xform& x, const xform& y)
{
    return {x.t + quatRotate(x.q, mul(x.s, y.t)), quatNormalize(quatMul(x.q, y.q)), x.s};
}

// x placed by the unscaled relative transform; x keeps its scale.
xform InMotionSpace(const xform& relative, const xform& x)
{
    return {relative.t + quatRotate(relative.q, x.t), quatNormalize(quatMul(relative.q, x.q)), x.s};
}

float4 Partial(const float4& q, float a)
{
    return quatNormalize(quatPartial(q, a));
}

xform ScaledBy(const xform& x, float a)
{
    return {a * x.t, Partial(x.q, a), x.s};
}

// relative followed by the loop mismatch scaled by a.
xform CorrectByMismatch(const xform& relative, const xform& mismatch, float a)
{
    // The correction acts in the frame of the relative transform, hence its translation is turned
    // by that rotation before being added.
    return {relative.t + quatRotate(relative.q, a * mismatch.t),
        quatNormalize(quatMul(relative.q, Partial(mismatch.q, a))), relative.s};
}

// Left and right exchanged: x negated, the rotation reflected.
float4 MirrorRotation(const float4& q)
{
    // Reflection across the plane x = 0 keeps a turn about x and reverses turns about y and z: a
    // yaw of 30 degrees becomes -30.
    return {q.x, -q.y, -q.z, q.w};
}

void MirrorPosition(xform& x)
{
    x.t.x = -x.t.x;
}

float4 FootPosition(const xform& body, const xform& goal)
{
    return xformMul(body, goal).t;
}

// Only ever lowers the reference, to the lowest of its own height and the two feet.
void LowerToFeet(xform& x, const float4& left, const float4& right)
{
    x.t.y = std::min({x.t.y, left.y, right.y});
}

float NonZeroW(float w)
{
    return w != 0.0f ? w : 0.000001f;
}

// Linear and angular speed of a foot moved by the delta, relative to where it was.
void FootSpeeds(const xform& goal, const xform& previous, const float4& deltaT, const float4& deltaQ,
    const float4& deltaS, float deltaTime, float& linear, float& angular)
{
    // Carries the current foot through the root delta into the previous frame, so a foot planted
    // on the ground while the body moves shows a speed near zero.
    const float4 position = deltaT + quatRotate(deltaQ, mul(deltaS, goal.t));
    float4 d = mul(quatRotate(quatConj(previous.q), position - previous.t), Reciprocal(previous.s));
    // Clears the lane that holds no coordinate, so the length covers x, y and z alone.
    d.w = 0.0f;
    linear = vecLength(d) / deltaTime;
    const float4 r = quatNormalize(quatMul(quatMul(quatConj(previous.q), deltaQ), goal.q));
    const float w = NonZeroW(r.w);
    // Each component over w is the tangent of half an angle: a turn of 0.2 about y gives tan(0.1)
    // and so 0.2 again, which over 0.02 seconds is 10 radians per second.
    const float4 turn(2.0f * std::atan(r.x / w), 2.0f * std::atan(r.y / w), 2.0f * std::atan(r.z / w), 0.0f);
    angular = vecLength(turn) / deltaTime;
}

// Normalised time, cycle number and clip seconds for the previous, current and target moments. The
// previous one needs no seconds, as its transforms arrive already evaluated in the output.
struct ClipTimes
{
    float prevNorm, curNorm, targetNorm;
    float prevCycle, curCycle, targetCycle;
    float curSeconds, targetSeconds;
};
} // namespace

// On entry the output must hold the previous root, feet and, with motion curves, the previous
// motion transform. The previous feet are read relative to the body and overwritten relative to
// the motion reference, so they must be filled again before another call.
void EvaluateHumanClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input,
    std::span<const float> values, RootMotionOutput& output, HumanPose& pose, ClipMemory& memory)
{
    // A mirrored clip played with mirroring on is back to its original side.
    const bool mirror = constant.m_Mirror != input.m_Mirror;
    const bool hasMotion = HasMotionCurves(constant);
    const bool targetAtStop = input.m_TargetTime == 1.0f;
    const float cycleOffset = constant.m_CycleOffset + input.m_CycleOffset;

    ClipTimes times {};
    ComputeClipTime(constant.m_LoopTime, times.prevNorm, times.prevCycle, input.m_Time < 0.0f, input.m_PrevTime,
        constant.m_StartTime, constant.m_StopTime, cycleOffset, input.m_Speed);
    times.curSeconds = ComputeClipTime(constant.m_LoopTime, times.curNorm, times.curCycle, input.m_Time < 0.0f,
        input.m_Time, constant.m_StartTime, constant.m_StopTime, cycleOffset, input.m_Speed);
    // A target of exactly 1 means the stop itself, in cycle 0; cycle offset and speed have no part
    // in it.
    if (targetAtStop)
    {
        times.targetNorm = 1.0f;
        times.targetCycle = 0.0f;
        times.targetSeconds = constant.m_StopTime;
    }
    else
        times.targetSeconds
            = ComputeClipTime(constant.m_LoopTime, times.targetNorm, times.targetCycle, input.m_TargetTime < 0.0f,
                input.m_TargetTime, constant.m_StartTime, constant.m_StopTime, cycleOffset, input.m_Speed);

    HumanPoseFromClipValues(constant, values, pose);
    // Kept aside because the loop correction and the final assignment both change the pose's root.
    const xform poseRoot = pose.m_RootX;
    const HumanPose& deltaPose = constant.m_DeltaPose;
    // The delta pose holds the start as seen from the stop, so start times its inverse recovers
    // the body at the stop without sampling the clip there.
    const xform stopBody = xformMul(constant.m_StartX, ScaledInverse(deltaPose.m_RootX));

    xform startX, stopX, prevX, curX;
    if (hasMotion)
    {
        startX = GetMotionStartX(constant);
        stopX = GetMotionStopX(constant);
        prevX = output.m_PrevMotionX;
        curX = EvaluateMotionX(constant, memory, times.curSeconds);
    }
    else
    {
        // Without motion curves, tilt and roll stay in the pose and only position and yaw become
        // the reference.
        startX = YawX(constant.m_StartX);
        stopX = YawX(stopBody);
        prevX = YawX(output.m_PrevRootX);
        curX = YawX(poseRoot);
    }

    const bool heightFromFeet = !hasMotion && constant.m_HeightFromFeet;
    // The feet at the stop are recovered in the same way as the body, each from its own goal
    // delta.
    const xform leftFootAtStop = xformMul(constant.m_LeftFootStartX, ScaledInverse(deltaPose.m_GoalArray[0].m_X));
    const xform rightFootAtStop = xformMul(constant.m_RightFootStartX, ScaledInverse(deltaPose.m_GoalArray[1].m_X));
    xform targetX, bodyAtTarget, goalAtTarget;
    float4 leftFootAtTarget, rightFootAtTarget;
    if (targetAtStop)
    {
        targetX = stopX;
        bodyAtTarget = stopBody;
        if (heightFromFeet)
        {
            leftFootAtTarget = FootPosition(stopBody, leftFootAtStop);
            rightFootAtTarget = FootPosition(stopBody, rightFootAtStop);
        }
    }
    else
    {
        bodyAtTarget = EvaluateRootX(constant, memory, times.targetSeconds);
        if (heightFromFeet)
        {
            leftFootAtTarget = FootPosition(bodyAtTarget, EvaluateGoalX(constant, memory, 0, times.targetSeconds));
            rightFootAtTarget = FootPosition(bodyAtTarget, EvaluateGoalX(constant, memory, 1, times.targetSeconds));
        }
        targetX = hasMotion ? EvaluateMotionX(constant, memory, times.targetSeconds) : YawX(bodyAtTarget);
    }
    uint32_t targetGoal = 0;
    if (input.m_TargetKind >= 2)
    {
        // Kinds 2 and 3 are the feet, 4 and 5 the hands. Mirroring flips the lowest bit to sample
        // the opposite limb: kind 2 takes goal 1 and kind 5 takes goal 2. The result is reflected
        // further down.
        targetGoal = uint32_t(input.m_TargetKind - 2) ^ (mirror ? 1u : 0u);
        goalAtTarget = EvaluateGoalX(constant, memory, targetGoal, times.targetSeconds);
    }

    float xzWeight = 1.0f;
    if (!hasMotion)
    {
        if (heightFromFeet)
        {
            // Each reference is lowered by the feet of its own moment. The previous feet are still
            // relative to the body here, as FootPosition needs; they are rewritten further down.
            LowerToFeet(startX, FootPosition(constant.m_StartX, constant.m_LeftFootStartX),
                FootPosition(constant.m_StartX, constant.m_RightFootStartX));
            LowerToFeet(stopX, FootPosition(stopBody, leftFootAtStop), FootPosition(stopBody, rightFootAtStop));
            LowerToFeet(prevX, FootPosition(output.m_PrevRootX, output.m_PrevLeftFootX),
                FootPosition(output.m_PrevRootX, output.m_PrevRightFootX));
            LowerToFeet(
                curX, FootPosition(poseRoot, pose.m_GoalArray[0].m_X), FootPosition(poseRoot, pose.m_GoalArray[1].m_X));
            // The target keeps its body above the higher foot.
            targetX.t.y = std::min(targetX.t.y, std::max(leftFootAtTarget.y, rightFootAtTarget.y));
        }
        xform* references[] = {&startX, &stopX, &prevX, &curX, &targetX};
        // Read from the start reference after it was lowered and before it moves. With the
        // original height kept, a start at 0.9 and a level of 0.1 give an offset of -0.8, so the
        // reference starts at 0.1 and the body keeps the rest in the pose.
        const float4 offset(constant.m_KeepOriginalPositionXZ ? -startX.t.x : 0.0f,
            constant.m_Level - (constant.m_KeepOriginalPositionY ? startX.t.y : 0.0f),
            constant.m_KeepOriginalPositionXZ ? -startX.t.z : 0.0f, 0.0f);
        float4 turn = OrientationOffsetRotation(constant.m_OrientationOffsetY);
        if (constant.m_KeepOriginalOrientation)
            turn = quatNormalize(quatMul(turn, quatConj(startX.q)));
        // The turn changes only the rotations; positions are shifted, not swung around the origin.
        for (xform* x : references)
        {
            x->t = x->t + offset;
            x->q = quatNormalize(quatMul(turn, x->q));
        }
        // A channel pinned to the start no longer moves the reference, so its movement stays in
        // the pose instead of becoming root motion. The start is the source and is left out.
        for (xform* x : {&stopX, &prevX, &curX, &targetX})
        {
            if (constant.m_LoopBlendOrientation)
                x->q = startX.q;
            if (constant.m_LoopBlendPositionY)
                x->t.y = startX.t.y;
            if (constant.m_LoopBlendPositionXZ)
            {
                x->t.x = startX.t.x;
                x->t.z = startX.t.z;
            }
        }
        xzWeight = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }

    // What is left of the body once the reference is taken away; this is what the pose will show.
    xform relCur = Relative(curX, poseRoot);
    xform relPrev = Relative(prevX, output.m_PrevRootX);
    xform relTarget = Relative(targetX, bodyAtTarget);
    xform prevLeftFoot = output.m_PrevLeftFootX;
    xform prevRightFoot = output.m_PrevRightFootX;

    if (constant.m_LoopTime && constant.m_LoopBlend)
    {
        // Spreads the mismatch between the body at the stop and the start body carried by the motion
        // over the clip, so that the last frame meets the first.
        HumanPose share;
        // The current pose takes the part of the start-to-stop difference that matches its time:
        // none at 0, all of it at 1.
        HumanPoseScale(share, deltaPose, times.curNorm);
        HumanPoseAdd(pose, pose, share);
        const float4 stopInverse = quatConj(stopBody.q);
        const float4 startToStop = quatMul(stopX.q, quatConj(startX.q));
        // Carries the start body along the clip's motion and compares it with the body at the
        // stop. If the motion covers 2 but the body only 1.95, the mismatch is 0.05; halfway
        // through, 0.025 of it is added.
        const xform mismatch {
            quatRotate(stopInverse, (stopX.t - stopBody.t) - quatRotate(startToStop, startX.t - constant.m_StartX.t)),
            quatNormalize(quatMul(quatMul(stopInverse, startToStop), constant.m_StartX.q)), kClipMotionUnitScale};
        relCur = CorrectByMismatch(relCur, mismatch, times.curNorm);
        relPrev = CorrectByMismatch(relPrev, mismatch, times.prevNorm);
        relTarget = CorrectByMismatch(relTarget, mismatch, times.prevNorm);
        // The previous feet get the share for the previous time, so both ends of the foot speed
        // measurement are corrected alike.
        prevLeftFoot = Followed(prevLeftFoot, ScaledBy(deltaPose.m_GoalArray[0].m_X, times.prevNorm));
        prevRightFoot = Followed(prevRightFoot, ScaledBy(deltaPose.m_GoalArray[1].m_X, times.prevNorm));
        // The motion of one whole cycle, in the frame of the start reference.
        const xform loop {quatRotate(quatConj(startX.q), stopX.t - startX.t),
            quatNormalize(quatMul(quatConj(startX.q), stopX.q)), kClipMotionUnitScale};
        // Moves the target on by the whole cycles between now and then: a target in cycle 2 seen
        // from cycle 1 gains one loop.
        targetX = Followed(targetX, RepeatXform(loop, int32_t(times.targetCycle - times.curCycle)));
        if (input.m_TargetKind >= 2)
            goalAtTarget = Followed(
                goalAtTarget, ScaledBy(deltaPose.m_GoalArray[targetGoal].m_X, targetAtStop ? 1.0f : times.targetNorm));
    }

    // From here the pose is relative to the motion reference, so applying the root delta does not
    // count the same movement twice.
    pose.m_RootX = {relCur.t, relCur.q, kClipMotionUnitScale};
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = InMotionSpace(relCur, goal.m_X);
    // Uses the previous reference, not the current one; FootSpeeds bridges the two with the delta.
    output.m_PrevLeftFootX = InMotionSpace(relPrev, prevLeftFoot);
    output.m_PrevRightFootX = InMotionSpace(relPrev, prevRightFoot);

    // Keeps its default value when a clip that does not loop has the same previous and current
    // time.
    xform delta;
    if (constant.m_LoopTime)
    {
        // Going from 0.9 in cycle 0 to 0.1 in cycle 1 crosses one boundary, and the count passed
        // on is 1. Start and stop are exchanged when the sign of the crossing disagrees with the
        // speed's.
        const float boundaries = times.curCycle - times.prevCycle;
        xform start = startX, stop = stopX;
        // A plain comparison: a speed of -0 does not count as backwards here.
        if ((boundaries < 0.0f) != (input.m_Speed < 0.0f))
            std::swap(start, stop);
        delta = ComputeLoopDeltaX(curX, prevX, start, stop, int32_t(std::fabs(boundaries)));
    }
    else if (input.m_PrevTime != input.m_Time)
        delta = Relative(prevX, curX);

    const float w = NonZeroW(delta.q.w);
    // Dividing by w gives a form whose axes can be zeroed one by one; normalising with w set to 1
    // then restores a unit rotation.
    float4 turn(delta.q.x / w, delta.q.y / w, delta.q.z / w, 0.0f);
    float4 deltaT = delta.t;
    if (!hasMotion)
    {
        // Motion taken from the body may turn only about the vertical axis, and the pinned
        // channels are cleared so that rounding adds no drift.
        turn.x = 0.0f;
        turn.z = 0.0f;
        if (constant.m_LoopBlendPositionY)
            deltaT.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
        {
            deltaT.x = 0.0f;
            deltaT.z = 0.0f;
        }
        if (constant.m_LoopBlendOrientation)
            turn = float4();
    }
    float4 deltaQ = quatNormalize(float4(turn.x, turn.y, turn.z, 1.0f));
    const float4 deltaS = delta.s;

    // The motion target as seen from the current reference; body and limb targets are appended to
    // it below.
    output.m_TargetX = Relative(curX, targetX);

    if (mirror)
    {
        HumanPoseMirror(pose);
        deltaT.x = -deltaT.x;
        deltaQ = MirrorRotation(deltaQ);
        // The previous feet change sides along with the mirrored pose, or each foot's speed would
        // be measured against the opposite foot.
        std::swap(output.m_PrevLeftFootX, output.m_PrevRightFootX);
        for (xform* foot : {&output.m_PrevLeftFootX, &output.m_PrevRightFootX})
        {
            MirrorPosition(*foot);
            foot->q = quatNormalize(MirrorRotation(foot->q));
        }
        MirrorPosition(output.m_TargetX);
        output.m_TargetX.q = MirrorRotation(output.m_TargetX.q);
        if (input.m_TargetKind >= 1)
        {
            // Only the parts that the requested target kind will use are reflected.
            MirrorPosition(relTarget);
            relTarget.q = MirrorRotation(relTarget.q);
        }
        if (input.m_TargetKind >= 2)
        {
            // Feet turn half a revolution about y, hands about z.
            const float4 halfTurn = input.m_TargetKind <= 3 ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
            MirrorPosition(goalAtTarget);
            goalAtTarget.q = quatNormalize(quatMul(MirrorRotation(goalAtTarget.q), halfTurn));
        }
    }

    // Kind 0 stops at the motion reference, kind 1 goes on to the body, and kinds from 2 go on
    // from the body to a foot or hand, taking that goal's scale.
    if (input.m_TargetKind >= 1)
    {
        xform& target = output.m_TargetX;
        target = {target.t + quatRotate(target.q, relTarget.t), quatNormalize(quatMul(target.q, relTarget.q)),
            kClipMotionUnitScale};
        if (input.m_TargetKind >= 2)
            target = {target.t + quatRotate(target.q, goalAtTarget.t), quatNormalize(quatMul(target.q, goalAtTarget.q)),
                goalAtTarget.s};
    }
    // Stored with offsets and pinning applied but not mirrored.
    output.m_MotionX = curX;
    // With motion curves the weight already in the output is left alone.
    if (!hasMotion)
        output.m_PositionXZWeight = xzWeight;
    // Clip time is turned back into elapsed time: from 0.25 to 0.30 of a 2 second clip at speed 2
    // is 0.05 * 2 / 2 = 0.05 seconds. A speed of 0 gives 0, which skips the foot speeds below.
    output.m_DeltaTime = input.m_Speed != 0.0f
        ? (input.m_Time - input.m_PrevTime) * (constant.m_StopTime - constant.m_StartTime) / std::fabs(input.m_Speed)
        : 0.0f;
    RootMotionSetVelocity(output, deltaT);
    RootMotionSetAngularVelocity(output, deltaQ);
    output.m_FootSpeeds = float4();
    // Guards the division in FootSpeeds; with no time elapsed the speeds stay 0. The left foot
    // fills x (linear) and y (angular), the right foot z and w.
    if (output.m_DeltaTime != 0.0f)
    {
        FootSpeeds(pose.m_GoalArray[0].m_X, output.m_PrevLeftFootX, deltaT, deltaQ, deltaS, output.m_DeltaTime,
            output.m_FootSpeeds.x, output.m_FootSpeeds.y);
        FootSpeeds(pose.m_GoalArray[1].m_X, output.m_PrevRightFootX, deltaT, deltaQ, deltaS, output.m_DeltaTime,
            output.m_FootSpeeds.z, output.m_FootSpeeds.w);
    }
}
