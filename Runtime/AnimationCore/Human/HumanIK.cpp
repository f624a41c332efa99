/*
 * Bends a humanoid pose towards a look-at position and four limb goals, and spreads limb twist
 * along arms and legs. One short-lived solver holds references to the caller's local and global
 * poses, and its steps edit them in turn. Each turn changes one bone's global rotation and writes
 * that bone's local rotation back, so the global transforms of the bones below it are out of date
 * until the chain is recomputed from the local pose. That is why chain updates stand between the
 * steps, and why the steps cannot be reordered freely.
 */
#include "Runtime/AnimationCore/Human/HumanIK.h"

#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/AnimationCore/Human/LimbIK.h"
#include "Runtime/AnimationCore/Human/LimbTwistAndGoals.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"

#include <algorithm>

using namespace animrt::math;

namespace
{
constexpr float kHintEpsilon = 0.05f;
const float4 kLookAxis(0, 1, 0, 0); // the head looks along -Y of its frame
const float4 kEyeAxis(-1, 0, 0, 0);

class HumanIKSolver
{
public:
    HumanIKSolver(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose)
        : m_Body(body)
        , m_Skeleton(*body.m_Skeleton.Get())
        , m_LocalPose(localPose)
        , m_GlobalPose(globalPose)
    {
    }

    // The index comes back unchecked, so optional bones such as the chest, neck and eyes must pass
    // Has first. The other bones rely on a validated body.
    int32_t Node(int32_t bone) const { return m_Body.m_HumanBoneIndex[bone]; }
    bool Has(int32_t bone) const { return HasHumanBone(m_Body, bone); }
    xform& Global(int32_t bone) { return m_GlobalPose.m_X.Get()[Node(bone)]; }

    // The bone's global rotation followed by its axes' post-rotation, which is the frame that look
    // axes and goal rotations are expressed in. A bone without axes uses its plain global
    // rotation.
    float4 Frame(int32_t bone)
    {
        const BoneAxes* axes = GetBoneAxes(m_Skeleton, Node(bone));
        return quatNormalize(quatMul(Global(bone).q, axes != nullptr ? axes->m_PostRotation : float4(0, 0, 0, 1)));
    }

    // The rotation is in global space, hence the multiplication from the left. The index range is
    // this one bone, so call GlobalChain before reading the global transform of a bone below it.
    void Apply(const float4& rotation, int32_t bone)
    {
        Global(bone).q = quatNormalize(quatMul(rotation, Global(bone).q));
        ComputeLocalRotations(m_Skeleton, m_GlobalPose, m_LocalPose, Node(bone), Node(bone));
    }

    void GlobalChain(int32_t bone, int32_t stop)
    {
        ComputeGlobalChain(m_Skeleton, m_LocalPose, m_GlobalPose, Node(bone), Node(stop));
    }

    // Between the eyes when both exist, from the reference pose, else the head.
    float4 EyeCentre()
    {
        const xform& head = Global(kHead);
        if (!Has(kLeftEye) || !Has(kRightEye))
            return head.t;
        const xform* reference = m_Body.m_SkeletonPose.Get()->m_X.Get();
        // The average is used as an offset in the head's own space, then scaled, rotated and moved
        // by the head's current global transform. It therefore follows the head as it turns.
        const float4 between = 0.5f * (reference[Node(kLeftEye)].t + reference[Node(kRightEye)].t);
        return head.t + quatRotate(head.q, mul(head.s, between));
    }

    // The weights are x for the angle limit, y for spine and chest, z for neck and head, and w for
    // the eyes. A part whose weight is zero is skipped, and an x of zero leaves the target
    // unlimited.
    void LookAt(const float4& lookAtPosition, const float4& lookAtWeight)
    {
        const float4 w(std::clamp(lookAtWeight.x, 0.0f, 1.0f), std::clamp(lookAtWeight.y, 0.0f, 1.0f),
            std::clamp(lookAtWeight.z, 0.0f, 1.0f), std::clamp(lookAtWeight.w, 0.0f, 1.0f));
        float4 target = lookAtPosition;
        const float4 eyes = EyeCentre();
        if (w.x > 0.0f)
            target = LimitLookAngle(eyes, target, w.x);
        if (w.y > 0.0f)
        {
            // The spine takes half the weight when a chest follows to continue the turn: a y of
            // 0.8 gives the spine 0.4 and the chest 0.8. Without a chest the spine takes the full
            // 0.8.
            const bool hasChest = Has(kChest);
            Apply(LookAtRotation(
                      Global(kSpine).t, Global(kHead).t, Frame(kHead), kLookAxis, target, hasChest ? 0.5f * w.y : w.y),
                kSpine);
            if (hasChest)
            {
                // Turning the spine has moved the chest and head, and the chest's turn is measured
                // from their new places.
                GlobalChain(kHead, kSpine);
                Apply(LookAtRotation(Global(kChest).t, Global(kHead).t, Frame(kHead), kLookAxis, target, w.y), kChest);
            }
        }
        if (w.z > 0.0f)
        {
            GlobalChain(kHead, kSpine);
            if (Has(kNeck))
                Apply(LookAtRotation(Global(kNeck).t, EyeCentre(), Frame(kHead), kLookAxis, target, 0.5f * w.z), kNeck);
            // The first round still sees the head as it was before the neck turned; the next two
            // correct it.
            for (int round = 0; round < 3; ++round)
            {
                // Squaring makes partial weights gentler per round: a z of 0.5 turns the head with
                // 0.25 each time, while 1 stays 1.
                Apply(LookAtRotation(Global(kHead).t, EyeCentre(), Frame(kHead), kLookAxis, target, w.z * w.z), kHead);
                GlobalChain(kHead, kHead);
            }
        }
        if (w.w > 0.0f)
        {
            for (int32_t eye : {kLeftEye, kRightEye})
            {
                if (!Has(eye))
                    continue;
                // The eyes hang below every bone turned so far, so the refresh starts at the
                // spine. Each eye is then aimed from its own position.
                GlobalChain(eye, kSpine);
                Apply(LookAtRotation(Global(eye).t, Global(eye).t, Frame(eye), kEyeAxis, target, w.w), eye);
            }
        }
    }

    // Keeps the target within the allowed angle of the head's current look line.
    float4 LimitLookAngle(const float4& eyes, const float4& target, float limit)
    {
        const float4 toTarget = target - eyes;
        // The look line is made as long as the distance to the target, so turning it gives a point
        // at that same distance.
        const float4 look = quatRotate(Frame(kHead), float4(0, -vecLength(toTarget), 0, 0));
        float4 turn = ShortestArc(look, toTarget);
        turn = quatNormalize(turn);
        // A quaternion and its negative are the same rotation. With w at or above zero, w is the
        // cosine of half the shorter turn and can be compared with the limit.
        if (turn.w < 0.0f)
            turn = -1.0f * turn;
        // Cosine of half the allowed turn, which is (1 - limit) * 180 degrees. A limit of 0.5
        // allows 90 degrees, so o is cos 45, about 0.71.
        const float o = fastCos(0.5f * (1.0f - limit) * 180.0f * 0.017453292f);
        if (o > turn.w)
        {
            // Beyond the limit the turn shrinks again the further the target lies outside. With o
            // at 0.71 and turn.w at 0.5 (120 degrees), t is about 0.29 and the result turns about
            // 75 degrees. A target straight behind has turn.w 0 and t 1, which gives no turn at
            // all. Since turn.w is not negative, o is above zero here and the division is defined.
            const float t = (o - turn.w) / o;
            turn = float4(turn.x * (1.0f - t), turn.y * (1.0f - t), turn.z * (1.0f - t), o + (1.0f - o) * t);
        }
        return eyes + quatRotate(turn, look);
    }

    void ReachGoals(const HumanPose& pose)
    {
        for (uint32_t i = 0; i < HumanPose::kGoalCount; ++i)
        {
            const HumanGoal& goal = pose.m_GoalArray[i];
            const HumanLimb& limb = GetHumanLimb(i);
            const int32_t top = Node(limb.top), middle = Node(limb.middle), end = Node(limb.end);
            if (goal.m_WeightT > 0.0f)
            {
                const float t = std::min(goal.m_WeightT, 1.0f);
                GlobalChain(limb.end, kHips);
                const float4 endPosition = Global(limb.end).t;
                // Stretching gets a target already moved by the weight, while the two-bone solve
                // below takes the full goal and the weight separately. With t at 0.25 and the goal
                // 4 units away, the stretch target is 1 unit away.
                const float4 target = endPosition + t * (goal.m_X.t - endPosition);
                // Scaling the allowance by the weight lets stretching fade in with the goal. Goals
                // 0 and 1 are the feet, the others the hands.
                const float g = t * (i < 2 ? m_Body.m_LegStretchAllowance : m_Body.m_ArmStretchAllowance);
                StretchLimb(m_Skeleton, top, middle, end, target, float4(g, g, g, g), m_LocalPose, m_GlobalPose);
                GlobalChain(limb.end, limb.top);
                SolveTwoBoneLimb(m_Skeleton, top, middle, end, goal.m_X, m_LocalPose, m_GlobalPose, t);
            }
            // The hint has its own weight and applies even when the position weight is zero. It
            // follows the reach because it works on the limb as already bent.
            if (goal.m_HintWeightT > 0.0f)
            {
                GlobalChain(limb.end, limb.top);
                ApplyLimbHint(m_Skeleton, top, middle, end, goal.m_HintT, m_LocalPose, m_GlobalPose,
                    std::min(goal.m_HintWeightT, 1.0f), kHintEpsilon);
            }
        }
    }

    void TurnGoals(const HumanPose& pose, SkeletonPose& secondGlobalPose)
    {
        for (uint32_t j = 0; j < HumanPose::kGoalCount; ++j)
        {
            const HumanGoal& goal = pose.m_GoalArray[j];
            if (!(goal.m_WeightR > 0.0f))
                continue;
            const float r = std::min(goal.m_WeightR, 1.0f);
            const HumanLimb& limb = GetHumanLimb(j);
            GlobalChain(limb.end, kHips);
            const float4 frame = Frame(limb.goalBone);
            float4 wanted = goal.m_X.q;
            // Flipping the sign makes the blend take the shorter way round.
            if (dot(wanted, frame) < 0.0f)
                wanted = -1.0f * wanted;
            const float4 blended = quatNormalize(frame + r * (wanted - frame));
            const BoneAxes* axes = GetBoneAxes(m_Skeleton, Node(limb.goalBone));
            const float4 post = axes != nullptr ? axes->m_PostRotation : float4(0, 0, 0, 1);
            // Frame multiplied the bone's rotation by the post-rotation, so its conjugate is
            // multiplied back in to turn the blended frame into a bone rotation.
            SetEndBoneFromGoal(m_Body, quatNormalize(quatMul(blended, quatConj(post))), j, m_LocalPose, m_GlobalPose,
                secondGlobalPose);
        }
    }

private:
    const HumanBody& m_Body;
    const Skeleton& m_Skeleton;
    SkeletonPose& m_LocalPose;
    SkeletonPose& m_GlobalPose;
};
} // namespace

void SolveHumanIKCore(const HumanBody& body, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
    SkeletonPose& secondGlobalPose)
{
    // Looking comes first because turning the spine and chest carries the arms along and would
    // pull hands off goals already reached. Goal rotations come last because bending a limb also
    // turns its hand or foot.
    HumanIKSolver solver(body, localPose, globalPose);
    solver.LookAt(pose.m_LookAtPosition, pose.m_LookAtWeight);
    solver.ReachGoals(pose);
    solver.TurnGoals(pose, secondGlobalPose);
}

void DistributeLimbTwist(const HumanBody& body, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const struct
    {
        int32_t parent;
        int32_t child;
        float share;
    } pairs[] = {{kLeftLowerArm, kLeftHand, body.m_ForearmTwistShare},
        {kLeftUpperArm, kLeftLowerArm, body.m_UpperArmTwistShare},
        {kRightLowerArm, kRightHand, body.m_ForearmTwistShare},
        {kRightUpperArm, kRightLowerArm, body.m_UpperArmTwistShare},
        {kLeftLowerLeg, kLeftFoot, body.m_LowerLegTwistShare},
        {kLeftUpperLeg, kLeftLowerLeg, body.m_UpperLegTwistShare},
        {kRightLowerLeg, kRightFoot, body.m_LowerLegTwistShare},
        {kRightUpperLeg, kRightLowerLeg, body.m_UpperLegTwistShare}};
    // In each limb the outer pair comes before the inner one, so the upper bone's step sees the
    // lower bone after its own twist step.
    for (const auto& pair : pairs)
        ScaleBoneTwist(body, localPose, globalPose, pair.parent, pair.child, pair.share);
}
