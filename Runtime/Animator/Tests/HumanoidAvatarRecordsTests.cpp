/*
 * Checks how avatar records are created from a humanoid and how the per-frame steps use them. The
 * record tests use an avatar skeleton that differs from the human one by a node on each side, so
 * that index maps cannot pass by being the identity. The step tests run PrepareHumanGoals, which
 * sets limb goals and weights in the second human pose, then SolveHumanIK, which leaves the solved
 * global pose in scratch pose 1, and then WriteHumanSkeletonPose, which carries it to the avatar's
 * nodes. The fixtures rely on member order: an allocator is declared before whatever is created
 * from it.
 */
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Human/AvatarSteps.h"
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/LimbTwistAndGoals.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"
#include "Runtime/Animator/Tests/HumanRig.h"
#include "Runtime/Animator/Tests/HumanoidAvatar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using animrt::math::xform;

namespace
{
// An avatar skeleton over HumanRig's: one extra node first (id 77), then every rig node but the
// jaw, so human node i is avatar node i + 1 up to the jaw and the jaw has none.
struct WiderAvatarSkeleton
{
    HumanRig rig;
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
    // Reads rig, so it has to stay declared after it. In the full rig the jaw is node 24.
    int32_t jaw = rig.Node(kJaw);

    WiderAvatarSkeleton()
    {
        const Skeleton& human = *rig.skeleton;
        const uint32_t count = human.m_NodeCount; // one added, one left out
        skeleton = blob::NewRecord<Skeleton>(rig.blobs);
        SkeletonNode* nodes = blob::NewElements<SkeletonNode>(rig.blobs, count);
        uint32_t* ids = blob::NewElements<uint32_t>(rig.blobs, count);
        nodes[0] = {-1, -1};
        ids[0] = 77;
        uint32_t at = 1;
        for (uint32_t n = 0; n < human.m_NodeCount; ++n)
        {
            // Leaving out the jaw brings the numbering back in step: human node 23 becomes avatar
            // node 24, and human node 25 stays 25. Nothing hangs on the jaw, so no parent lookup
            // below meets its -1.
            if (int32_t(n) == jaw)
                continue;
            const int32_t parent = human.m_Node.Get()[n].m_ParentIndex;
            // The human root hangs on the extra node 0, so it is not the avatar's root.
            nodes[at] = {parent < 0 ? 0 : AvatarNode(parent), -1};
            // The copied ids are what ties the two skeletons together; 77 occurs in no rig node,
            // whose ids start at 1000.
            ids[at++] = human.m_ID.Get()[n];
        }
        skeleton->m_NodeCount = count;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
        pose = blob::NewRecord<SkeletonPose>(rig.blobs);
        pose->m_Count = count;
        pose->m_X.Set(blob::NewElements<xform>(rig.blobs, count));
    }
    // The avatar node of human node n (the jaw has none).
    int32_t AvatarNode(int32_t n) const { return n == jaw ? -1 : n < jaw ? n + 1 : n; }
};
} // namespace

TEST(HumanoidAvatarRecords, TheConstantMapsHumanAndAvatarNodesById)
{
    TrackingAllocator allocator;
    WiderAvatarSkeleton avatar;
    const uint32_t humanCount = avatar.rig.skeleton->m_NodeCount;
    // The root motion skeleton and bone 3 are passed along with a human on purpose: the check
    // further down expects the human to win and the root motion map to stay empty.
    AvatarConstant* constant = CreateAvatarConstant(
        avatar.skeleton, avatar.pose, avatar.pose, avatar.rig.body, avatar.rig.skeleton, 3, xform(), allocator);
    ASSERT_TRUE(constant->IsHuman());
    ASSERT_EQ(constant->m_HumanSkeletonIndexArray.count, humanCount);
    ASSERT_EQ(constant->m_HumanSkeletonReverseIndexArray.count, avatar.skeleton->m_NodeCount);
    // Covers the jaw as well, for which AvatarNode gives -1, the value expected for an unmatched
    // node.
    for (uint32_t n = 0; n < humanCount; ++n)
        EXPECT_EQ(constant->m_HumanSkeletonIndexArray[n], avatar.AvatarNode(int32_t(n))) << n;
    EXPECT_EQ(constant->m_HumanSkeletonReverseIndexArray[0], -1) << "the avatar's own node";
    for (uint32_t n = 0; n < humanCount; ++n)
    {
        // The jaw has to be skipped, as its -1 would turn into a huge unsigned index into the
        // reverse map.
        const int32_t node = avatar.AvatarNode(int32_t(n));
        if (node != -1)
        {
            EXPECT_EQ(constant->m_HumanSkeletonReverseIndexArray[uint32_t(node)], int32_t(n));
        }
    }
    EXPECT_TRUE(constant->m_RootMotionSkeletonIndexArray.empty()) << "a human moves by its body, not a bone";
    DestroyAvatarConstant(constant, allocator);

    // Without an avatar skeleton the human map still has an entry per human node, none matched.
    constant = CreateAvatarConstant(nullptr, nullptr, nullptr, avatar.rig.body, nullptr, -1, xform(), allocator);
    ASSERT_EQ(constant->m_HumanSkeletonIndexArray.count, humanCount);
    EXPECT_EQ(std::count(constant->m_HumanSkeletonIndexArray.begin(), constant->m_HumanSkeletonIndexArray.end(), -1),
        std::ptrdiff_t(humanCount));
    EXPECT_TRUE(constant->m_HumanSkeletonReverseIndexArray.empty());
    DestroyAvatarConstant(constant, allocator);

    // Without a human, the root motion skeleton maps the same way.
    constant = CreateAvatarConstant(
        avatar.skeleton, avatar.pose, avatar.pose, nullptr, avatar.rig.skeleton, 3, xform(), allocator);
    // The body is null in this call, so the same skeleton that was ignored in the first call now
    // fills the root motion map.
    EXPECT_FALSE(constant->IsHuman());
    EXPECT_TRUE(constant->m_HumanSkeletonIndexArray.empty());
    ASSERT_EQ(constant->m_RootMotionSkeletonIndexArray.count, humanCount);
    for (uint32_t n = 0; n < humanCount; ++n)
        EXPECT_EQ(constant->m_RootMotionSkeletonIndexArray[n], avatar.AvatarNode(int32_t(n))) << n;
    DestroyAvatarConstant(constant, allocator);
    // Each of the three constants was destroyed before the next was made, so a remaining count
    // means that destroying one left an allocation behind.
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(HumanoidAvatarRecords, AHumanGetsScratchPosesMotionAndTwoHumanPoses)
{
    TrackingAllocator allocator;
    WiderAvatarSkeleton avatar;
    AvatarConstant* constant = CreateAvatarConstant(
        avatar.skeleton, avatar.pose, avatar.pose, avatar.rig.body, nullptr, -1, xform(), allocator);

    AvatarScratch* scratch = CreateAvatarScratch(*constant, allocator);
    for (SkeletonPose* pose : scratch->m_SkeletonPose)
    {
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->m_Count, avatar.rig.skeleton->m_NodeCount) << "the human's skeleton, not the avatar's";
        EXPECT_EQ(pose->m_X.Get()[1], xform());
    }
    EXPECT_EQ(scratch->m_FrameRootX, xform());
    // An output holds either a local pose or a global matrix pose, never both. Each is checked
    // against the flag before the one that exists is read for its count.
    for (bool hierarchy : {true, false})
    {
        // The third argument is false here, yet a motion record is expected, because the avatar is
        // human.
        AvatarFrameOutput* output = CreateAvatarFrameOutput(*constant, hierarchy, false, allocator);
        EXPECT_EQ(output->m_LocalPose != nullptr, hierarchy);
        EXPECT_EQ(output->m_GlobalPose != nullptr, !hierarchy);
        const uint32_t poseCount = hierarchy ? output->m_LocalPose->m_Count : output->m_GlobalPose->m_Count;
        EXPECT_EQ(poseCount, avatar.skeleton->m_NodeCount);
        ASSERT_NE(output->m_Motion, nullptr) << "a human always moves";
        EXPECT_EQ(output->m_Motion->m_MotionX, xform());
        ASSERT_NE(output->m_HumanPose, nullptr);
        ASSERT_NE(output->m_SecondHumanPose, nullptr);
        EXPECT_EQ(output->m_HumanPose->m_RootX, xform());
        EXPECT_EQ(output->m_SecondHumanPose->m_GoalArray[2].m_X, xform());
        DestroyAvatarFrameOutput(output, allocator);
    }
    DestroyAvatarScratch(scratch, allocator);
    DestroyAvatarConstant(constant, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

namespace
{
// The frame records of one avatar, the feet goals at x = -1 and x = 3, a step moving the root by
// (0.5, 0, 0) per second.
struct StepRecords
{
    explicit StepRecords(const AvatarConstant& avatar)
        : output(CreateAvatarFrameOutput(avatar, true, true, allocator))
        , scratch(CreateAvatarScratch(avatar, allocator))
    {
        // A generic avatar has no second human pose, and the fixture serves both kinds.
        if (output->m_SecondHumanPose != nullptr)
        {
            output->m_SecondHumanPose->m_GoalArray[0].m_X.t = animrt::math::float4(-1, 0, 0, 0);
            output->m_SecondHumanPose->m_GoalArray[1].m_X.t = animrt::math::float4(3, 0, 0, 0);
        }
        output->m_Motion->m_Velocity = animrt::math::float4(0.5f, 0, 0, 0);
        output->m_Motion->m_PositionXZWeight = 1.0f;
    }
    // Runs before the members are destroyed, so the allocator is still there to take both records
    // back.
    ~StepRecords()
    {
        DestroyAvatarScratch(scratch, allocator);
        DestroyAvatarFrameOutput(output, allocator);
    }
    // Members are initialised in declaration order, and output and scratch are created from this
    // allocator, so it must stay above them.
    TrackingAllocator allocator;
    AvatarFrameInput input;
    AvatarState state;
    AvatarFrameOutput* output;
    AvatarScratch* scratch;
};
} // namespace

TEST(AvatarSteps, AStepOfNoTimeGivesStillFeetAndTheMidpointPivot)
{
    // Declared before the humanoid, whose destructor returns the avatar constant to this
    // allocator.
    TrackingAllocator avatarAllocator;
    HumanoidAvatar humanoid(avatarAllocator);
    StepRecords records(*humanoid.constant);
    ASSERT_NE(records.output->m_SecondHumanPose, nullptr);
    records.output->m_Motion->m_DeltaTime = 0.0f;
    // Starts from a non-zero value, so the zeros expected below show that the step wrote them and
    // did not just leave them alone.
    records.output->m_Motion->m_FootSpeeds = animrt::math::float4(9, 9, 9, 9);
    ComputeFeetPivot(*humanoid.constant, records.input, records.state, *records.scratch, *records.output);
    EXPECT_EQ(records.output->m_Motion->m_FootSpeeds.x, 0.0f);
    EXPECT_EQ(records.output->m_Motion->m_FootSpeeds.z, 0.0f);
    // With equal weight on both feet the pivot lies at (-1 + 3) / 2 = 1.
    EXPECT_EQ(records.state.m_PivotWeight, 0.5f);
    EXPECT_EQ(records.state.m_Pivot.x, 1.0f) << "midway between the goals";
}

TEST(AvatarSteps, AGenericAvatarChangesOnlyByIntegratingRootMotion)
{
    TrackingAllocator allocator;
    AvatarConstant* generic = CreateDefaultAvatarConstant(allocator);
    StepRecords records(*generic);
    records.output->m_Motion->m_DeltaTime = 2.0f;
    // Copied before the pivot step, so the two comparisons show that it leaves a generic avatar's
    // state alone. Only the integration after it may move the avatar: 0.5 per second times 2 s
    // gives x = 1.
    const AvatarState before = records.state;
    ComputeFeetPivot(*generic, records.input, records.state, *records.scratch, *records.output);
    EXPECT_EQ(records.state.m_PivotWeight, before.m_PivotWeight);
    EXPECT_EQ(records.state.m_Pivot, before.m_Pivot);
    IntegrateRootMotion(*generic, records.input, *records.output, records.state);
    EXPECT_NEAR(records.state.m_AvatarX.t.x, 1.0f, 1e-6f) << "0.5 per second for 2 s, unscaled";
    DestroyAvatarConstant(generic, allocator);
}

namespace
{
using animrt::math::float4;

// Ignores w, so positions compare alike whatever their fourth component holds.
float Distance(const float4& a, const float4& b)
{
    const float4 d = animrt::math::operator-(a, b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A humanoid's frame records with a still, neutral second pose: the goals land where the rig's
// limbs end.
struct HumanStep
{
    HumanStep()
        : humanoid(avatarAllocator)
        , records(*humanoid.constant)
    {
        // Clears the goals at x = -1 and x = 3 that StepRecords put in, so that Prepare works from
        // a neutral pose.
        HumanPoseClear(*records.output->m_SecondHumanPose);
        HumanPoseClear(*records.output->m_HumanPose);
        records.output->m_Motion->m_DeltaTime = 0.1f;
        records.output->m_Motion->m_FootSpeeds = float4(0, 0, 0, 0);
        // The time step is stored in both the motion record and the input; the two are kept equal.
        records.input.m_DeltaTime = 0.1f;
        // Off by default, so that Prepare leaves each goal at its limb's end with weight 0. Tests
        // of the foot rules turn it on and prepare again.
        records.input.m_FeetIK = false;
    }
    // The goals the steps work on are those of the second human pose, not of the first.
    HumanGoal& Goal(uint32_t g) { return records.output->m_SecondHumanPose->m_GoalArray[g]; }
    void Prepare()
    {
        PrepareHumanGoals(*humanoid.constant, records.input, *records.output, records.state, *records.scratch, true);
    }

    // Order matters: the humanoid is created from this allocator, and the records from the
    // humanoid's constant.
    TrackingAllocator avatarAllocator;
    HumanoidAvatar humanoid;
    StepRecords records;
};
} // namespace

TEST(AvatarSteps, GoalsSitWhereTheLimbsEndSoFullWeightsMoveNothing)
{
    HumanStep step;
    // An avatar away from the origin makes the check fail if goals and solved limbs were not in
    // the same space.
    step.records.state.m_AvatarX.t = float4(2, 0, 1, 0);
    step.Prepare();
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        EXPECT_EQ(step.Goal(g).m_WeightT, 0.0f) << "weights cleared, goal " << g;
        step.Goal(g).m_WeightT = step.Goal(g).m_WeightR = 1.0f;
    }
    // Copied before either solve, so the final comparisons are against the goal as it was
    // prepared.
    const xform leftGoal = step.Goal(0).m_X;
    SolveHumanIK(*step.humanoid.constant, step.records.input, *step.records.output, step.records.state,
        *step.records.scratch, false);
    // Solved again from the IK's result: each limb's end still sits on its goal, turned as it.
    SolveHumanIK(*step.humanoid.constant, step.records.input, *step.records.output, step.records.state,
        *step.records.scratch, true);
    const SkeletonPose& global = *step.records.scratch->m_SkeletonPose[1];
    const HumanBody& body = step.humanoid.Body();
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        const int32_t node = body.m_HumanBoneIndex[GetHumanLimb(g).goalBone];
        const BoneAxes* axes = GetBoneAxes(*body.m_Skeleton.Get(), node);
        // A goal's rotation is that of the limb end's limit frame, not of its node, so the node's
        // rotation is multiplied by the post rotation before comparing.
        const float4 frame = animrt::math::quatMul(global.m_X.Get()[node].q, axes->m_PostRotation);
        const xform goal = g == 0 ? leftGoal : step.Goal(g).m_X;
        EXPECT_LT(Distance(global.m_X.Get()[node].t, goal.t), 1e-3f) << "goal " << g;
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product of 0.999 allows about 5 degrees between the two.
        EXPECT_GT(std::fabs(animrt::math::dot(animrt::math::quatNormalize(frame), goal.q)), 0.999f) << "goal " << g;
    }
    EXPECT_EQ(step.records.state.m_LeftFootX, leftGoal) << "the foot remembered from the goal";
    EXPECT_EQ(step.Goal(1).m_WeightR, 0.0f) << "weights cleared after the pass";
}

TEST(AvatarSteps, FeetGoalsFollowTheStabilizingRules)
{
    // Each case: stabilise, first evaluation, the left foot's own speed; where the left goal ends
    // relative to the stored foot (0.5 to the side of the limb's end) and to the limb's end.
    struct Case
    {
        // The speeds are chosen against the 0.1 s step and the 0.5 gap. At 50 the foot could cover
        // 50 * 0.1 = 5, far more than the gap. At 0.05 it could cover 0.005, still above the 1e-4
        // tolerance, so the still foot must not creep at all.
        const char* name;
        bool stabilize;
        bool firstEval;
        float footSpeed;
        bool atStoredFoot;
    } cases[] = {
        {"not stabilising: the goal stays on the limb", false, false, 0.0f, false},
        {"a still foot keeps its place", true, false, 0.05f, true},
        {"a fast foot reaches its goal in one step", true, false, 50.0f, false},
        {"the first evaluation does not stabilise", true, true, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        // A fresh fixture for each case, so that no stored foot or goal carries over.
        HumanStep step;
        step.Prepare();
        // The first Prepare ran with feet IK off, so this is the plain end of the limb, which the
        // stored foot is then moved away from.
        const xform limbEnd = step.Goal(0).m_X;
        step.records.input.m_FeetIK = true;
        step.records.input.m_StabilizeFeet = c.stabilize;
        step.records.state.m_FirstEval = c.firstEval;
        step.records.state.m_LeftFootX = limbEnd;
        step.records.state.m_LeftFootX.t.x += 0.5f;
        step.records.output->m_Motion->m_FootSpeeds = float4(c.footSpeed, 0, 0, 0);
        step.Prepare();
        EXPECT_EQ(step.Goal(0).m_WeightT, 1.0f) << c.name;
        EXPECT_EQ(step.Goal(0).m_WeightR, 1.0f) << c.name;
        // Goals 0 and 1 are the feet; goal 2 is the left hand, which feet IK must leave without
        // weight.
        EXPECT_EQ(step.Goal(2).m_WeightT, 0.0f) << c.name << ": hands are no feet";
        const float4 expected = c.atStoredFoot ? step.records.state.m_LeftFootX.t : limbEnd.t;
        EXPECT_LT(Distance(step.Goal(0).m_X.t, expected), 1e-4f) << c.name;
    }
}

TEST(AvatarSteps, TheFootOffsetPushesEachFootSidewaysOnTheGround)
{
    HumanStep step;
    // Both values are set before the first Prepare, so the two runs differ only in feet IK and the
    // difference between their goals is the offset alone.
    step.humanoid.Body().m_FootOffset = 0.1f;
    step.humanoid.Body().m_HumanScale = 2.0f;
    step.Prepare();
    const xform left = step.Goal(0).m_X, right = step.Goal(1).m_X;
    step.records.input.m_FeetIK = true;
    step.Prepare();
    const float4 leftMove = animrt::math::operator-(step.Goal(0).m_X.t, left.t);
    const float4 rightMove = animrt::math::operator-(step.Goal(1).m_X.t, right.t);
    EXPECT_EQ(leftMove.y, 0.0f);
    EXPECT_EQ(rightMove.y, 0.0f);
    // The offset is scaled by the body: 0.1 * 2 = 0.2 along the goal frame's negative z. Only x
    // and z are compared with it, since the move must have no height even where the rotated axis
    // does.
    const float4 sideways = animrt::math::quatRotate(left.q, float4(0, 0, -0.2f, 0));
    EXPECT_NEAR(leftMove.x, sideways.x, 1e-5f);
    EXPECT_NEAR(leftMove.z, sideways.z, 1e-5f);
    // The sum is zero only if the right foot's move is the exact opposite of the left's.
    EXPECT_LT(Distance(animrt::math::operator+(leftMove, rightMove), float4(0, 0, 0, 0)), 1e-5f)
        << "the feet move apart by the same amount";
}

TEST(AvatarSteps, TheFirstPassPlacesTheHintsAndTheSkeletonLandsUnderTheAvatar)
{
    HumanStep step;
    step.records.state.m_AvatarX.t = float4(3, 0, 0, 0);
    step.Prepare();
    SolveHumanIK(*step.humanoid.constant, step.records.input, *step.records.output, step.records.state,
        *step.records.scratch, true);
    const SkeletonPose& global = *step.records.scratch->m_SkeletonPose[1];
    const int32_t knee = step.humanoid.Node(kLeftLowerLeg);
    EXPECT_LT(Distance(step.Goal(2).m_HintT, global.m_X.Get()[step.humanoid.Node(kLeftLowerArm)].t), 1e-5f)
        << "an arm's hint is its elbow";
    // The rig's human scale is 1, so a quarter of it is 0.25. Only the distance is checked, not
    // the direction.
    EXPECT_NEAR(Distance(step.Goal(0).m_HintT, global.m_X.Get()[knee].t), 0.25f, 1e-5f)
        << "a leg's hint a quarter of the human scale off its knee";
    // Taken by value before the pose is written, because that step is handed the same scratch.
    const float4 kneeGlobal = global.m_X.Get()[knee].t;

    SkeletonPose& output = *step.records.output->m_LocalPose;
    WriteHumanSkeletonPose(
        *step.humanoid.constant, step.records.input, *step.records.output, step.records.state, *step.records.scratch);
    EXPECT_EQ(output.m_X.Get()[0].t.x, 3.0f) << "node 0 takes the avatar transform";
    SkeletonPose* check = CreateSkeletonPose(output.m_Count, step.avatarAllocator);
    // The humanoid's avatar skeleton is the rig's own, so the knee has the same node index in the
    // written pose as in the solved one.
    ComputeGlobalPose(*step.humanoid.rig.skeleton, output, *check);
    EXPECT_LT(Distance(check->m_X.Get()[knee].t, kneeGlobal), 1e-4f)
        << "the written pose puts the knee where the solved skeleton had it";
    DestroySkeletonPose(check, step.avatarAllocator);
}

TEST(AvatarSteps, TheHumanRootTakesTheAvatarNodeItStandsForAndUnmatchedNodesAreSkipped)
{
    TrackingAllocator allocator;
    WiderAvatarSkeleton avatar;
    std::fill(avatar.pose->m_X.Get(), avatar.pose->m_X.Get() + avatar.pose->m_Count, xform());
    // Avatar node 1 matches the human root, node 0 of the rig. Raising it by 0.5 means the hips
    // below must make up for it if the limbs are to land where they were solved.
    avatar.pose->m_X.Get()[1].t = float4(0, 0.5f, 0, 0);
    AvatarConstant* constant = CreateAvatarConstant(
        avatar.skeleton, avatar.pose, avatar.pose, avatar.rig.body, nullptr, -1, xform(), allocator);
    for (const bool hierarchy : {true, false})
    {
        StepRecords records(*constant);
        // StepRecords makes only the local pose form, so a second output is created here for the
        // form under test.
        AvatarFrameOutput* output = CreateAvatarFrameOutput(*constant, hierarchy, true, records.allocator);
        // Lends the fixture's human poses to this output; they are cleared next, so the goals the
        // fixture put in do not count.
        std::swap(output->m_HumanPose, records.output->m_HumanPose);
        std::swap(output->m_SecondHumanPose, records.output->m_SecondHumanPose);
        HumanPoseClear(*output->m_HumanPose);
        HumanPoseClear(*output->m_SecondHumanPose);
        records.state.m_AvatarX.t = float4(1, 0, 0, 0);
        records.input.m_FeetIK = false;
        PrepareHumanGoals(*constant, records.input, *output, records.state, *records.scratch, true);
        SolveHumanIK(*constant, records.input, *output, records.state, *records.scratch, true);
        const int32_t knee = avatar.rig.Node(kLeftLowerLeg);
        // Both solved positions are copied before writing, to compare the two output forms with
        // the same targets.
        const float4 kneeGlobal = records.scratch->m_SkeletonPose[1]->m_X.Get()[knee].t;
        const float4 hipsGlobal = records.scratch->m_SkeletonPose[1]->m_X.Get()[avatar.rig.Node(kHips)].t;
        WriteHumanSkeletonPose(*constant, records.input, *output, records.state, *records.scratch);
        // The written pose is indexed by avatar node, so the knee, human node 3, is looked up as
        // node 4.
        const int32_t avatarKnee = avatar.AvatarNode(knee);
        if (hierarchy)
        {
            SkeletonPose* global = CreateSkeletonPose(*avatar.skeleton, allocator);
            ComputeGlobalPose(*avatar.skeleton, *output->m_LocalPose, *global);
            EXPECT_EQ(output->m_LocalPose->m_X.Get()[1].t.y, 0.5f) << "the human root keeps its avatar node's pose";
            EXPECT_LT(Distance(global->m_X.Get()[avatarKnee].t, kneeGlobal), 1e-4f);
            DestroySkeletonPose(global, allocator);
        }
        else
        {
            SkeletonMatrixPose& matrices = *output->m_GlobalPose;
            // Source and result are the same pose, so the local matrices are gone afterwards and
            // column 3 of each holds a global position.
            ComputeGlobalMatrixPose(*avatar.skeleton, matrices, matrices);
            const float4 hips = matrices.m_X.Get()[avatar.AvatarNode(avatar.rig.Node(kHips))].m_Columns[3];
            EXPECT_LT(Distance(hips, hipsGlobal), 1e-4f) << "the matrix form places the hips alike";
        }
        // Swapped back before destroying, so that each output goes with the human poses it was
        // created with.
        std::swap(output->m_HumanPose, records.output->m_HumanPose);
        std::swap(output->m_SecondHumanPose, records.output->m_SecondHumanPose);
        DestroyAvatarFrameOutput(output, records.allocator);
    }
    DestroyAvatarConstant(constant, allocator);
}
