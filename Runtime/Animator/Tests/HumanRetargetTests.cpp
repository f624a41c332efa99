/*
 * Checks the step from a HumanPose to the bones of a concrete skeleton. RetargetFixture builds a
 * rig, optionally lacking some bones, runs the retarget into a local pose and derives the global
 * pose from it. The tests then read single bones, or recompute the body transform from the global
 * pose and compare it with the requested root. Others cover muscles of missing bones, fingers,
 * goals, translation values and the second pose. Changes to the rig's body, such as its scale or
 * flags, have to come before Retarget, which reads them.
 */
#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/HumanPoseToSkeleton.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"
#include "Runtime/Animator/Tests/HumanRig.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace animrt::math;

// A rig with its work pose and skeleton poses.
struct RetargetFixture
{
    // Has to stay ahead of the two poses: members are initialised in order of declaration, and
    // both poses are made by the rig.
    HumanRig rig;
    SkeletonPose* local;
    SkeletonPose* global;
    // Filled by Retarget; its root and goals are the placed ones, which tests read afterwards.
    HumanPose work;

    explicit RetargetFixture(std::vector<int32_t> omit = {})
        : rig(std::move(omit))
        , local(rig.NewPose())
        , global(rig.NewPose())
    {
    }

    void Retarget(const HumanPose& pose, const xform& root = xform(), const HumanPose* second = nullptr)
    {
        // The retarget also receives the global pose as a working argument, so it is computed anew
        // from the final local pose before a test reads it.
        HumanPoseToSkeletonPose(*rig.body, pose, second, root, work, *local, *global);
        ComputeGlobalPose(*rig.skeleton, *local, *global);
    }
    // Takes a human bone, not a skeleton node; the rig translates one into the other.
    const xform& Local(int32_t bone) const { return local->m_X.Get()[rig.Node(bone)]; }
    const xform& Global(int32_t bone) const { return global->m_X.Get()[rig.Node(bone)]; }
};

TEST(HumanRetarget, MissingBonesFoldTheirMusclesOntoNeighbours)
{
    const struct
    {
        const char* what;
        int32_t missing;
        int32_t from;
        int32_t to;
        // The part of the missing bone's muscle that is added to its neighbour. For the left
        // shoulder, 0.25 + 0.15 * 1 = 0.4 ends up on the arm muscle and the shoulder muscle
        // becomes 0.
        float share;
    } cases[] = {
        {"neck onto head", kNeck, 7, 10, 1},
        {"chest onto spine", kChest, 5, 2, 1},
        {"left shoulder down-up onto the arm", kLeftShoulder, 34, 36, 0.15f},
        {"left shoulder front-back onto the arm", kLeftShoulder, 35, 37, 0.28125f},
        {"right shoulder onto the arm", kRightShoulder, 43, 45, 0.15f},
    };
    for (const auto& c : cases)
    {
        HumanRig complete;
        HumanRig without({c.missing});
        HumanPose pose;
        pose.m_DoFArray[c.from] = 1.0f;
        pose.m_DoFArray[c.to] = 0.25f;
        HumanPose folded = pose;
        FoldMissingBoneMuscles(*without.body, folded);
        EXPECT_FLOAT_EQ(folded.m_DoFArray[c.from], 0.0f) << c.what;
        EXPECT_FLOAT_EQ(folded.m_DoFArray[c.to], 0.25f + c.share) << c.what;
        // With every bone present, folding must leave the muscle where it is.
        HumanPose kept = pose;
        FoldMissingBoneMuscles(*complete.body, kept);
        EXPECT_FLOAT_EQ(kept.m_DoFArray[c.from], 1.0f) << c.what;
    }
}

TEST(HumanRetarget, WithoutChestTheSpineTakesTheChestMuscles)
{
    RetargetFixture chestless({kChest});
    HumanPose chestMuscles;
    chestMuscles.m_DoFArray[3] = 0.4f;
    chestMuscles.m_DoFArray[5] = -0.3f;
    chestless.Retarget(chestMuscles);
    // The reference lacks the chest too, so both skeletons are the same and the poses differ just
    // in which muscles carry the values: 3 and 5 here correspond to 0 and 2.
    RetargetFixture reference({kChest});
    HumanPose spineMuscles;
    spineMuscles.m_DoFArray[0] = 0.4f;
    spineMuscles.m_DoFArray[2] = -0.3f;
    reference.Retarget(spineMuscles);
    ExpectFloat4Near(chestless.Local(kSpine).q, reference.Local(kSpine).q, "spine");
    // Guards against a match of two spines that never moved.
    EXPECT_GT(std::fabs(chestless.Local(kSpine).q.x) + std::fabs(chestless.Local(kSpine).q.z), 0.05f);
}

TEST(HumanRetarget, HandFlagsDecideWhetherFingersMove)
{
    for (bool hasHands : {false, true})
    {
        RetargetFixture fixture;
        fixture.rig.body->m_HasLeftHand = hasHands;
        fixture.rig.body->m_HasRightHand = hasHands;
        HumanPose pose;
        for (float& muscle : pose.m_LeftHandPose.m_DoFArray)
            muscle = 0.5f;
        for (float& muscle : pose.m_RightHandPose.m_DoFArray)
            muscle = -0.5f;
        fixture.Retarget(pose);
        // Finger rotations are compared with the default pose bit for bit: without the flag they
        // must be untouched, and with it each listed finger node must have turned.
        const xform* defaults = fixture.rig.body->m_SkeletonPose.Get()->m_X.Get();
        for (const HumanHand* hand : {fixture.rig.body->m_LeftHand.Get(), fixture.rig.body->m_RightHand.Get()})
        {
            for (int32_t node : hand->m_HandBoneIndex)
            {
                const bool same = fixture.local->m_X.Get()[node].q == defaults[node].q;
                EXPECT_EQ(same, !hasHands) << "node " << node << (hasHands ? " with hands" : " without hands");
            }
        }
    }
}

TEST(HumanRetarget, BodyMassCentreLandsOnTheRoot)
{
    // Whatever the muscles, the hips are placed so that the body transform of the result is the
    // pose's root in rootX, scaled by the human scale.
    const struct
    {
        const char* what;
        std::vector<int32_t> omit;
        float humanScale;
    } cases[] = {{"complete", {}, 1}, {"twice the size", {}, 2}, {"without chest and neck", {kChest, kNeck}, 1}};
    for (const auto& c : cases)
    {
        RetargetFixture fixture(c.omit);
        fixture.rig.body->m_HumanScale = c.humanScale;
        HumanPose pose;
        pose.m_RootX
            = {float4(0.2f, 0.9f, -0.1f, 0), quatNormalize(float4(0.05f, 0.3f, -0.02f, 1)), float4(1, 1, 1, 1)};
        // Gives an irregular pose with each muscle between -0.4 and 0.4.
        for (uint32_t m = 0; m < HumanPose::kDoFCount; ++m)
            pose.m_DoFArray[m] = 0.4f * std::sin(float(m));
        const xform root {float4(1, 0, 2, 0), quatNormalize(float4(0, 0.5f, 0, 1)), float4(1, 1, 1, 1)};
        fixture.Retarget(pose, root);
        const xform body = ComputeBodyTransform(*fixture.rig.body, *fixture.global);
        // The human scale applies to the pose's translation before the root transform, and not to
        // the root itself. At scale 2, (0.2, 0.9, -0.1) becomes (0.4, 1.8, -0.2).
        const xform expected = xformMul(root, {c.humanScale * pose.m_RootX.t, pose.m_RootX.q, pose.m_RootX.s});
        // q and -q are the same rotation, so the sign is matched before comparing components.
        ExpectFloat4Near(body.t, expected.t, c.what, 1e-4f);
        // The body frame's side axis is not renormalised, so its rotation follows to a few 1e-4.
        ExpectFloat4Near(HemisphereSign(expected.q, body.q) * body.q, expected.q, c.what, 5e-4f);
        ExpectFloat4Near(fixture.Local(kHips).s, float4(1, 1, 1, 1), c.what);
        // Node 0 carries the placed root itself, an exact copy of the one in the work pose.
        EXPECT_EQ(fixture.local->m_X.Get()[0], fixture.work.m_RootX) << c.what;
    }
}

TEST(HumanRetarget, SegmentCentresOfSingleBones)
{
    // With one bone of mass the body transform's position is that bone's segment centre. The left
    // forearm's centre runs from the upper arm to the hand, the right one's from the forearm: kept
    // as avatars were tuned.
    const struct
    {
        const char* what;
        std::vector<int32_t> omit;
        int32_t bone;
        // Bones whose positions are averaged, with their weights, which add up to 1 in each row. A
        // missing chest or shoulder is replaced by other bones, not left out: without a chest, the
        // spine uses 0.1 of itself and 0.45 of each upper arm.
        std::vector<std::pair<int32_t, float>> centre;
    } cases[] = {
        {"left forearm", {}, kLeftLowerArm, {{kLeftUpperArm, 0.5f}, {kLeftHand, 0.5f}}},
        {"right forearm", {}, kRightLowerArm, {{kRightLowerArm, 0.5f}, {kRightHand, 0.5f}}},
        {"hips", {}, kHips, {{kLeftUpperLeg, 1 / 3.0f}, {kRightUpperLeg, 1 / 3.0f}, {kSpine, 1 / 3.0f}}},
        {"spine with chest", {}, kSpine, {{kSpine, 0.5f}, {kChest, 0.5f}}},
        {"spine without chest", {kChest}, kSpine, {{kSpine, 0.1f}, {kLeftUpperArm, 0.45f}, {kRightUpperArm, 0.45f}}},
        {"chest with neck and shoulders", {}, kChest,
            {{kChest, 0.25f}, {kNeck, 0.25f}, {kLeftShoulder, 0.25f}, {kRightShoulder, 0.25f}}},
        {"chest without a shoulder", {kLeftShoulder}, kChest,
            {{kChest, 1 / 3.0f}, {kLeftUpperArm, 1 / 3.0f}, {kRightUpperArm, 1 / 3.0f}}},
        {"head", {}, kHead, {{kHead, 1}}},
    };
    for (const auto& c : cases)
    {
        RetargetFixture fixture(c.omit);
        std::fill(std::begin(fixture.rig.body->m_HumanBoneMass), std::end(fixture.rig.body->m_HumanBoneMass), 0.0f);
        // A mass other than 1 shows that the weighted sum is divided by the total mass; otherwise
        // the centre would come out doubled.
        fixture.rig.body->m_HumanBoneMass[c.bone] = 2.0f;
        fixture.rig.DefaultPoses(*fixture.local, *fixture.global);
        float4 expected;
        for (const auto& [bone, weight] : c.centre)
            expected = expected + weight * fixture.Global(bone).t;
        ExpectFloat4Near(ComputeBodyTransform(*fixture.rig.body, *fixture.global).t, expected, c.what);
    }
}

TEST(HumanRetarget, SecondPoseGivesRotationsAndGoalsTheFirstRootAndHips)
{
    HumanPose first;
    first.m_RootX.t = float4(0, 1, 0, 0);
    first.m_DoFArray[0] = 0.5f;
    first.m_GoalArray[2].m_X.t = float4(1, 1, 1, 0);
    HumanPose second;
    second.m_RootX.t = float4(5, 5, 5, 0);
    // The opposite sign to the first pose, so the spine shows which pose it came from. The far-off
    // root above must have no effect on the hips.
    second.m_DoFArray[0] = -0.5f;
    second.m_GoalArray[2].m_X.t = float4(0.3f, 1.2f, 0.4f, 0);

    RetargetFixture both;
    both.Retarget(first, xform(), &second);
    RetargetFixture firstOnly;
    firstOnly.Retarget(first);
    RetargetFixture secondOnly;
    secondOnly.Retarget(second);
    ExpectFloat4Near(both.Local(kSpine).q, secondOnly.Local(kSpine).q, "spine from the second pose");
    // Exact equality: the second pose must not take part in placing the hips at all.
    EXPECT_EQ(both.Local(kHips), firstOnly.Local(kHips)) << "hips from the first pose";
    EXPECT_EQ(both.work.m_RootX, firstOnly.work.m_RootX);
    ExpectFloat4Near(both.work.m_GoalArray[2].m_X.t, float4(0.3f, 1.2f, 0.4f, 0), "hand goal from the second pose");
}

TEST(HumanRetarget, FootGoalsMoveBackAlongTheirXAxisByTheFootLength)
{
    RetargetFixture fixture;
    fixture.rig.body->m_HumanScale = 2.0f;
    HumanPose pose;
    const float4 turn = quatNormalize(float4(0, 0, 0.4f, 1));
    // The x scale of 1.5 lengthens the step back, and the turn about z makes the goal's own x axis
    // differ from the world's.
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = {float4(0.1f, 0.2f, 0.3f, 0), turn, float4(1.5f, 1, 1, 1)};
    fixture.Retarget(pose);
    const float footLength = fixture.rig.Axes(kLeftFoot).m_Length;
    // The goal position times the human scale of 2. The foot length in the next step is not
    // multiplied by that scale.
    const float4 placed(0.2f, 0.4f, 0.6f, 0);
    const float4 back = quatRotate(turn, float4(1.5f * footLength, 0, 0, 0));
    ExpectFloat4Near(fixture.work.m_GoalArray[0].m_X.t, placed - back, "left foot");
    ExpectFloat4Near(fixture.work.m_GoalArray[1].m_X.t, placed - back, "right foot");
    ExpectFloat4Near(fixture.work.m_GoalArray[2].m_X.t, placed, "hand unchanged");
}

TEST(HumanRetarget, TranslationDoFMovesTheBoneInItsReferenceFrame)
{
    EXPECT_EQ(HumanTDoFBone(0), kSpine);
    EXPECT_EQ(HumanTDoFBone(6), kRightShoulder);
    // Seven translation values exist, 0 to 6; past them there is no bone.
    EXPECT_EQ(HumanTDoFBone(7), -1);
    for (uint32_t index : {0u, 1u, 3u, 5u})
    {
        const int32_t moved = HumanTDoFBone(index);
        const int32_t frame = HumanTDoFReferenceBone(index);
        RetargetFixture with;
        with.rig.body->m_HasTDoF = true;
        with.rig.body->m_HumanScale = 2.0f;
        HumanPose pose;
        pose.m_TDoFArray[index] = float4(0.05f, -0.02f, 0.01f, 0);
        with.Retarget(pose);
        RetargetFixture without;
        without.rig.body->m_HumanScale = 2.0f;
        // Both rigs get the same pose and scale, and the flag is set on the first one alone, so
        // the difference between them is the translation value's effect.
        without.Retarget(pose);
        // The moved bone's local translation shifts by the value in the frame bone's limit frame.
        const float4 shift = quatRotate(with.rig.Axes(frame).m_PostRotation, 2.0f * pose.m_TDoFArray[index]);
        // At scale 2, (0.05, -0.02, 0.01) becomes (0.1, -0.04, 0.02), then is turned by the frame
        // bone's post rotation.
        const float4 local = with.Local(moved).t - without.Local(moved).t;
        ExpectFloat4Near(local, shift, HumanBoneName(uint32_t(moved)), 1e-5f);
    }
}

TEST(HumanRetarget, ValidationRefusesAvatarsTheStepsCannotTake)
{
    // The temporary rig lives until the end of the full expression, so its body stays valid
    // throughout the call.
    EXPECT_TRUE(ValidateHumanBody(*HumanRig().body, "Complete"));
    EXPECT_TRUE(
        ValidateHumanBody(*HumanRig({kChest, kNeck, kLeftShoulder, kRightShoulder, kLeftEye, kJaw}).body, "Sparse"));

    const struct
    {
        const char* what;
        std::vector<int32_t> omit;
        // Null where leaving out a bone is already the damage. The lambdas capture nothing, which
        // lets them convert to this plain function pointer.
        void (*damage)(HumanRig&);
        const char* named;
    } cases[] = {
        {"no left hand", {kLeftHand}, nullptr, "LeftHand"},
        {"no head", {kHead}, nullptr, "Head"},
        {"no hips", {kHips}, nullptr, "Hips"},
        {"no mass", {},
            [](HumanRig& rig)
            { std::fill(std::begin(rig.body->m_HumanBoneMass), std::end(rig.body->m_HumanBoneMass), 0.0f); },
            "mass"},
        {"a parent after its child", {}, [](HumanRig& rig) { rig.skeleton->m_Node.Get()[3].m_ParentIndex = 5; },
            "node 3"},
        {"a bone outside the skeleton", {}, [](HumanRig& rig) { rig.body->m_HumanBoneIndex[kJaw] = 500; },
            "human bone"},
        {"fingers outside the skeleton", {}, [](HumanRig& rig) { rig.body->m_RightHand->m_HandBoneIndex[4] = 99; },
            "RightHand"},
    };
    for (const auto& c : cases)
    {
        HumanRig rig(c.omit);
        if (c.damage != nullptr)
            c.damage(rig);
        // Has to exist before the validation runs, to catch its messages.
        TransferLogCapture log;
        EXPECT_FALSE(ValidateHumanBody(*rig.body, "Damaged")) << c.what;
        EXPECT_TRUE(log.Contains("'Damaged'")) << c.what;
        EXPECT_TRUE(log.Contains(c.named)) << c.what;
        // One message per refused avatar, even where a missing bone could upset several checks.
        EXPECT_EQ(log.Count(), 1u) << c.what;
    }
}
} // namespace
