/*
 * Exercises the twist, two-bone limb, stretch, hint and look-at functions one at a time, then
 * SolveHumanIKCore, which works on the whole body. Most tests build an IKFixture, change local
 * rotations through SetDoF and call Refresh so that the global pose agrees before the solver reads
 * it. They call Refresh again afterwards, because positions and global rotations are judged on
 * what the solver left in the local pose. Tests that need exact geometry use a bare chain of four
 * nodes instead, whose lengths and angles can be worked out by hand.
 */
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanIK.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/AnimationCore/Human/LimbIK.h"
#include "Runtime/AnimationCore/Human/LimbTwistAndGoals.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"
#include "Runtime/Animator/Tests/HumanRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace animrt::math;

// Radians in one degree: multiplying turns degrees into radians, dividing turns radians into
// degrees, so 20 * kDegree is about 0.349.
constexpr float kDegree = 0.017453292f;

// The rig in its default pose, a scratch global pose and helpers to read it.
struct IKFixture
{
    // Must stay the first member: members are initialised in declaration order, and the three
    // poses below are made by rig.NewPose().
    HumanRig rig;
    SkeletonPose* local;
    SkeletonPose* global;
    SkeletonPose* scratch;

    // The bones in omit are left out of the rig; the look-at cases use this to drop the neck or
    // the right eye.
    explicit IKFixture(std::vector<int32_t> omit = {})
        : rig(std::move(omit))
        , local(rig.NewPose())
        , global(rig.NewPose())
        , scratch(rig.NewPose())
    {
        rig.DefaultPoses(*local, *global);
    }
    int32_t Node(int32_t bone) const { return rig.Node(bone); }
    xform& Local(int32_t bone) { return local->m_X.Get()[Node(bone)]; }
    // Reads what the last Refresh or solver call stored, so after a change to the local pose it is
    // out of date until Refresh runs.
    xform& Global(int32_t bone) { return global->m_X.Get()[Node(bone)]; }
    // Changes the local rotation only. The x lane is the twist as a fraction of the bone's
    // m_Maximum.x, not an angle, so callers that start from an angle divide by that limit first.
    void SetDoF(int32_t bone, const float4& dof) { BoneDoFToRotation(*rig.skeleton, *local, dof, Node(bone)); }
    float4 DoF(int32_t bone) const { return BoneRotationToDoF(*rig.skeleton, *local, Node(bone)); }
    void Refresh() { ComputeGlobalPose(*rig.skeleton, *local, *global); }
    // Returns a copy, so a snapshot taken before a solver call is not altered by it.
    std::vector<xform> Locals() const { return {local->m_X.Get(), local->m_X.Get() + local->m_Count}; }
    // The global rotation carried into the bone's axes by its post-rotation, multiplied on the
    // right so that it acts in the bone's own space. Twist runs about the x axis of this frame,
    // and rotation goals are compared with it rather than with the raw node rotation.
    float4 Frame(int32_t bone) { return quatNormalize(quatMul(Global(bone).q, rig.Axes(bone).m_PostRotation)); }
};

float AngleBetween(const float4& a, const float4& b)
{
    // Rounding can push the cosine of two parallel vectors just past 1, where acos gives
    // not-a-number, hence the clamp. Neither vector may have zero length, since the quotient would
    // then be 0 / 0.
    return std::acos(std::clamp(dot(a, b) / (vecLength(a) * vecLength(b)), -1.0f, 1.0f));
}

void ExpectSameRotation(const float4& actual, const float4& expected, const char* what, float tolerance = 1e-5f)
{
    // A quaternion and its negative are the same rotation, so the actual one is first brought to
    // the expected one's sign; a plain comparison by lane would reject a correct result.
    ExpectFloat4Near(HemisphereSign(expected, actual) * actual, expected, what, tolerance);
}

TEST(LimbTwist, EndTwistMovesToTheMiddleBoneFromTheThresholdOn)
{
    // The first two angles lie on either side of the 0.05 degree threshold handed to
    // TransferEndTwist; the third is a twist of ordinary size.
    for (float degrees : {0.04f, 0.06f, 20.0f})
    {
        IKFixture fixture;
        const float maximum = fixture.rig.Axes(kLeftHand).m_Maximum.x;
        // Turns the angle into the normalised lane: 20 degrees is 0.349 radians, divided by the
        // hand's limit.
        fixture.SetDoF(kLeftHand, float4(degrees * kDegree / maximum, 0, 0, 0));
        fixture.Refresh();
        const std::vector<xform> before = fixture.Locals();
        const float4 handGlobal = fixture.Global(kLeftHand).q;
        const float forearmTwist = fixture.DoF(kLeftLowerArm).x;
        TransferEndTwist(*fixture.rig.body, *fixture.local, *fixture.global, kLeftLowerArm, kLeftHand, 0.05f);
        if (degrees < 0.05f)
        {
            // Compared exactly: below the threshold the transforms must not be rewritten at all,
            // not even with rounding-sized changes.
            EXPECT_EQ(fixture.Locals(), before) << degrees;
            continue;
        }
        fixture.Refresh();
        ExpectSameRotation(fixture.Global(kLeftHand).q, handGlobal, "hand keeps its global rotation");
        EXPECT_NEAR(fixture.DoF(kLeftHand).x, 0.0f, 1e-4f) << degrees;
        const float forearmMaximum = fixture.rig.Axes(kLeftLowerArm).m_Maximum.x;
        // The two bones can have different limits, so the forearm's gain is multiplied by its own
        // maximum and compared as an angle. For 20 degrees the forearm must gain about 0.349
        // radians.
        EXPECT_NEAR((fixture.DoF(kLeftLowerArm).x - forearmTwist) * forearmMaximum, degrees * kDegree, 2e-4f)
            << degrees;
    }
}

TEST(LimbTwist, ScaleBoneTwistKeepsTheChildAndTheBoneAxis)
{
    for (float factor : {0.0f, 0.5f, 1.0f})
    {
        IKFixture fixture;
        fixture.SetDoF(kLeftLowerArm, float4(0.6f, 0, 0.3f, 0));
        fixture.SetDoF(kLeftHand, float4(0.2f, 0.4f, -0.3f, 0));
        fixture.Refresh();
        const float4 handGlobal = fixture.Global(kLeftHand).q;
        // Twist turns the bone about this axis, so removing some of it must leave the axis where
        // it was; a moved axis would mean that swing was lost as well.
        const float4 axis = QuatXAxis(fixture.Frame(kLeftLowerArm));
        const float twist = fixture.DoF(kLeftLowerArm).x;
        ScaleBoneTwist(*fixture.rig.body, *fixture.local, *fixture.global, kLeftLowerArm, kLeftHand, factor);
        fixture.Refresh();
        ExpectSameRotation(fixture.Global(kLeftHand).q, handGlobal, "hand");
        ExpectFloat4Near(QuatXAxis(fixture.Frame(kLeftLowerArm)), axis, "forearm axis");
        // Factor 0 removes the twist and 1 keeps it; 0.5 leaves about 0.3 of the 0.6 set above.
        EXPECT_NEAR(fixture.DoF(kLeftLowerArm).x, factor * twist, 0.02f) << factor;
    }
}

TEST(LimbTwist, DistributeLimbTwistPassesTwistDownAndKeepsTheEnds)
{
    IKFixture fixture;
    const int32_t bones[] = {kLeftUpperArm, kLeftLowerArm, kRightUpperArm, kRightLowerArm, kLeftUpperLeg, kLeftLowerLeg,
        kRightUpperLeg, kRightLowerLeg};
    for (int32_t bone : bones)
        fixture.SetDoF(bone, float4(0.4f, 0, 0, 0));
    for (int32_t end : {kLeftHand, kRightHand, kLeftFoot, kRightFoot})
        fixture.SetDoF(end, float4(0.5f, 0.2f, 0.1f, 0));
    fixture.Refresh();
    // Filled in the order hands, then feet. The checking loop walks it with a running index, so
    // both loops must list the ends in the same order.
    std::vector<float4> ends;
    for (int32_t end : {kLeftHand, kRightHand, kLeftFoot, kRightFoot})
        ends.push_back(fixture.Global(end).q);
    DistributeLimbTwist(*fixture.rig.body, *fixture.local, *fixture.global);
    fixture.Refresh();
    size_t i = 0;
    for (int32_t end : {kLeftHand, kRightHand, kLeftFoot, kRightFoot})
        ExpectSameRotation(fixture.Global(end).q, ends[i++], HumanBoneName(uint32_t(end)), 1e-5f);
    // Each lower bone gives up half its twist and takes up what its upper bone gave away.
    for (int32_t bone : bones)
    {
        const bool upper
            = bone == kLeftUpperArm || bone == kRightUpperArm || bone == kLeftUpperLeg || bone == kRightUpperLeg;
        // An upper bone goes from 0.4 to 0.2. A lower bone drops from 0.4 to 0.2 and gains the
        // upper bone's 0.2, which brings it back to 0.4.
        EXPECT_NEAR(fixture.DoF(bone).x, upper ? 0.2f : 0.4f, 3e-4f) << HumanBoneName(uint32_t(bone));
    }
}

TEST(LimbGoals, AxisRotationsHintsAndLookAt)
{
    EXPECT_EQ(HumanGoalAxisRotation(0), HumanGoalAxisRotation(1));
    EXPECT_EQ(HumanGoalAxisRotation(2), float4(0.707107f, 0, 0.707107f, 0));

    IKFixture fixture;
    // The elbow hint must ignore the human scale while the knee hint moves with it: scale 0 leaves
    // the hint on the knee, and scale 2 shifts it by 0.25 * 2 = 0.5 against the foot frame's y
    // axis.
    for (float scale : {0.0f, 2.0f})
    {
        fixture.rig.body->m_HumanScale = scale;
        ExpectFloat4Near(
            ComputeGoalHintPosition(*fixture.rig.body, *fixture.global, 2), fixture.Global(kLeftLowerArm).t, "elbow");
        const float4 knee = fixture.Global(kLeftLowerLeg).t;
        const float4 up = quatRotate(fixture.Frame(kLeftFoot), float4(0, 1, 0, 0));
        ExpectFloat4Near(
            ComputeGoalHintPosition(*fixture.rig.body, *fixture.global, 0), knee - (0.25f * scale) * up, "knee");
    }

    // A bone at the origin looking along -x from its own position turns towards the target.
    const float4 target(0, 0, 2, 0);
    // The axis passed is +x although the bone looks along -x, so the check below turns -x and
    // expects +z. The target is 2 away, but only its direction shows in the result.
    const float4 full = LookAtRotation(float4(), float4(), float4(0, 0, 0, 1), float4(1, 0, 0, 0), target, 1.0f);
    ExpectFloat4Near(quatRotate(full, float4(-1, 0, 0, 0)), float4(0, 0, 1, 0), "turned onto the target");
    ExpectFloat4Near(LookAtRotation(float4(), float4(), float4(0, 0, 0, 1), float4(1, 0, 0, 0), target, 0.0f),
        float4(0, 0, 0, 1), "weight 0");
}

TEST(LimbIK, StretchLengthensOnlyNearTheReach)
{
    // The factors fit 1 + g * k * k, where k is (ratio - (1 - g)) / (2 * g) held between 0 and 1.
    // With g 0.1, ratio 0.85 gives a negative k and no stretch, ratio 1.0 gives k 0.5 and 1.025,
    // and ratio 1.2 gives k 1 and the full 1.1. Stretching therefore starts before the limb is
    // straight and never exceeds 1 + g.
    const struct
    {
        float g;
        float ratio;
        float factor;
    } cases[] = {
        {0, 0.5f, 1},
        {0, 1.0f, 1},
        {0, 1.5f, 1},
        {0, 3.0f, 1}, // g = 0: the quotient runs to infinity and k to 1
        {0.1f, 0.85f, 1},
        {0.1f, 1.0f, 1.025f},
        {0.1f, 1.2f, 1.1f},
        {0.1f, 5.0f, 1.1f},
    };
    for (const auto& c : cases)
    {
        IKFixture fixture;
        const int32_t top = fixture.Node(kLeftUpperLeg), middle = fixture.Node(kLeftLowerLeg),
                      end = fixture.Node(kLeftFoot);
        const float4 p0 = fixture.Global(kLeftUpperLeg).t;
        // The sum of both bone lengths, so ratio 1.0 puts the target exactly at the limb's full
        // reach.
        const float length = vecLength(fixture.Global(kLeftLowerLeg).t - p0)
            + vecLength(fixture.Global(kLeftFoot).t - fixture.Global(kLeftLowerLeg).t);
        const float4 target = p0 + (c.ratio * length) * float4(0, -1, 0, 0);
        // Copied by value before the call, because StretchLimb writes to the translations that
        // Local refers to.
        const float4 middleBefore = fixture.Local(kLeftLowerLeg).t, endBefore = fixture.Local(kLeftFoot).t;
        StretchLimb(*fixture.rig.skeleton, top, middle, end, target, float4(c.g, c.g, c.g, c.g), *fixture.local,
            *fixture.global);
        // Both translations take the same factor, so the limb keeps its proportions and bone
        // directions.
        ExpectFloat4Near(fixture.Local(kLeftLowerLeg).t, c.factor * middleBefore, "middle");
        ExpectFloat4Near(fixture.Local(kLeftFoot).t, c.factor * endBefore, "end");
    }
}

TEST(LimbIK, StretchLeavesALimbOfNoLengthAlone)
{
    // Fault: reach over length is 0 / 0 here, which made the stretch factor not a number and wrote
    // it into the translations.
    SkeletonNode nodes[4] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}};
    // Left at their defaults, which puts all four nodes at one point: both bones have length 0,
    // and the target passed below is at that point too.
    xform locals[4];
    xform globals[4];
    Skeleton skeleton {};
    skeleton.m_NodeCount = 4;
    skeleton.m_Node.Set(nodes);
    SkeletonPose local {};
    SkeletonPose global {};
    local.m_Count = global.m_Count = 4;
    local.m_X.Set(locals);
    global.m_X.Set(globals);
    ComputeGlobalPose(skeleton, local, global);
    StretchLimb(skeleton, 1, 2, 3, float4(), float4(0.1f, 0.1f, 0.1f, 0.1f), local, global);
    // A not-a-number lane compares unequal to everything, so these equality checks also catch one
    // that reached the translations.
    EXPECT_EQ(locals[2].t, float4());
    EXPECT_EQ(locals[3].t, float4());
}

TEST(LimbIK, TwoBoneLimbReachesStraightensAndBlends)
{
    // The function approximates x to the fourth power, hence the loose tolerances at 0.5 and 0.9.
    // An input of 1 must come back exactly, while 0 may give a tiny remainder.
    EXPECT_NEAR(FastFourthPower(0.5f), 0.0625f, 1e-3f);
    EXPECT_NEAR(FastFourthPower(0.9f), 0.6561f, 5e-3f);
    EXPECT_EQ(FastFourthPower(1.0f), 1.0f);
    EXPECT_LT(FastFourthPower(0.0f), 1e-30f);

    const struct
    {
        const char* what;
        int32_t top, middle, end;
        float4 offset; // of the goal from the end
        float beyond; // > 0: the goal that far beyond the limb's length, along the limb
    } cases[] = {
        {"left leg", kLeftUpperLeg, kLeftLowerLeg, kLeftFoot, float4(0.1f, 0.2f, 0.15f, 0), 0},
        {"right arm", kRightUpperArm, kRightLowerArm, kRightHand, float4(0.1f, -0.1f, 0.1f, 0), 0},
        {"left arm beyond reach", kLeftUpperArm, kLeftLowerArm, kLeftHand, float4(), 1.5f},
        {"right leg beyond reach", kRightUpperLeg, kRightLowerLeg, kRightFoot, float4(), 1.2f},
    };
    for (const auto& c : cases)
    {
        IKFixture fixture;
        // Bent a little, as a limb in a pose is.
        fixture.SetDoF(c.middle, float4(0.1f, 0, 0.3f, 0));
        fixture.Refresh();
        const float4 p0 = fixture.Global(c.top).t;
        // Rotations do not change bone lengths, so a + b measured here is still the limb's full
        // reach after the solve.
        const float a = vecLength(fixture.Global(c.middle).t - p0),
                    b = vecLength(fixture.Global(c.end).t - fixture.Global(c.middle).t);
        xform goal;
        // beyond is a factor on the full reach: 1.5 puts the goal at 1.5 * (a + b) from the top
        // joint. At 0 the goal is the current end moved by offset, which the limb can reach.
        goal.t = c.beyond > 0 ? p0 + (c.beyond * (a + b)) * vecNormalize(float4(0.3f, -1, 0.4f, 0))
                              : fixture.Global(c.end).t + c.offset;
        SolveTwoBoneLimb(*fixture.rig.skeleton, fixture.Node(c.top), fixture.Node(c.middle), fixture.Node(c.end), goal,
            *fixture.local, *fixture.global, 1.0f);
        fixture.Refresh();
        const float4 reach = fixture.Global(c.end).t - p0;
        if (c.beyond > 0)
        {
            // A limb that cannot reach has to straighten: its end lies a + b from the top joint,
            // on the line to the goal.
            EXPECT_NEAR(vecLength(reach), a + b, 1e-3f) << c.what;
            EXPECT_LT(AngleBetween(reach, goal.t - p0), 1e-3f) << c.what;
        }
        else
            EXPECT_LT(vecLength(fixture.Global(c.end).t - goal.t), 2e-3f) << c.what;

        // Weight 0 gives back the remembered rotations.
        IKFixture unweighted;
        // A fresh fixture given the same bend, since the first one already holds the solved pose.
        unweighted.SetDoF(c.middle, float4(0.1f, 0, 0.3f, 0));
        unweighted.Refresh();
        // These have to be copies; references would follow the solver's writes, and the checks
        // would compare the result with itself.
        const xform top = unweighted.Local(c.top), middle = unweighted.Local(c.middle);
        SolveTwoBoneLimb(*unweighted.rig.skeleton, unweighted.Node(c.top), unweighted.Node(c.middle),
            unweighted.Node(c.end), goal, *unweighted.local, *unweighted.global, 0.0f);
        ExpectSameRotation(unweighted.Local(c.top).q, top.q, c.what, 1e-6f);
        ExpectSameRotation(unweighted.Local(c.middle).q, middle.q, c.what, 1e-6f);
    }
}

// Four nodes without limit frames: root, top at the origin, middle bent up by height, end at x 1.
struct HintLimb
{
    SkeletonNode nodes[4] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}};
    xform locals[4];
    xform globals[4];
    Skeleton skeleton {};
    SkeletonPose local {};
    SkeletonPose global {};

    explicit HintLimb(float height)
    {
        // Translations are relative to the parent and nothing is rotated, so they simply add up:
        // the end is at (0.5 + 0.5, height - height), which is x 1 on the axis for any height.
        locals[2].t = float4(0.5f, height, 0, 0);
        locals[3].t = float4(0.5f, -height, 0, 0);
        skeleton.m_NodeCount = 4;
        skeleton.m_Node.Set(nodes);
        local.m_Count = global.m_Count = 4;
        local.m_X.Set(locals);
        global.m_X.Set(globals);
        ComputeGlobalPose(skeleton, local, global);
    }
    // The skeleton and both poses refer to arrays inside this object, so it is kept from being
    // copied.
    HintLimb(const HintLimb&) = delete;
};

TEST(LimbIK, HintTurnsTheLimbPlaneAndFadesInBetweenEpsilonAndTwice)
{
    constexpr float kEpsilon = 0.05f;
    // Bend in multiples of epsilon times the limb's length; the hint straight across the bend, a
    // quarter turn away.
    const struct
    {
        const char* what;
        float bend;
        float weight;
        float4 hint;
        // At half strength the tangent of half the angle is halved, not the angle. A quarter turn
        // has tan 45 = 1; half of that is 0.5, whose arctangent is 26.565 degrees, so the limb
        // turns 53.13 degrees rather than 45. A hint on the line from top to end defines no plane
        // and turns nothing.
        float degrees;
    } cases[] = {
        {"nearly straight", 0.9f, 1, float4(0.5f, 0, 1, 0), 0},
        {"halfway faded in", 1.5f, 1, float4(0.5f, 0, 1, 0), 2 * 26.565051f},
        {"fully faded in", 3, 1, float4(0.5f, 0, 1, 0), 90},
        {"half weight", 3, 0.5f, float4(0.5f, 0, 1, 0), 2 * 26.565051f},
        {"hint on the axis", 3, 1, float4(2, 0, 0, 0), 0},
    };
    for (const auto& c : cases)
    {
        // The wanted height is a fraction of the limb's length, which itself grows with the
        // height, so it is found by repetition. For bend 3 the values run 0.15, 0.1566, 0.1572,
        // 0.1572, settled well within the tolerance.
        float height = 0.0f;
        for (int i = 0; i < 4; ++i)
            height = c.bend * kEpsilon * 2.0f * std::sqrt(0.25f + height * height);
        HintLimb limb(height);
        ApplyLimbHint(limb.skeleton, 1, 2, 3, c.hint, limb.local, limb.global, c.weight, kEpsilon);
        ComputeGlobalPose(limb.skeleton, limb.local, limb.global);
        // The offset of the middle joint from the limb's axis. It starts along +y, and the hint
        // lies towards +z, so atan2(z, y) reads 0 degrees for an unturned limb and 90 for one
        // turned fully.
        const float4 bend = limb.globals[2].t - float4(0.5f, 0, 0, 0);
        EXPECT_NEAR(std::atan2(bend.z, bend.y) / kDegree, c.degrees, 0.05f) << c.what;
    }
}

TEST(HumanIK, GoalsInOrderLeftFootRightFootLeftHandRightHand)
{
    // The order is that of m_GoalArray: index 0 here must be the limb that goal 0 drives.
    const int32_t ends[] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};
    for (uint32_t goal = 0; goal < 4; ++goal)
    {
        IKFixture fixture;
        for (int32_t middle : {kLeftLowerLeg, kRightLowerLeg, kLeftLowerArm, kRightLowerArm})
            fixture.SetDoF(middle, float4(0, 0, 0.3f, 0));
        fixture.Refresh();
        std::vector<float4> before;
        for (int32_t end : ends)
            before.push_back(fixture.Global(end).t);
        HumanPose pose;
        // Towards the body, within reach.
        const float4 offsets[] = {float4(0.05f, 0.1f, 0.08f, 0), float4(-0.05f, 0.1f, 0.08f, 0),
            float4(-0.1f, 0.1f, 0.08f, 0), float4(0.1f, 0.1f, 0.08f, 0)};
        pose.m_GoalArray[goal].m_X.t = before[goal] + offsets[goal];
        pose.m_GoalArray[goal].m_WeightT = 3.0f; // clamped to 1
        SolveHumanIKCore(*fixture.rig.body, pose, *fixture.local, *fixture.global, *fixture.scratch);
        fixture.Refresh();
        for (uint32_t other = 0; other < 4; ++other)
        {
            // Only the chosen goal has a weight, so the other three ends must stay where they
            // were. A goal applied to the wrong limb fails twice, at the limb that moved and at
            // the one that did not.
            const float4 wanted = other == goal ? pose.m_GoalArray[goal].m_X.t : before[other];
            EXPECT_LT(vecLength(fixture.Global(ends[other]).t - wanted), 3e-3f)
                << "goal " << goal << ", " << HumanBoneName(uint32_t(ends[other]));
        }
    }
}

TEST(HumanIK, StretchAllowanceOfLegsAndArms)
{
    const struct
    {
        float leg;
        float arm;
    } allowances[] = {{0.2f, 0}, {0, 0.2f}};
    // One run lets only the legs stretch and the other only the arms, so an allowance used for the
    // wrong pair of limbs shows up in both.
    for (const auto& allowance : allowances)
    {
        IKFixture fixture;
        fixture.rig.body->m_LegStretchAllowance = allowance.leg;
        fixture.rig.body->m_ArmStretchAllowance = allowance.arm;
        HumanPose pose;
        const int32_t tops[] = {kLeftUpperLeg, kRightUpperLeg, kLeftUpperArm, kRightUpperArm};
        const int32_t ends[] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};
        for (uint32_t g = 0; g < 4; ++g)
        {
            const float4 p0 = fixture.Global(tops[g]).t;
            // 5% beyond the limb's length, along it.
            pose.m_GoalArray[g].m_X.t = p0 + 1.05f * (fixture.Global(ends[g]).t - p0);
            pose.m_GoalArray[g].m_WeightT = 1.0f;
        }
        SolveHumanIKCore(*fixture.rig.body, pose, *fixture.local, *fixture.global, *fixture.scratch);
        fixture.Refresh();
        for (uint32_t g = 0; g < 4; ++g)
        {
            const bool stretches = (g < 2 ? allowance.leg : allowance.arm) > 0;
            const float miss = vecLength(fixture.Global(ends[g]).t - pose.m_GoalArray[g].m_X.t);
            // On the curve checked in StretchLengthensOnlyNearTheReach, an allowance of 0.2 at
            // ratio 1.05 gives k 0.625 and a factor of about 1.078, enough to cover the missing
            // 5%. With no allowance the end must stay short of the goal.
            if (stretches)
                EXPECT_LT(miss, 2e-3f) << "goal " << g;
            else
                EXPECT_GT(miss, 0.02f) << "goal " << g;
        }
    }
}

TEST(HumanIK, RotationGoalsSetTheEndFrameAndMoveTwistToTheMiddle)
{
    IKFixture fixture;
    HumanPose pose;
    const float4 wanted = quatNormalize(float4(0.3f, -0.2f, 0.5f, 0.8f));
    // Goal 2 is the left hand. Only its rotation weight is set, so its position does not pull on
    // the arm.
    pose.m_GoalArray[2].m_X.q = wanted;
    pose.m_GoalArray[2].m_WeightR = 1.0f;
    const float4 otherHand = fixture.Global(kRightHand).q;
    SolveHumanIKCore(*fixture.rig.body, pose, *fixture.local, *fixture.global, *fixture.scratch);
    fixture.Refresh();
    ExpectSameRotation(fixture.Frame(kLeftHand), wanted, "left hand frame", 1e-4f);
    // The hand reaches the wanted frame with almost no twist of its own; the forearm must have
    // taken it over, which the next check confirms.
    EXPECT_NEAR(fixture.DoF(kLeftHand).x, 0.0f, 1e-3f);
    EXPECT_GT(std::fabs(fixture.DoF(kLeftLowerArm).x), 0.01f);
    ExpectSameRotation(fixture.Global(kRightHand).q, otherHand, "right hand untouched");
}

TEST(HumanIK, NoWeightsLeaveThePoseAlone)
{
    IKFixture fixture;
    fixture.SetDoF(kLeftLowerArm, float4(0.2f, 0, 0.4f, 0));
    fixture.Refresh();
    const std::vector<xform> before = fixture.Locals();
    HumanPose pose;
    // This position and the goals below lie away from the pose, so using one of them without its
    // weight would visibly move a bone.
    pose.m_LookAtPosition = float4(1, 2, 3, 0);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X.t = float4(5, 5, 5, 0);
    SolveHumanIKCore(*fixture.rig.body, pose, *fixture.local, *fixture.global, *fixture.scratch);
    // Exact equality: with no weights, the pass may not even take rotations apart and rebuild
    // them, as rounding would show here.
    EXPECT_EQ(fixture.Locals(), before);
}

TEST(HumanIK, HeadAndEyesTurnTowardsTheLookAtPosition)
{
    const struct
    {
        const char* what;
        std::vector<int32_t> omit;
        // In these rows the z lane weights the head and the w lane the eyes, so each row turns one
        // kind of bone.
        float4 weight;
        int32_t bone;
        float4 axis; // the look direction in the bone's frame
        float degrees; // left between look and target at most (the head aims from between the eyes)
    } cases[] = {
        {"head", {}, float4(0, 0, 1, 0), kHead, float4(0, -1, 0, 0), 5},
        {"head without neck", {kNeck}, float4(0, 0, 1, 0), kHead, float4(0, -1, 0, 0), 5},
        {"left eye", {}, float4(0, 0, 0, 1), kLeftEye, float4(1, 0, 0, 0), 0.5f},
        {"right eye", {}, float4(0, 0, 0, 1), kRightEye, float4(1, 0, 0, 0), 0.5f},
        {"left eye without the right", {kRightEye}, float4(0, 0, 0, 1), kLeftEye, float4(1, 0, 0, 0), 0.5f},
        {"head without the right eye", {kRightEye}, float4(0, 0, 1, 0), kHead, float4(0, -1, 0, 0), 1},
    };
    for (const auto& c : cases)
    {
        IKFixture fixture(c.omit);
        HumanPose pose;
        pose.m_LookAtPosition = float4(1.5f, 2.2f, -1, 0);
        pose.m_LookAtWeight = c.weight;
        // Captures by reference and reads the global pose at each call, so the second call needs
        // the Refresh before it. It measures from the bone's own position, which is why head rows
        // with both eyes present are allowed 5 degrees.
        const auto missed = [&]
        {
            const float4 origin = fixture.Global(c.bone).t;
            return AngleBetween(quatRotate(fixture.Frame(c.bone), c.axis), pose.m_LookAtPosition - origin) / kDegree;
        };
        const float before = missed();
        SolveHumanIKCore(*fixture.rig.body, pose, *fixture.local, *fixture.global, *fixture.scratch);
        fixture.Refresh();
        // Makes sure the bone started well off the target; otherwise the next check could pass
        // without any turning.
        EXPECT_GT(before, 20.0f) << c.what;
        EXPECT_LT(missed(), c.degrees) << c.what;
    }
}
TEST(HumanIK, FullAngleLimitReplacesTheTarget)
{
    // With the x lane at 1 the turn M from the head's look line onto the target is cut to
    // (M.xyz * M.w, 1), not renormalised, and the pass carries on towards the point it reaches:
    // the same as an unlimited pass aimed at that point.
    IKFixture limited;
    // Copied before the solve, because the expected point must come from the head's starting
    // transform.
    const xform head = limited.Global(kHead);
    const xform* reference = limited.rig.body->m_SkeletonPose.Get()->m_X.Get();
    // The midpoint of the eyes in the body's reference pose, used as an offset in the head's
    // space; the next line scales, turns and moves it into global space.
    const float4 between = 0.5f * (reference[limited.Node(kLeftEye)].t + reference[limited.Node(kRightEye)].t);
    const float4 eyes = head.t + quatRotate(head.q, mul(head.s, between));
    const float4 target(1.5f, 2.2f, -1, 0);
    // The look line is given the target's distance, so that turning it fully would end on the
    // target itself.
    const float4 look = quatRotate(limited.Frame(kHead), float4(0, -vecLength(target - eyes), 0, 0));
    float4 turn = quatNormalize(ShortestArc(look, target - eyes));
    // For a turn of 60 degrees, w is 0.866 and the xyz part has length 0.5; the cut leaves length
    // 0.433 beside a w of 1. Normalising here would give a different point from the next line.
    turn = float4(turn.x * turn.w, turn.y * turn.w, turn.z * turn.w, 1);
    const float4 reached = eyes + quatRotate(turn, look);
    // Ensures the limit really moves the aim; if both points lay in the same direction, the two
    // passes would agree even with the limit ignored.
    EXPECT_GT(AngleBetween(reached - eyes, target - eyes), 0.5f * kDegree);

    HumanPose pose;
    pose.m_LookAtPosition = target;
    pose.m_LookAtWeight = float4(1, 0.4f, 1, 1);
    SolveHumanIKCore(*limited.rig.body, pose, *limited.local, *limited.global, *limited.scratch);
    // Starts from the default pose again, and only the target and the x lane differ from the first
    // pass, so equal results come from the limit alone.
    IKFixture unlimited;
    pose.m_LookAtPosition = reached;
    pose.m_LookAtWeight.x = 0;
    SolveHumanIKCore(*unlimited.rig.body, pose, *unlimited.local, *unlimited.global, *unlimited.scratch);
    // Local rotations are compared so that each bone is judged by itself, without errors inherited
    // from its parents.
    for (int32_t bone : {kSpine, kChest, kNeck, kHead, kLeftEye, kRightEye})
        ExpectSameRotation(limited.Local(bone).q, unlimited.Local(bone).q, HumanBoneName(uint32_t(bone)), 1e-5f);
}
} // namespace
