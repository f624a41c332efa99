/*
 * Checks the avatar records from creation to release: what they hold when there is no avatar, the
 * values a new state and input start with, and the bytes a state is stored as. Records come from a
 * tracking allocator and go back to the same one, and a live count of 0 at the end proves that
 * nothing leaked. The scratch and the frame output are built from the constant, so it is created
 * first and destroyed last.
 */
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"
#include "Runtime/Serialization/Blobs/OffsetBlobWriter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using animrt::math::float4;
using animrt::math::xform;

TEST(AvatarRecords, AnAnimatorWithoutAvatarGetsAnEmptyConstantAndRecords)
{
    TrackingAllocator allocator;
    AvatarConstant* constant = CreateDefaultAvatarConstant(allocator);
    EXPECT_TRUE(constant->m_AvatarSkeleton.IsNull());
    EXPECT_TRUE(constant->m_Human.IsNull());
    EXPECT_FALSE(constant->IsHuman());
    EXPECT_EQ(constant->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(constant->m_RootMotionBoneX, xform());
    EXPECT_TRUE(constant->m_HumanSkeletonIndexArray.empty());

    AvatarScratch* scratch = CreateAvatarScratch(*constant, allocator);
    // The poses are sized by a skeleton, and without one every slot stays null, so code using the
    // scratch has to expect that.
    for (SkeletonPose* pose : scratch->m_SkeletonPose)
        EXPECT_EQ(pose, nullptr);
    // All four combinations are tried: the poses stay null even when a hierarchy is asked for, and
    // only applyRootMotion decides whether a motion record exists.
    for (bool applyRootMotion : {false, true})
    {
        for (bool hierarchy : {false, true})
        {
            AvatarFrameOutput* output = CreateAvatarFrameOutput(*constant, hierarchy, applyRootMotion, allocator);
            EXPECT_EQ(output->m_LocalPose, nullptr);
            EXPECT_EQ(output->m_GlobalPose, nullptr);
            EXPECT_EQ(output->m_HumanPose, nullptr);
            EXPECT_EQ(output->m_SecondHumanPose, nullptr);
            EXPECT_EQ(output->m_Motion != nullptr, applyRootMotion) << "a motion record only for applied root motion";
            DestroyAvatarFrameOutput(output, allocator);
        }
    }
    DestroyAvatarScratch(scratch, allocator);
    DestroyAvatarConstant(constant, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);

    // Null records are ignored.
    DestroyAvatarConstant(nullptr, allocator);
    DestroyAvatarScratch(nullptr, allocator);
    DestroyAvatarFrameOutput(nullptr, allocator);
    DestroyAvatarState(nullptr, allocator);
    DestroyAvatarFrameInput(nullptr, allocator);
}

TEST(AvatarRecords, AFreshStateAndInputHoldTheirStartValues)
{
    TrackingAllocator allocator;
    AvatarState* state = CreateAvatarState(allocator);
    EXPECT_EQ(state->m_PivotWeight, 0.5f);
    EXPECT_TRUE(state->m_FirstEval);
    EXPECT_FALSE(state->m_SkeletonPoseOutputReady);
    EXPECT_EQ(state->m_AvatarX, xform());
    EXPECT_EQ(state->m_LeftFootX, xform());
    EXPECT_EQ(state->m_Pivot, float4());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(state) % 16, 0u);

    AvatarFrameInput* input = CreateAvatarFrameInput(allocator);
    EXPECT_EQ(input->m_DeltaTime, 0.0f);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotActive, 1.0f);
    DestroyAvatarFrameInput(input, allocator);
    DestroyAvatarState(state, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(AvatarRecords, TheStateBlobIsTheRecordUpToItsLastField)
{
    // The fields set here differ from their start values, for example 0.25 against 0.5 and both
    // flags reversed, so a field that is skipped or misplaced shows up in the comparison.
    AvatarState state;
    state.m_AvatarX.t = float4(1, 2, 3, 0);
    state.m_RightFootX.q = float4(0, 0.6f, 0, 0.8f);
    state.m_Pivot = float4(4, 5, 6, 7);
    state.m_PivotWeight = 0.25f;
    state.m_FirstEval = false;
    state.m_SkeletonPoseOutputReady = true;

    dynamic_array<uint8_t> blob;
    OffsetBlobWriter writer(blob, 0, 0);
    writer.Transfer(state, "Base");
    // The comparison ends one byte after the last flag, because the padding behind it in memory
    // has no defined content.
    const size_t used = offsetof(AvatarState, m_SkeletonPoseOutputReady) + 1;
    // Stops the test before memcmp could read past the end of a blob that is too short.
    ASSERT_GE(blob.size(), used);
    EXPECT_EQ(std::memcmp(blob.data(), &state, used), 0);
}
