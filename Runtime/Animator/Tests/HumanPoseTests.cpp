/*
 * Checks the arithmetic on whole human poses: clearing, masking, subtracting, adding, mirroring,
 * scaling and weighted mixing. SamplePose builds inputs whose numbers show where a value came
 * from, and ExpectSamePose compares the parts that the operations share. A mix follows a fixed
 * order: HumanPoseZero, then HumanPoseAccumulate per input, then HumanPoseCompleteRotations, which
 * turns the summed rotations back into unit ones. Masked operations pick parts by bit, and what
 * happens to the unselected parts depends on the operation.
 */
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/HumanPoseBlend.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace animrt::math;

// A pose with a distinct number in every member the operations touch, and in some they must not.
HumanPose SamplePose(float seed)
{
    HumanPose pose;
    pose.m_RootX = {float4(seed, 2, 3, 0), quatNormalize(float4(0.1f * seed, 0.2f, 0.3f, 1)), float4(1, 1, 1, 1)};
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X = {float4(float(g), seed, 1, 0), quatNormalize(float4(0.3f, float(g) * 0.1f, seed * 0.05f, 1)),
            float4(1, 1, 1, 1)};
        pose.m_GoalArray[g].m_WeightT = 0.5f;
        pose.m_GoalArray[g].m_HintT = float4(seed, seed, seed, 0);
    }
    // The steps differ for body, left hand and right hand, so from element 1 on a value taken from
    // the wrong array is noticed.
    for (uint32_t i = 0; i < HumanPose::kDoFCount; ++i)
        pose.m_DoFArray[i] = seed + 0.01f * float(i);
    for (uint32_t i = 0; i < HandPose::kDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = seed - 0.02f * float(i);
        pose.m_RightHandPose.m_DoFArray[i] = seed + 0.03f * float(i);
    }
    pose.m_LeftHandPose.m_GrabX.t = float4(seed, 0, 0, 0);
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
        pose.m_TDoFArray[i] = float4(seed + float(i), -1, 0.5f, 0);
    pose.m_LookAtWeight = float4(seed, 0, 0, 0);
    return pose;
}

// The tolerance applies to the transforms alone; muscles and translation values must be exactly
// equal whatever is passed. Scales, goal weights, hints, look-at and grab transforms are not
// compared, so tests that care about them check them separately.
void ExpectSamePose(const HumanPose& a, const HumanPose& b, float tolerance)
{
    ExpectFloat4Near(a.m_RootX.t, b.m_RootX.t, "root t", tolerance);
    ExpectFloat4Near(a.m_RootX.q, b.m_RootX.q, "root q", tolerance);
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        ExpectFloat4Near(a.m_GoalArray[g].m_X.t, b.m_GoalArray[g].m_X.t, "goal t", tolerance);
        ExpectFloat4Near(a.m_GoalArray[g].m_X.q, b.m_GoalArray[g].m_X.q, "goal q", tolerance);
    }
    for (uint32_t i = 0; i < HumanPose::kDoFCount; ++i)
        EXPECT_EQ(a.m_DoFArray[i], b.m_DoFArray[i]) << i;
    for (uint32_t i = 0; i < HandPose::kDoFCount; ++i)
        EXPECT_TRUE(a.m_LeftHandPose.m_DoFArray[i] == b.m_LeftHandPose.m_DoFArray[i]
            && a.m_RightHandPose.m_DoFArray[i] == b.m_RightHandPose.m_DoFArray[i])
            << i;
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
        EXPECT_EQ(a.m_TDoFArray[i], b.m_TDoFArray[i]) << i;
}

// Bits are numbered through the words: word0 holds 0 to 31, word1 32 to 63, word2 from 64. Bit 0
// is the root and bit 1 muscle 0; bit 53 is the left foot goal and bit 57 the left fingers.
HumanPoseMask Mask(uint32_t word0, uint32_t word1, uint32_t word2)
{
    HumanPoseMask mask;
    mask.word0 = word0;
    mask.word1 = word1;
    mask.word2 = word2;
    return mask;
}

TEST(HumanPose, ConstructedClearedAndZeroedPoses)
{
    HumanPose pose;
    EXPECT_EQ(pose.m_RootX, xform());
    EXPECT_EQ(pose.m_RootX.q, float4(0, 0, 0, 1));
    HumanPose zeroed = SamplePose(2);
    HumanPoseZero(zeroed);
    // A zeroed rotation is not a valid rotation but an empty sum to accumulate into. Clearing,
    // further down, gives the identity instead. Scales are 1 in both cases.
    EXPECT_EQ(zeroed.m_RootX.q, float4(0, 0, 0, 0));
    EXPECT_EQ(zeroed.m_GoalArray[3].m_X.s, float4(1, 1, 1, 1));
    EXPECT_EQ(zeroed.m_RightHandPose.m_DoFArray[19], 0.0f);

    HumanPose cleared = SamplePose(2);
    HumanPoseClear(cleared);
    EXPECT_EQ(cleared.m_GoalArray[1].m_X, xform());
    EXPECT_EQ(cleared.m_DoFArray[51] + cleared.m_LeftHandPose.m_DoFArray[0] + cleared.m_TDoFArray[6].x, 0.0f);
    // What no mask bit covers stays.
    EXPECT_EQ(cleared.m_GoalArray[1].m_WeightT, 0.5f);
    EXPECT_EQ(cleared.m_LookAtWeight.x, 2.0f);
    EXPECT_EQ(cleared.m_LeftHandPose.m_GrabX.t.x, 2.0f);
}

TEST(HumanPose, MasksSelectPartsAndResetTheRest)
{
    const HumanPose source = SamplePose(3);
    {
        // The full mask copies like HumanPoseCopy: no look-at, no goal weights.
        HumanPose full;
        HumanPoseMaskedCopy(full, source, FullHumanPoseMask());
        ExpectSamePose(full, source, 0);
        EXPECT_EQ(full.m_LookAtWeight.x, 0.0f);
        EXPECT_EQ(full.m_GoalArray[0].m_WeightT, 0.0f);
        // Bit 66 as well is not the full mask, but copies the same assigned parts.
        HumanPose extra;
        HumanPoseMaskedCopy(extra, source, Mask(0xFFFFFFFF, 0xFFFFFFFF, 7));
        ExpectSamePose(extra, source, 0);
    }
    {
        // Bit 1 alone: muscle 0 kept, the root back to the identity, every other part neutral.
        HumanPose only = SamplePose(5);
        HumanPoseMaskedCopy(only, source, Mask(2, 0, 0));
        EXPECT_EQ(only.m_DoFArray[0], 3.0f);
        EXPECT_EQ(only.m_DoFArray[1], 0.0f);
        EXPECT_EQ(only.m_RootX, xform());
        EXPECT_EQ(only.m_GoalArray[2].m_X, xform());
        EXPECT_EQ(only.m_TDoFArray[0], float4());
    }
    {
        // Bit 57 clear: the left fingers 0, the grab transform and the right fingers kept.
        HumanPose pose = SamplePose(4);
        HumanPoseMask mask = FullHumanPoseMask();
        // Bit 57 is bit 25 of word1.
        mask.word1 &= ~(1u << (57 - 32));
        HumanPoseApplyMask(pose, mask);
        for (float muscle : pose.m_LeftHandPose.m_DoFArray)
            EXPECT_EQ(muscle, 0.0f);
        EXPECT_EQ(pose.m_LeftHandPose.m_GrabX.t.x, 4.0f);
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[1], 4.03f);
        EXPECT_EQ(pose.m_DoFArray[0], 4.0f);
    }
    const HumanPoseMask feet = Mask(0, 1u << (53 - 32), 0);
    EXPECT_TRUE(HumanPoseMaskHasLeftFootGoal(feet));
    EXPECT_FALSE(HumanPoseMaskHasRightFootGoal(feet));
}

TEST(HumanPoseBlend, DifferencesSumsAndMirrorsUndoThemselves)
{
    const HumanPose a = SamplePose(1);
    const HumanPose b = SamplePose(2);
    HumanPose relative;
    HumanPoseSubtract(relative, a, a);
    // A pose minus itself is the neutral pose. Its muscles must be exactly 0, while the transforms
    // may be off by rounding.
    ExpectSamePose(relative, HumanPose(), 1e-6f);

    // a + (b - a) = b, for scales of 1.
    HumanPose delta;
    HumanPoseSubtract(delta, b, a);
    HumanPose back;
    // The order of the arguments matters for rotations and translations: the delta was taken
    // relative to a, so a has to be the base it is added to.
    HumanPoseAdd(back, a, delta);
    ExpectFloat4Near(back.m_RootX.t, b.m_RootX.t, "root t");
    ExpectFloat4Near(back.m_RootX.q, b.m_RootX.q, "root q");
    ExpectFloat4Near(back.m_GoalArray[2].m_X.t, b.m_GoalArray[2].m_X.t, "goal t");
    EXPECT_NEAR(back.m_DoFArray[7], b.m_DoFArray[7], 1e-6f);

    HumanPose mirrored = a;
    HumanPoseMirror(mirrored);
    // A muscle on the body's middle line may change sign, whereas side muscles trade places: 34
    // belongs to the left shoulder and 43 is its right counterpart.
    EXPECT_EQ(mirrored.m_DoFArray[1], -a.m_DoFArray[1]);
    EXPECT_EQ(mirrored.m_DoFArray[34], a.m_DoFArray[43]);
    EXPECT_EQ(mirrored.m_LeftHandPose.m_DoFArray[5], a.m_RightHandPose.m_DoFArray[5]);
    // The goals swap sides and x is negated: the right foot's x is 1 in the sample, so the left
    // foot gets -1.
    EXPECT_EQ(mirrored.m_GoalArray[0].m_X.t.x, -a.m_GoalArray[1].m_X.t.x);
    EXPECT_EQ(mirrored.m_GoalArray[0].m_WeightT, a.m_GoalArray[0].m_WeightT);
    EXPECT_EQ(mirrored.m_TDoFArray[3].x, -a.m_TDoFArray[4].x);
    // Sign changes and swaps lose no precision, so mirroring twice gives back the exact muscles
    // that ExpectSamePose demands.
    HumanPoseMirror(mirrored);
    ExpectSamePose(mirrored, a, 1e-6f);

    HumanPose half;
    HumanPoseScale(half, a, 0.5f);
    EXPECT_EQ(half.m_DoFArray[3], 0.5f * a.m_DoFArray[3]);
    ExpectFloat4Near(half.m_RootX.q, quatNormalize(quatPartial(a.m_RootX.q, 0.5f)), "scaled q");
}

TEST(HumanPoseBlend, AMixAddsRotationsInOneHemisphereAndCompletesWithIdentity)
{
    HumanPose q = SamplePose(1);
    HumanPose minusQ = q;
    // q and -q are the same rotation, yet a plain sum 0.5 * q - 0.5 * q would cancel to nothing.
    // Accumulating has to flip the second one into the hemisphere of the sum.
    minusQ.m_RootX.q = -1.0f * q.m_RootX.q;
    HumanPose sum;
    // A new pose holds identity rotations, which would count as an extra input of weight 1, so the
    // sum starts from zero.
    HumanPoseZero(sum);
    HumanPoseAccumulate(sum, q, 0.5f);
    HumanPoseAccumulate(sum, minusQ, 0.5f);
    HumanPoseCompleteRotations(sum, 1.0f);
    ExpectFloat4Near(sum.m_RootX.q, q.m_RootX.q, "q + -q");
    EXPECT_NEAR(sum.m_DoFArray[2], q.m_DoFArray[2], 1e-6f);

    const struct
    {
        // The identity fills up the weight missing to 1, with the total held between 0 and 1. A
        // total of 0.4 adds 0.6; 1.3 adds nothing instead of -0.3; -1 counts as 0 and adds 1, not
        // 2.
        float total;
        float added;
    } cases[] = {{0.4f, 0.6f}, {1.3f, 0.0f}, {-1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        HumanPose pose;
        // With w at 0, the whole w of the result comes from the added identity. For a total of
        // 0.4, (0, 0.4, 0, 0.6) is then normalised.
        pose.m_RootX.q = float4(0, 0.4f, 0, 0);
        HumanPoseCompleteRotations(pose, c.total);
        ExpectFloat4Near(pose.m_RootX.q, quatNormalize(float4(0, 0.4f, 0, c.added)), "completed");
    }
    // Nothing accumulated at all: the identity, not a NaN.
    HumanPose empty;
    HumanPoseZero(empty);
    // A total of 1 adds no identity, so the rotation still has length 0 when it is to be
    // normalised.
    HumanPoseCompleteRotations(empty, 1.0f);
    EXPECT_EQ(empty.m_RootX.q, float4(0, 0, 0, 1));
}

TEST(HumanPoseBlend, MaskedLayersBlendOrAddOnlyTheSelectedParts)
{
    const HumanPose source = SamplePose(3);
    const HumanPose start = SamplePose(1);
    // NaN compares false with everything, so an early return written as w <= 0 would let it
    // through and spoil the pose.
    for (float w : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        HumanPose unchanged = start;
        HumanPoseBlendMasked(unchanged, source, FullHumanPoseMask(), w);
        HumanPoseAddMasked(unchanged, source, FullHumanPoseMask(), w);
        ExpectSamePose(unchanged, start, 0);
    }
    // 3 sets bits 0 and 1. Unlike the masked copy, blending and adding leave unselected parts as
    // they were.
    const HumanPoseMask rootAndFirstMuscle = Mask(3, 0, 0);
    HumanPose copied = start;
    // At weight 1 the result equals the source exactly, rotation included, with no rounding from a
    // blend.
    HumanPoseBlendMasked(copied, source, rootAndFirstMuscle, 1.0f);
    EXPECT_EQ(copied.m_RootX, source.m_RootX);
    EXPECT_EQ(copied.m_DoFArray[0], source.m_DoFArray[0]);
    EXPECT_EQ(copied.m_DoFArray[1], start.m_DoFArray[1]);
    EXPECT_EQ(copied.m_GoalArray[0].m_X, start.m_GoalArray[0].m_X);

    HumanPose blended = start;
    HumanPoseBlendMasked(blended, source, rootAndFirstMuscle, 0.25f);
    // 0.75 * 1 + 0.25 * 3 = 1.5. The root's x moves the same way, while y and z are equal in both
    // samples and stay.
    EXPECT_FLOAT_EQ(blended.m_DoFArray[0], 0.75f * 1 + 0.25f * 3);
    ExpectFloat4Near(blended.m_RootX.t, float4(1.5f, 2, 3, 0), "blended t");

    HumanPose added = start;
    HumanPoseAddMasked(added, source, rootAndFirstMuscle, 1.0f);
    EXPECT_FLOAT_EQ(added.m_DoFArray[0], 4.0f);
    // The layer is applied in the frame of the start pose: its rotation is multiplied on the
    // right, and its translation is turned by the start rotation before being added.
    ExpectFloat4Near(added.m_RootX.q, quatNormalize(quatMul(start.m_RootX.q, source.m_RootX.q)), "added q");
    ExpectFloat4Near(added.m_RootX.t, start.m_RootX.t + quatRotate(start.m_RootX.q, source.m_RootX.t), "added t");
}
} // namespace
