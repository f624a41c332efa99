#include "Runtime/AnimationClips/MuscleClip/HumanPose.h"
#include "Runtime/Animator/Evaluation/RootMotionOutput.h"
#include "Runtime/Animator/Human/AvatarSteps.h"
#include "Runtime/Animator/Records/AvatarConstant.h"
#include "Runtime/Animator/Records/AvatarRecords.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"
#include "Runtime/Animator/Tests/HumanRig.h"
#include "Runtime/Animator/Tests/HumanoidAvatar.h"

#include <gtest/gtest.h>

#include <algorithm>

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
            if (int32_t(n) == jaw)
                continue;
            const int32_t parent = human.m_Node.Get()[n].m_ParentIndex;
            nodes[at] = {parent < 0 ? 0 : AvatarNode(parent), -1};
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
    AvatarConstant* constant = CreateAvatarConstant(
        avatar.skeleton, avatar.pose, avatar.pose, avatar.rig.body, avatar.rig.skeleton, 3, xform(), allocator);
    ASSERT_TRUE(constant->IsHuman());
    ASSERT_EQ(constant->m_HumanSkeletonIndexArray.count, humanCount);
    ASSERT_EQ(constant->m_HumanSkeletonReverseIndexArray.count, avatar.skeleton->m_NodeCount);
    for (uint32_t n = 0; n < humanCount; ++n)
        EXPECT_EQ(constant->m_HumanSkeletonIndexArray[n], avatar.AvatarNode(int32_t(n))) << n;
    EXPECT_EQ(constant->m_HumanSkeletonReverseIndexArray[0], -1) << "the avatar's own node";
    for (uint32_t n = 0; n < humanCount; ++n)
    {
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
    EXPECT_FALSE(constant->IsHuman());
    EXPECT_TRUE(constant->m_HumanSkeletonIndexArray.empty());
    ASSERT_EQ(constant->m_RootMotionSkeletonIndexArray.count, humanCount);
    for (uint32_t n = 0; n < humanCount; ++n)
        EXPECT_EQ(constant->m_RootMotionSkeletonIndexArray[n], avatar.AvatarNode(int32_t(n))) << n;
    DestroyAvatarConstant(constant, allocator);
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
    for (bool hierarchy : {true, false})
    {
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
        if (output->m_SecondHumanPose != nullptr)
        {
            output->m_SecondHumanPose->m_GoalArray[0].m_X.t = animrt::math::float4(-1, 0, 0, 0);
            output->m_SecondHumanPose->m_GoalArray[1].m_X.t = animrt::math::float4(3, 0, 0, 0);
        }
        output->m_Motion->m_Velocity = animrt::math::float4(0.5f, 0, 0, 0);
        output->m_Motion->m_PositionXZWeight = 1.0f;
    }
    ~StepRecords()
    {
        DestroyAvatarScratch(scratch, allocator);
        DestroyAvatarFrameOutput(output, allocator);
    }
    TrackingAllocator allocator;
    AvatarFrameInput input;
    AvatarState state;
    AvatarFrameOutput* output;
    AvatarScratch* scratch;
};
} // namespace

TEST(AvatarSteps, AStepOfNoTimeGivesStillFeetAndTheMidpointPivot)
{
    TrackingAllocator avatarAllocator;
    HumanoidAvatar humanoid(avatarAllocator);
    StepRecords records(*humanoid.constant);
    ASSERT_NE(records.output->m_SecondHumanPose, nullptr);
    records.output->m_Motion->m_DeltaTime = 0.0f;
    records.output->m_Motion->m_FootSpeeds = animrt::math::float4(9, 9, 9, 9);
    ComputeFeetPivot(*humanoid.constant, records.input, records.state, *records.scratch, *records.output);
    EXPECT_EQ(records.output->m_Motion->m_FootSpeeds.x, 0.0f);
    EXPECT_EQ(records.output->m_Motion->m_FootSpeeds.z, 0.0f);
    EXPECT_EQ(records.state.m_PivotWeight, 0.5f);
    EXPECT_EQ(records.state.m_Pivot.x, 1.0f) << "midway between the goals";
}

TEST(AvatarSteps, AGenericAvatarChangesOnlyByIntegratingRootMotion)
{
    TrackingAllocator allocator;
    AvatarConstant* generic = CreateDefaultAvatarConstant(allocator);
    StepRecords records(*generic);
    records.output->m_Motion->m_DeltaTime = 2.0f;
    const AvatarState before = records.state;
    ComputeFeetPivot(*generic, records.input, records.state, *records.scratch, *records.output);
    EXPECT_EQ(records.state.m_PivotWeight, before.m_PivotWeight);
    EXPECT_EQ(records.state.m_Pivot, before.m_Pivot);
    IntegrateRootMotion(*generic, records.input, *records.output, records.state);
    EXPECT_NEAR(records.state.m_AvatarX.t.x, 1.0f, 1e-6f) << "0.5 per second for 2 s, unscaled";
    DestroyAvatarConstant(generic, allocator);
}
