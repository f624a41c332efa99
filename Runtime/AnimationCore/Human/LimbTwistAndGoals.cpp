/*
 * Supplies the fixed per-goal limb data and moves twist along a limb without turning its end. The
 * two twist functions share one pattern: reset the rotation above the chain, compute the chain's
 * global rotations, save those to keep, change the local twist, then solve the end's local
 * rotation from its saved global. SetEndBoneFromGoal writes the end bone first and then hands over
 * to TransferEndTwist. Results land in the local pose; the global pose is working space and
 * afterwards no longer matches the rig above the limb.
 */
#include "Runtime/AnimationCore/Human/LimbTwistAndGoals.h"

#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"

#include <cmath>

using namespace animrt::math;

namespace
{
// Indexed by goal: left foot, right foot, left hand, right hand. ComputeGoalHintPosition tells
// feet from hands by this order.
constexpr HumanLimb kLimbs[4]
    = {{kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot}, {kRightFoot, kRightUpperLeg, kRightLowerLeg, kRightFoot},
        {kLeftHand, kLeftUpperArm, kLeftLowerArm, kLeftHand}, {kRightHand, kRightUpperArm, kRightLowerArm, kRightHand}};

// In degrees; a smaller twist stays in the end bone.
constexpr float kSetGoalTwistThreshold = 0.05f;

// Clears the global rotation of node's parent so that the chain below is relative to it.
void DetachParent(const Skeleton& skeleton, SkeletonPose& globalPose, int32_t node)
{
    const int32_t parent = skeleton.m_Node.Get()[node].m_ParentIndex;
    if (parent >= 0)
        globalPose.m_X.Get()[parent].q = float4(0, 0, 0, 1);
}

// The local rotation for which conj(pre) * local * post is the identity, so the bone has neither
// twist nor swing in its limit frame.
float4 ZeroDoFRotation(const BoneAxes& axes)
{
    return quatNormalize(quatMul(axes.m_PreRotation, quatConj(axes.m_PostRotation)));
}
} // namespace

const HumanLimb& GetHumanLimb(uint32_t goal)
{
    return kLimbs[goal];
}

float4 HumanGoalAxisRotation(uint32_t goal)
{
    static const float4 kAxes[4] = {float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.5f, -0.5f, 0.5f, 0.5f),
        float4(0.707107f, 0, 0.707107f, 0), float4(0, 0.707107f, 0, 0.707107f)};
    return kAxes[goal];
}

float4 ComputeGoalHintPosition(const HumanBody& body, const SkeletonPose& globalPose, uint32_t goal)
{
    const HumanLimb& limb = kLimbs[goal];
    const xform* global = globalPose.m_X.Get();
    const float4 middle = global[body.m_HumanBoneIndex[limb.middle]].t;
    if (goal >= 2)
        return middle;
    // Only feet get here. With a human scale of 1 and an upright foot, the hint lies 0.25 below
    // the knee; without a limit frame the foot's own y axis counts as up.
    const int32_t end = body.m_HumanBoneIndex[limb.end];
    const BoneAxes* axes = GetBoneAxes(*body.m_Skeleton.Get(), end);
    const float4 post = axes != nullptr ? axes->m_PostRotation : float4(0, 0, 0, 1);
    const float4 up = quatRotate(quatNormalize(quatMul(global[end].q, post)), float4(0, 1, 0, 0));
    return middle - (0.25f * body.m_HumanScale) * up;
}

float4 LookAtRotation(
    const float4& pivot, const float4& point, const float4& q, const float4& v, const float4& target, float weight)
{
    // Takes the spot now looked at, as far from point as the target is, and turns the line from
    // pivot to it onto the line from pivot to target. With pivot and point at the origin, q the
    // identity, v (0, 0, -1) and target (2, 0, 0), from is (0, 0, 2), giving a quarter turn about
    // y before weighting.
    const float distance = vecLength(target - point);
    const float4 from = point - quatRotate(q, distance * v) - pivot;
    const float4 to = target - pivot;
    return quatNormalize(quatPartial(quatNormalize(ShortestArc(from, to)), weight));
}

void ScaleBoneTwist(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t parentBone,
    int32_t childBone, float factor)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    const int32_t parent = body.m_HumanBoneIndex[parentBone];
    const int32_t child = body.m_HumanBoneIndex[childBone];
    xform* local = localPose.m_X.Get();
    xform* global = globalPose.m_X.Get();
    DetachParent(skeleton, globalPose, parent);
    ComputeGlobalRotations(skeleton, localPose, globalPose, child, parent);
    const float4 saved = local[parent].q;
    const float4 childGlobal = global[child].q;
    // dof.x holds the twist. The rotation saved above is the reference for the swing once the bone
    // is rebuilt from its angles.
    float4 dof = BoneRotationToDoF(skeleton, localPose, parent);
    dof.x *= factor;
    BoneDoFToRotation(skeleton, localPose, dof, parent);
    AlignBoneSwing(skeleton, saved, local[parent].q, parent);
    ComputeGlobalRotations(skeleton, localPose, globalPose, child, parent);
    // The pass above turned the child along with its parent. Restoring the saved global and
    // solving the child's local alone cancels that.
    global[child].q = childGlobal;
    ComputeLocalRotations(skeleton, globalPose, localPose, child, child);
}

void TransferEndTwist(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t middleBone,
    int32_t endBone, float thresholdDegrees)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    const int32_t middle = body.m_HumanBoneIndex[middleBone];
    const int32_t end = body.m_HumanBoneIndex[endBone];
    const BoneAxes* middleAxes = GetBoneAxes(skeleton, middle);
    const BoneAxes* endAxes = GetBoneAxes(skeleton, end);
    if (middleAxes == nullptr || endAxes == nullptr)
        return;
    xform* local = localPose.m_X.Get();
    xform* global = globalPose.m_X.Get();
    DetachParent(skeleton, globalPose, middle);
    ComputeGlobalRotations(skeleton, localPose, globalPose, end, middle);
    const float4 saved = local[middle].q;
    const float4 endGlobal = global[end].q;

    const float4 twist
        = quatNormalize(quatMul(quatMul(quatConj(endAxes->m_PreRotation), local[end].q), endAxes->m_PostRotation));
    // The angle is 2 * atan(x / w): x 0.0872 and w 0.9962 give 10 degrees. A w of 0 is a half
    // turn, and the tiny divisor keeps the result near 180 degrees.
    const float w = twist.w != 0.0f ? twist.w : 1e-6f;
    if (std::fabs(2.0f * std::atan(twist.x / w) * 57.29578f) < thresholdDegrees)
        return;

    // With both bones at zero, carry is the turn from the end's neutral global rotation to its
    // real one. Applied to the middle bone it brings swing as well as twist, so the bone is then
    // aligned to its saved swing, and the end's local rotation takes up what remains.
    local[middle].q = ZeroDoFRotation(*middleAxes);
    local[end].q = ZeroDoFRotation(*endAxes);
    ComputeGlobalRotations(skeleton, localPose, globalPose, end, middle);
    // The middle bone's parent is the identity here, so its local rotation is its global one.
    const float4 carry = quatMul(endGlobal, quatConj(global[end].q));
    local[middle].q = quatNormalize(quatMul(carry, local[middle].q));
    AlignBoneSwing(skeleton, saved, local[middle].q, middle);
    ComputeGlobalRotations(skeleton, localPose, globalPose, end, middle);
    global[end].q = endGlobal;
    ComputeLocalRotations(skeleton, globalPose, localPose, end, end);
}

void SetEndBoneFromGoal(const HumanBody& body, const float4& goalRotation, uint32_t goal, SkeletonPose& localPose,
    const SkeletonPose& parentGlobalPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    const HumanLimb& limb = kLimbs[goal];
    const int32_t end = body.m_HumanBoneIndex[limb.goalBone];
    const int32_t parent = skeleton.m_Node.Get()[end].m_ParentIndex;
    // Read from a pose of its own because TransferEndTwist works in globalPose with the rotation
    // above the limb reset. Without a parent the goal rotation is already the local one.
    const float4 parentRotation = parent >= 0 ? parentGlobalPose.m_X.Get()[parent].q : float4(0, 0, 0, 1);
    localPose.m_X.Get()[end].q = quatNormalize(quatMul(quatConj(parentRotation), goalRotation));
    TransferEndTwist(body, localPose, globalPose, limb.middle, limb.end, kSetGoalTwistThreshold);
}
