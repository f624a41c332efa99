/*
 * Carries out the steps of one avatar's frame, from root motion to the finished skeleton. The
 * pivot step corrects the root movement and leaves the resulting root in the scratch; goal
 * preparation poses the human skeleton, reads the limb goals off it and can hold the feet against
 * that movement; the IK step solves towards the goals, and the last step adds twist and writes the
 * avatar's pose. AvatarState carries the avatar transform, pivot and feet from one evaluation to
 * the next. Skeleton pose 0 of the scratch holds the local human pose from goal preparation to the
 * final write, so these steps must run in that order.
 */
#include "Runtime/AnimationCore/Human/AvatarSteps.h"

#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/HumanIK.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseToSkeleton.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/AnimationCore/Human/LimbTwistAndGoals.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"

#include <algorithm>
#include <cmath>

// The delta's translation is for a human of scale 1, so it is multiplied by m_HumanScale and then
// applied in the avatar's own frame, under its rotation and scale. With human scale 2 and an
// unturned, unscaled avatar, a delta of 0.5 along z moves it by 1. Without motion output the
// transform stays as it is.
void IntegrateRootMotion(
    const AvatarConstant& avatar, const AvatarFrameInput&, const AvatarFrameOutput& output, AvatarState& state)
{
    if (output.m_Motion == nullptr)
        return;
    animrt::math::xform delta = RootMotionDeltaX(*output.m_Motion);
    if (avatar.IsHuman())
        delta.t = avatar.m_Human->m_HumanScale * delta.t;
    state.m_AvatarX = animrt::math::xformMul(state.m_AvatarX, delta);
}

namespace
{
using animrt::math::float4;
using animrt::math::xform;

float4 Lerp(const float4& a, const float4& b, float t)
{
    // t is not clamped: 0 gives a, 1 gives b, and 0.75 lies three quarters of the way to b.
    return animrt::math::operator+(a, animrt::math::operator*(t, animrt::math::operator-(b, a)));
}

// How fast a foot goal moved by the step's delta travels in the frame of where it was.
float FootSpeed(const xform& delta, const xform& goal, const xform& previous, float deltaTime)
{
    namespace math = animrt::math;
    if (deltaTime == 0.0f)
        return 0.0f;
    // The goal is relative to the moving root, so the root's delta is applied to it first. A
    // planted foot slides back under the root by as much as the root advances; the two cancel and
    // the speed is 0. With no delta and unit scale, a goal 0.05 away from its previous place after
    // 0.02 seconds gives 2.5. The lanes of the previous scale must not be 0.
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
    // x and z take the linear speeds of the left and right foot; y and w, which StabilizeFoot
    // reads as the angular ones, are not touched here.
    motion.m_FootSpeeds.x = left;
    motion.m_FootSpeeds.z = right;
    const float blend = motion.m_PositionXZWeight;
    // The first evaluation has no pivot from an earlier step to hold on to.
    if (!state.m_FirstEval)
    {
        // Compares the pivot left by the last step with the same blend of the previous foot
        // transforms. This needs the old m_PivotWeight, so the weight may be recomputed only after
        // this block.
        const float4 drift = math::operator-(
            state.m_Pivot, Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, state.m_PivotWeight));
        // Only x and z are corrected, before the delta's rotation is applied. A drift of 0.04 with
        // m_FeetPivotActive 0.5 and blend 1 adds 0.02.
        const float k = input.m_FeetPivotActive * blend;
        const float4 d {drift.x * k, 0.0f, drift.z * k, 0.0f};
        delta.t = math::operator+(delta.t, math::quatRotate(delta.q, math::mul(d, delta.s)));
        RootMotionSetVelocity(motion, delta.t);
    }
    // The pivot leans towards the slower foot, weight 1 being the right one. Speeds 3 (left) and 1
    // (right) give 0.75 - 0.5 = 0.25 and, at blend 1, a weight of 0.75. Two still feet or a blend
    // of 0 give the middle, 0.5; the test on the sum also avoids 0 / 0.
    const float sum = left + right;
    const float w = sum <= 0.0f ? 0.0f : std::clamp(left / sum, 0.0f, 1.0f) - 0.5f;
    state.m_PivotWeight = w * blend + 0.5f;
    state.m_Pivot = Lerp(pose.m_GoalArray[0].m_X.t, pose.m_GoalArray[1].m_X.t, state.m_PivotWeight);
    const float scale = avatar.m_Human->m_HumanScale;
    // The root as it stands after this delta, scaled as in IntegrateRootMotion. m_AvatarX is only
    // read here; StabilizeFoot takes the difference between the two as the body's movement.
    scratch.m_FrameRootX = math::xformMul(state.m_AvatarX, xform {math::operator*(scale, delta.t), delta.q, delta.s});
}

namespace
{
using animrt::math::float4;
using animrt::math::xform;
using namespace animrt::math;

constexpr float kFootPi = 3.14159265f;
constexpr float kAtanGuard = 2.2555479e-05f; // stands in for a w of exactly 0
constexpr float kStillSpeed = 0.1f;
constexpr float kFastSpeed = 1.0f;
constexpr float kStillAngle = 0.17453292f; // 10 degrees per second
constexpr float kFastAngle = 1.7453293f; // 100 degrees per second
// Just below π/2, where the tangent grows without bound.
constexpr float kFootHalfAngleLimit = 1.5707954f;

// A transform of `parent`'s space brought into its child's: parent⁻¹ ∘ x, scale divided out.
xform RelativeTo(const xform& parent, const xform& x)
{
    // Reverses xformMul: for unit rotations, xformMul(parent, result) gives x back up to rounding.
    // No scale lane of the parent may be 0.
    const float4 inverse = quatConj(parent.q);
    const float4 t = quatRotate(inverse, x.t - parent.t);
    return {float4(t.x / parent.s.x, t.y / parent.s.y, t.z / parent.s.z, 0.0f), quatNormalize(quatMul(inverse, x.q)),
        float4(x.s.x / parent.s.x, x.s.y / parent.s.y, x.s.z / parent.s.z, 1.0f)};
}

// Works on the ratio, so q and -q, which are the same rotation, give the same angle. With w at 0
// the guard turns 0 / 0 into 0 and a half turn into an angle just under π.
float AtanW(float v, float w)
{
    return 2.0f * std::atan(v / (w == 0.0f ? kAtanGuard : w));
}

// The rotation's axis times its angle (each lane 2·atan(v / w)).
float4 RotationVector(const float4& q)
{
    // For a turn about one axis the lane is the full angle: 90 degrees about x has x = w = 0.7071,
    // and 2·atan(1) = 1.5708. The tangent of half a lane is v / w again, which StabilizeFoot uses
    // to rebuild a quaternion.
    return {AtanW(q.x, q.w), AtanW(q.y, q.w), AtanW(q.z, q.w), 0.0f};
}

// Nearest integer by the float mantissa trick, ties as the hardware rounds.
float RoundNearest(float x)
{
    // 8388608 is 2^23, from where neighbouring floats are 1 apart, so the addition drops the
    // fraction: 2.3 becomes 8388610 and then 2. Taking the sign of x keeps negative sums in that
    // range too, and volatile stops the two steps from being folded away. Valid for |x| below
    // 2^23.
    const float magic = std::copysign(8388608.0f, x);
    volatile float shifted = x + magic;
    return shifted - magic;
}

// sin(2πx) for |x| <= 0.25, as a short odd polynomial.
float SinTurn(float x)
{
    const float x2 = x * x;
    // At the end of the range, x = 0.25, the bracket comes to about 4 and the result to about 1.
    return x * (6.2831855f - 41.283184f * x2 + 76.03546f * x2 * x2);
}

// Sine over cosine, with h counted in turns. The distance to the nearest whole turn folds the
// angle into SinTurn's range, and the quarter turn taken off in v makes the upper term the sine.
// For h = π/4, u is 0.125 and v is -0.125, both folds give 0.125 and the ratio is 1. h must keep
// off π/2, where the lower term reaches 0.
float TanApprox(float h)
{
    const float u = h / (2.0f * kFootPi);
    const float v = u - 0.25f;
    return SinTurn(0.25f - std::fabs(v - RoundNearest(v))) / SinTurn(0.25f - std::fabs(u - RoundNearest(u)));
}

// Half of an angle, held within the limit so that TanApprox does not divide by 0. The angles
// StabilizeFoot passes are at most about π in size, and for those the result is simply the half:
// 1.0 gives 0.5.
float HalfWrappedAngle(float a)
{
    float w = std::fabs(a) + kFootPi;
    w -= std::trunc(w / (2.0f * kFootPi)) * 2.0f * kFootPi;
    w -= kFootPi;
    return std::clamp(0.5f * std::copysign(w, a), -kFootHalfAngleLimit, kFootHalfAngleLimit);
}

// The share of the way a foot may go this step: all of it when it is allowed at least the speed
// the way needs; nothing in a step of no time.
float AllowedShare(float allowed, float needed, float deltaTime)
{
    if (deltaTime <= 0.0f)
        return 0.0f;
    // needed must be above 0, which StabilizeFoot tests before each call. A way of 0.1 in 0.02
    // seconds needs speed 5; an allowed 2 gives a share of 0.4, an allowed 8 gives 1.
    const float speed = needed / deltaTime;
    return std::min(allowed, speed) / speed;
}

// Turns the speed of body and foot into the speed at which the foot may follow its goal. At 0.1 or
// less it is held in place; above 1 it gets double to catch up. So 0.05 gives 0, 0.6 stays 0.6 and
// 1.5 gives 3.
float AllowedLinearSpeed(float v)
{
    if (v <= kStillSpeed)
        return 0.0f;
    return v > kFastSpeed ? 2.0f * v : v;
}

// The same rule in radians per second: 0.1 gives 0, 1 stays 1 and 2 gives 4.
float AllowedAngularSpeed(float w)
{
    if (w <= kStillAngle)
        return 0.0f;
    return w > kFastAngle ? 2.0f * w : w;
}

// Only the weights go to 0; the goal transforms and hint positions stay readable.
void ClearGoalWeights(HumanPose& pose)
{
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = goal.m_HintWeightT = 0.0f;
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
}

bool NeedsIK(const HumanPose& pose)
{
    const float4& look = pose.m_LookAtWeight;
    if (look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f)
        return true;
    for (const HumanGoal& goal : pose.m_GoalArray)
    {
        if (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f)
            return true;
    }
    return false;
}

xform PlaceRoot(const xform& avatarX, const xform& rootX, float humanScale)
{
    return xformMul(avatarX, {humanScale * rootX.t, rootX.q, rootX.s});
}

// Avatar node `node`'s global transform when node 0 sits at avatarX and the rest hold `pose`.
xform AvatarNodeGlobal(const Skeleton& skeleton, const SkeletonPose& pose, const xform& avatarX, int32_t node)
{
    // Covers the root itself and a negative index.
    if (node <= 0)
        return avatarX;
    xform global = pose.m_X.Get()[node];
    // Climbs to the top, putting each parent on the left. For node 5 under 2 under 0 the result is
    // avatarX ∘ pose 2 ∘ pose 5; the pose's own node 0 is not read, as avatarX replaces it.
    for (int32_t parent = skeleton.m_Node.Get()[node].m_ParentIndex; parent >= 0;
         parent = skeleton.m_Node.Get()[parent].m_ParentIndex)
        global = xformMul(parent == 0 ? avatarX : pose.m_X.Get()[parent], global);
    return global;
}

// The human skeleton's root node swapped for `rootGlobal` (local `rootLocal`), its children
// re-expressed under it so that every node keeps its place.
void RehomeHumanRoot(const Skeleton& human, SkeletonPose& pose, const xform& rootGlobal, const xform& rootLocal)
{
    xform* x = pose.m_X.Get();
    // Each direct child needs the old root, so it is kept in a copy. Deeper nodes need no change,
    // being stored relative to parents that keep their place.
    const xform oldRoot = x[0];
    for (uint32_t i = 1; i < human.m_NodeCount; ++i)
    {
        if (human.m_Node.Get()[i].m_ParentIndex == 0)
            x[i] = RelativeTo(rootGlobal, xformMul(oldRoot, x[i]));
    }
    // The children are relative to where the node stands, but the node itself is stored relative
    // to its own parent, so the two transforms differ when the avatar has nodes above it.
    x[0] = rootLocal;
}
} // namespace

// Poses the skeleton at the avatar transform and reads the goals off the global pose. Both
// skeleton poses stay filled for the caller, and of each goal only m_X is written, so its weights
// are still the old ones.
void ComputeHumanGoals(const HumanBody& body, const HumanPose& pose, const HumanPose* reference, const xform& avatarX,
    SkeletonPose& localPose, SkeletonPose& globalPose, HumanPose& goals)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    HumanPose work;
    HumanPoseToSkeletonPose(body, pose, reference, avatarX, work, localPose, globalPose);
    ComputeGlobalPose(skeleton, localPose, globalPose);
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        const int32_t node = body.m_HumanBoneIndex[GetHumanLimb(g).goalBone];
        const xform& end = globalPose.m_X.Get()[node];
        const BoneAxes* axes = GetBoneAxes(skeleton, node);
        const float4 post = axes != nullptr ? axes->m_PostRotation : float4(0, 0, 0, 1);
        goals.m_GoalArray[g].m_X = {end.t, quatNormalize(quatMul(end.q, post)), end.s};
    }
}

void PrepareHumanGoals(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarFrameOutput& output,
    AvatarState& state, AvatarScratch& scratch, bool direct)
{
    if (!avatar.IsHuman() || output.m_HumanPose == nullptr || output.m_SecondHumanPose == nullptr)
        return;
    const HumanBody& body = *avatar.m_Human;
    HumanPose& first = *output.m_HumanPose;
    HumanPose& second = *output.m_SecondHumanPose;
    if (direct)
    {
        // Here the second pose is the source: it is copied over the first, hands included, and
        // evaluated without a reference.
        HumanPoseCopy(first, second, 0);
        first.m_LeftHandPose = second.m_LeftHandPose;
        first.m_RightHandPose = second.m_RightHandPose;
        ComputeHumanGoals(
            body, first, nullptr, state.m_AvatarX, *scratch.m_SkeletonPose[0], *scratch.m_SkeletonPose[1], second);
    }
    else
    {
        // The second pose is the reference but also receives the goals, so its content is taken
        // into a copy before the call.
        HumanPose reference;
        HumanPoseClear(reference);
        HumanPoseCopy(reference, second, 0);
        reference.m_LeftHandPose = second.m_LeftHandPose;
        reference.m_RightHandPose = second.m_RightHandPose;
        ComputeHumanGoals(
            body, first, &reference, state.m_AvatarX, *scratch.m_SkeletonPose[0], *scratch.m_SkeletonPose[1], second);
    }
    // Must come before the feet: StabilizeFoot raises its goal's weights to 1, so with m_FeetIK
    // the two feet are the only goals left with weight.
    ClearGoalWeights(second);
    if (input.m_FeetIK)
    {
        StabilizeFoot(avatar, input, output, state, scratch, 0);
        StabilizeFoot(avatar, input, output, state, scratch, 1);
    }
}

void StabilizeFoot(const AvatarConstant& avatar, const AvatarFrameInput& input, const AvatarFrameOutput& output,
    AvatarState& state, const AvatarScratch& scratch, uint32_t foot)
{
    HumanGoal& goal = output.m_SecondHumanPose->m_GoalArray[foot];
    goal.m_WeightT = goal.m_WeightR = 1.0f;
    xform& stored = foot == 0 ? state.m_LeftFootX : state.m_RightFootX;
    const float dt = input.m_DeltaTime;
    // Without stabilisation, or on the first evaluation, when no earlier foot transform exists,
    // the goal stays where the pose put it and gets only the offset below.
    if (input.m_StabilizeFeet && !state.m_FirstEval)
    {
        const xform& avatarX = state.m_AvatarX;
        const xform& frameRoot = scratch.m_FrameRootX;
        // The body's movement in this step, seen in the avatar's frame; it depends on
        // ComputeFeetPivot having set m_FrameRootX.
        const float4 bodyT = quatRotate(quatConj(avatarX.q), frameRoot.t - avatarX.t);
        const float4 bodyQ = quatMul(quatConj(avatarX.q), frameRoot.q);
        const float bodySpeed = dt > 0.0f ? vecLength(bodyT) / dt : 0.0f;
        const float bodyAngle = dt > 0.0f ? vecLength(RotationVector(bodyQ)) / dt : 0.0f;
        // Without motion output only the body's movement can set a foot free.
        const float4 footSpeeds = output.m_Motion != nullptr ? output.m_Motion->m_FootSpeeds : float4(0, 0, 0, 0);
        const float linear = foot == 0 ? footSpeeds.x : footSpeeds.z;
        const float angular = foot == 0 ? footSpeeds.y : footSpeeds.w;

        // The way from the stored foot to the goal, in that foot's frame, cut to the allowed
        // share. Body 0.05 plus foot 0.03 stays under 0.1, so the foot does not move. Body 0.6
        // plus foot 0.9 allow speed 3: of a way of 0.1 in 0.02 seconds, which needs 5, the foot
        // goes 0.06.
        float4 c = quatRotate(quatConj(stored.q), goal.m_X.t - stored.t);
        if (const float length = vecLength(c); length > 0.0f)
            c = AllowedShare(AllowedLinearSpeed(bodySpeed + linear), length, dt) * c;

        const float4 r = quatNormalize(quatMul(quatConj(stored.q), goal.m_X.q));
        float4 turn = r;
        float4 a = RotationVector(r);
        if (const float angle = vecLength(a); angle > 0.0f)
        {
            a = AllowedShare(AllowedAngularSpeed(bodyAngle + angular), angle, dt) * a;
            // Rebuilds a quaternion from the shortened vector: the tangent of each half angle over
            // a w of 1, then normalised.
            turn = quatNormalize(float4(TanApprox(HalfWrappedAngle(a.x)), TanApprox(HalfWrappedAngle(a.y)),
                TanApprox(HalfWrappedAngle(a.z)), 1.0f));
        }
        // c is expressed under the old rotation, so the translation must be updated before the
        // rotation.
        stored.t = stored.t + quatRotate(stored.q, mul(c, stored.s));
        stored.q = quatNormalize(quatMul(stored.q, turn));
        goal.m_X = stored;
    }
    // Shifts the goal along the foot's z axis, in opposite directions for the two feet. Clearing y
    // below keeps the goal at its height even when the foot is tilted.
    const float side = (foot == 0 ? -1.0f : 1.0f) * avatar.m_Human->m_HumanScale * avatar.m_Human->m_FootOffset;
    float4 u = quatRotate(goal.m_X.q, float4(0, 0, side, 0));
    u.y = 0.0f;
    goal.m_X.t = goal.m_X.t + mul(u, state.m_AvatarX.s);
}

void SolveHumanIK(const AvatarConstant& avatar, const AvatarFrameInput&, AvatarFrameOutput& output, AvatarState& state,
    AvatarScratch& scratch, bool firstPass)
{
    if (!avatar.IsHuman() || output.m_SecondHumanPose == nullptr)
        return;
    const HumanBody& body = *avatar.m_Human;
    HumanPose& pose = *output.m_SecondHumanPose;
    const bool needIK = NeedsIK(pose);
    SkeletonPose& local = *scratch.m_SkeletonPose[0];
    SkeletonPose& global = *scratch.m_SkeletonPose[1];
    // The skeleton poses hold the root placed at the avatar transform, as the goals were computed.
    local.m_X.Get()[0] = PlaceRoot(state.m_AvatarX, pose.m_RootX, body.m_HumanScale);
    // On a later pass without weights nothing reads the global pose here, so it is not computed.
    if (needIK || firstPass)
    {
        ComputeGlobalPose(*body.m_Skeleton.Get(), local, global);
        if (firstPass)
        {
            // Hints are taken before the solver runs and on the first pass only; later passes
            // leave them as they are.
            for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
                pose.m_GoalArray[g].m_HintT = ComputeGoalHintPosition(body, global, g);
        }
        if (needIK)
            SolveHumanIKCore(body, pose, local, global, *scratch.m_SkeletonPose[2]);
    }
    // Stored whether or not the solver ran, because the next StabilizeFoot starts from these
    // transforms.
    state.m_LeftFootX = pose.m_GoalArray[0].m_X;
    state.m_RightFootX = pose.m_GoalArray[1].m_X;
    // Weights count for one pass; a further pass solves only if they have been raised again.
    ClearGoalWeights(pose);
}

void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarFrameInput&, AvatarFrameOutput& output,
    const AvatarState& state, AvatarScratch& scratch)
{
    if (!avatar.IsHuman())
        return;
    const HumanBody& body = *avatar.m_Human;
    const Skeleton& human = *body.m_Skeleton.Get();
    SkeletonPose& twisted = *scratch.m_SkeletonPose[1];
    // The twist goes into a copy, so skeleton pose 0 keeps the solved pose. Pose 1 is overwritten,
    // which ends its use as the global pose.
    CopySkeletonPose(*scratch.m_SkeletonPose[0], twisted);
    DistributeLimbTwist(body, twisted, *scratch.m_SkeletonPose[2]);

    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* defaults = avatar.m_AvatarSkeletonPose.Get();
    const int32_t* humanToAvatar = avatar.m_HumanSkeletonIndexArray.data.Get();
    if (skeleton == nullptr || defaults == nullptr || humanToAvatar == nullptr)
        return;
    const int32_t e = humanToAvatar[0];
    // A human root that maps to the avatar's node 0, or to a negative index, takes the avatar
    // transform. Otherwise the node keeps its default local transform and RehomeHumanRoot moves
    // the difference into its children.
    const xform rootLocal = e <= 0 ? state.m_AvatarX : defaults->m_X.Get()[e];
    RehomeHumanRoot(human, twisted, AvatarNodeGlobal(*skeleton, *defaults, state.m_AvatarX, e), rootLocal);
    if (output.m_LocalPose != nullptr)
    {
        // The order counts: the defaults come first, then the avatar transform in node 0, then the
        // human nodes over both. Avatar nodes without a human counterpart thus keep their
        // defaults.
        CopySkeletonPose(*defaults, *output.m_LocalPose);
        output.m_LocalPose->m_X.Get()[0] = state.m_AvatarX;
        ScatterSkeletonPose(twisted, *output.m_LocalPose, human.m_NodeCount, humanToAvatar);
    }
    else if (output.m_GlobalPose != nullptr)
    {
        // Reached only when no local pose is wanted; with both outputs set, the local one is
        // written.
        output.m_GlobalPose->m_X.Get()[0] = XformToMatrix(state.m_AvatarX);
        ScatterSkeletonMatrices(twisted, *output.m_GlobalPose, human.m_NodeCount, humanToAvatar);
    }
}
