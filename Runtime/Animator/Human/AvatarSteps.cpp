/*
 * Moves an avatar by the root motion that evaluation left in the frame output. One step multiplies
 * the motion's delta into the stored avatar transform; the other measures the feet against that
 * delta, corrects it for pivot drift and predicts the root without touching the stored transform.
 * The pivot and its weight live in AvatarState, so each run starts from what the last one left.
 */
#include "Runtime/Animator/Human/AvatarSteps.h"

#include "Runtime/AnimationClips/MuscleClip/HumanPose.h"
#include "Runtime/Animator/Evaluation/RootMotionOutput.h"
#include "Runtime/Animator/Evaluation/XformMath.h"
#include "Runtime/Animator/Human/HumanBody.h"
#include "Runtime/Animator/Human/HumanVectorMath.h"
#include "Runtime/Animator/Records/AvatarConstant.h"
#include "Runtime/Animator/Records/AvatarRecords.h"

#include <algorithm>

void IntegrateRootMotion(
    const AvatarConstant& avatar, const AvatarFrameInput&, const AvatarFrameOutput& output, AvatarState& state)
{
    if (output.m_Motion == nullptr)
        return;
    animrt::math::xform delta = RootMotionDeltaX(*output.m_Motion);
    if (avatar.IsHuman())
        delta.t = avatar.m_Human->m_HumanScale * delta.t;
    // The delta stands on the right, so it acts in the avatar's own frame: a forward step follows
    // the way the avatar faces.
    state.m_AvatarX = animrt::math::xformMul(state.m_AvatarX, delta);
}

namespace
{
using animrt::math::float4;
using animrt::math::xform;

float4 Lerp(const float4& a, const float4& b, float t)
{
    return animrt::math::operator+(a, animrt::math::operator*(t, animrt::math::operator-(b, a)));
}

// How fast a foot goal moved by the step's delta travels in the frame of where it was.
float FootSpeed(const xform& delta, const xform& goal, const xform& previous, float deltaTime)
{
    namespace math = animrt::math;
    // Avoids a division by zero; both feet then count as still and the pivot weight becomes 0.5.
    if (deltaTime == 0.0f)
        return 0.0f;
    const float4 moved = math::operator+(delta.t, math::quatRotate(delta.q, math::mul(delta.s, goal.t)));
    const float4 relative = math::quatRotate(math::quatConj(previous.q), math::operator-(moved, previous.t));
    float4 local {relative.x / previous.s.x, relative.y / previous.s.y, relative.z / previous.s.z, 0.0f};
    return math::vecLength(local) / deltaTime;
}
} // namespace

void ComputeFeetPivot(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarState& state,
    AvatarScratch& scratch, AvatarFrameOutput& output)
{
    namespace math = animrt::math;
    if (!avatar.IsHuman() || output.m_Motion == nullptr || output.m_SecondHumanPose == nullptr)
        return;
    RootMotionOutput& motion = *output.m_Motion;
    const HumanPose& pose = *output.m_SecondHumanPose;
    xform delta = RootMotionDeltaX(motion);
    const float o = motion.m_DeltaTime;
    const float left = FootSpeed(delta, pose.m_GoalArray[0].m_X, motion.m_PrevLeftFootX, o);
    const float right = FootSpeed(delta, pose.m_GoalArray[1].m_X, motion.m_PrevRightFootX, o);
    motion.m_FootSpeeds.x = left;
    motion.m_FootSpeeds.z = right;
    const float blend = motion.m_PositionXZWeight;
    if (!state.m_FirstEval)
    {
        // Needs the old pivot and the old weight, so it must run before both are overwritten
        // below. Only x and z are corrected, height is left alone.
        const float4 drift = math::operator-(
            state.m_Pivot, Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, state.m_PivotWeight));
        const float k = input.m_FeetPivotActive * blend;
        const float4 d {drift.x * k, 0.0f, drift.z * k, 0.0f};
        delta.t = math::operator+(delta.t, math::quatRotate(delta.q, math::mul(d, delta.s)));
        RootMotionSetVelocity(motion, delta.t);
    }
    const float sum = left + right;
    // Left 3 and right 1 give 0.75 - 0.5 = 0.25; with a blend of 1 the weight is 0.75, which puts
    // the pivot three quarters of the way to the right foot, the slower one. Two still feet give
    // 0.5, the midpoint.
    const float w = sum <= 0.0f ? 0.0f : std::clamp(left / sum, 0.0f, 1.0f) - 0.5f;
    state.m_PivotWeight = w * blend + 0.5f;
    state.m_Pivot = Lerp(pose.m_GoalArray[0].m_X.t, pose.m_GoalArray[1].m_X.t, state.m_PivotWeight);
    const float scale = avatar.m_Human->m_HumanScale;
    scratch.m_FrameRootX = math::xformMul(state.m_AvatarX, xform {math::operator*(scale, delta.t), delta.q, delta.s});
}
