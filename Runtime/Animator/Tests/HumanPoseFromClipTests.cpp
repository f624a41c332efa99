/*
 * Checks how flat arrays of clip values become a HumanPose. A ClipMuscleConstant maps each muscle
 * index to a position in the value array, and the same table serves current values, start values
 * and the reference pose. The last test counts a clip's curves over its streamed, dense and
 * constant parts.
 */
#include "Runtime/AnimationCore/Human/HumanPoseFromClip.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace animrt::math;

TEST(HumanPoseFromClip, CurvesFillThePoseThroughTheIndexTable)
{
    ClipMuscleConstant constant;
    HumanPose pose;
    pose.m_LookAtWeight = float4(0.5f, 0, 0, 0);
    pose.m_GoalArray[1].m_WeightT = 0.25f;
    const std::vector<float> values = {1.0f, 0.3f, 0.7f, 2.0f, -1.0f, 9.0f};
    // No curves at all: identity transforms, zero muscles; unmapped members kept.
    HumanPoseFromClipValues(constant, values, pose);
    EXPECT_EQ(pose.m_RootX, xform());
    EXPECT_EQ(pose.m_GoalArray[3].m_X, xform());
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight.x, 0.5f);
    EXPECT_EQ(pose.m_GoalArray[1].m_WeightT, 0.25f);

    // The other RootQ components keep their defaults, so the raw rotation is (0, 1, 0, 1), which
    // normalises to sqrt(0.5) in y and w.
    constant.m_IndexArray[11] = 0; // RootQ.y = 1 alone
    constant.m_IndexArray[42] = 1; // Spine Front-Back
    constant.m_IndexArray[113] = 2; // LeftHand.Little.3 Stretched
    constant.m_IndexArray[134] = 3; // SpineTDOF.x
    constant.m_IndexArray[136] = 4; // SpineTDOF.z
    constant.m_IndexArray[14] = 5; // LeftFootT.x
    // The array has six values, so position 6 is the first one past its end.
    constant.m_IndexArray[43] = 6; // beyond the values: the default
    HumanPoseFromClipValues(constant, values, pose);
    ExpectFloat4Near(pose.m_RootX.q, float4(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)), "RootQ.y alone");
    EXPECT_EQ(pose.m_DoFArray[0], 0.3f);
    EXPECT_EQ(pose.m_DoFArray[1], 0.0f);
    // Left hand muscles start at index 94, so 113 is finger muscle 19.
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[19], 0.7f);
    EXPECT_EQ(pose.m_TDoFArray[0], float4(2, 0, -1, 0));
    EXPECT_EQ(pose.m_GoalArray[0].m_X.t, float4(9, 0, 0, 0));

    // The first number of a pair is the start value; the 5s must not show up. RootQ.y now reads 0,
    // so the root returns to the identity instead of keeping its earlier turn.
    const std::vector<ValueDelta> deltas = {{0.0f, 5.0f}, {0.6f, 5.0f}};
    HumanPoseFromStartValues(constant, deltas, pose);
    EXPECT_EQ(pose.m_DoFArray[0], 0.6f);
    EXPECT_EQ(pose.m_RootX.q, float4(0, 0, 0, 1));
    HumanPoseFromReferencePose(constant, values, pose);
    EXPECT_EQ(pose.m_DoFArray[0], 0.3f);
}

TEST(HumanPoseFromClip, TheCurveCountAddsTheThreeKinds)
{
    animrt::memory::ChainedAllocator blobs;
    ClipMuscleConstant constant;
    EXPECT_EQ(GetClipCurveCount(constant), 0u);
    Clip* clip = blob::NewRecord<Clip>(blobs);
    constant.m_Clip.Set(clip);
    // 3 + 5 + 2 = 10; leaving out any one kind would give a different total.
    clip->m_StreamedClip.curveCount = 3;
    clip->m_DenseClip.m_CurveCount = 5;
    FillArray(clip->m_ConstantClip.data, blobs, {1.0f, 2.0f});
    EXPECT_EQ(GetClipCurveCount(constant), 10u);
}
} // namespace
