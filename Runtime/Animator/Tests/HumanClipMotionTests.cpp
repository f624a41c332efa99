#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/GenericClipMotion.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/HumanClipMotion.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace animrt::math;

// A humanoid clip of start 0 and stop 1 whose curves are dense, two frames a second apart; curve i
// drives muscle index muscles[i] from first[i] to last[i].
struct HumanMotionClip
{
    animrt::memory::ChainedAllocator blobs;
    TrackingAllocator allocator;
    ClipMuscleConstant constant;
    ClipMemory* memory = nullptr;
    std::vector<float> first;
    std::vector<float> last;

    HumanMotionClip(std::vector<uint32_t> muscles, std::vector<float> firstValues, std::vector<float> lastValues)
        : first(std::move(firstValues))
        , last(std::move(lastValues))
    {
        Clip* clip = blob::NewRecord<Clip>(blobs);
        constant.m_Clip.Set(clip);
        const uint32_t n = uint32_t(muscles.size());
        DenseClip& dense = clip->m_DenseClip;
        dense.m_FrameCount = 2;
        dense.m_CurveCount = n;
        dense.m_SampleRate = 1.0f;
        float* samples = blob::NewElements<float>(blobs, 2 * n);
        ValueDelta* deltas = blob::NewElements<ValueDelta>(blobs, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            constant.m_IndexArray[muscles[i]] = int32_t(i);
            samples[i] = first[i];
            samples[n + i] = last[i];
            deltas[i] = {first[i], last[i]};
        }
        dense.m_SampleArray.Set(samples, 2 * n);
        constant.m_ValueArrayDelta.Set(deltas, n);
        constant.m_KeepOriginalPositionY = false;
        memory = CreateClipMemory(*clip, n, allocator);
    }
    ~HumanMotionClip() { DestroyClipMemory(memory, allocator); }

    // The previous-time transforms as the identity, the current values at normalised time u.
    RootMotionOutput Evaluate(const ClipMotionInput& input, HumanPose& pose, float u)
    {
        std::vector<float> values(first.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = first[i] + u * (last[i] - first[i]);
        RootMotionOutput output;
        EvaluateHumanClipMotion(constant, input, values, output, pose, *memory);
        return output;
    }
};

ClipMotionInput Input(float previous, float current, float speed = 1.0f)
{
    ClipMotionInput input;
    input.m_PrevTime = previous;
    input.m_Time = current;
    input.m_Speed = speed;
    return input;
}

TEST(HumanClipMotion, NormalisedTimes)
{
    // MotionT.y runs from 0 to 1, so the current motion transform's height is curNorm; with loop
    // blending, a left-foot delta of x 1 puts prevNorm into the previous left foot's x.
    const struct
    {
        const char* what;
        bool loop;
        float previous;
        float current;
        float speed;
        float cycleOffset; // the clip's and the input's together
        float curNorm;
        float prevNorm; // read only when looping
    } cases[] = {
        {"looping before the start", true, -0.3f, -0.25f, 1, 0, 0.75f, 0.7f},
        {"looping backwards over the start", true, 0.1f, -0.1f, 1, 0, 0.9f, 1.1f},
        {"clamped without looping", false, 1.2f, 1.3f, 1, 0, 1, 0},
        {"negative zero speed plays backwards", true, 0.2f, 0.3f, -0.0f, 0, 0.7f, 0.8f},
        {"cycle offsets of clip and input", true, 0.4f, 0.5f, 1, 0.75f, 0.25f, 0.15f},
        {"no cycle offset without looping", false, 0.4f, 0.5f, 1, 0.75f, 0.5f, 0},
    };
    for (const auto& c : cases)
    {
        HumanMotionClip clip({1}, {0}, {1});
        clip.constant.m_LoopTime = c.loop;
        clip.constant.m_LoopBlend = c.loop;
        clip.constant.m_CycleOffset = 0.5f;
        clip.constant.m_DeltaPose.m_GoalArray[0].m_X.t = float4(1, 0, 0, 0);
        ClipMotionInput input = Input(c.previous, c.current, c.speed);
        input.m_CycleOffset = c.cycleOffset - 0.5f;
        HumanPose pose;
        const RootMotionOutput output = clip.Evaluate(input, pose, c.curNorm);
        EXPECT_NEAR(output.m_MotionX.t.y, c.curNorm, 1e-5f) << c.what;
        if (c.loop)
        {
            EXPECT_NEAR(output.m_PrevLeftFootX.t.x, c.prevNorm, 1e-5f) << c.what;
        }
    }
}

TEST(HumanClipMotion, OrientationOffset)
{
    const float clamped = fastSin(-1.5707954f) / fastCos(-1.5707954f);
    const struct
    {
        float degrees;
        float4 expected;
    } cases[] = {
        {90, float4(0, 0.70710677f, 0, 0.70710677f)},
        {-90, float4(0, -0.70710677f, 0, 0.70710677f)},
        {270, float4(0, -0.70710677f, 0, 0.70710677f)},
        // Half a turn wraps to -pi, whose half angle is clamped short of -pi / 2.
        {180, quatNormalize(float4(0, clamped, 0, 1))},
        {540, quatNormalize(float4(0, clamped, 0, 1))},
    };
    for (const auto& c : cases)
    {
        ExpectFloat4Near(OrientationOffsetRotation(c.degrees), c.expected, "offset", 2e-4f);
        // A clip without motion curves turns its motion by it.
        HumanMotionClip clip({8}, {0.9f}, {0.9f});
        clip.constant.m_OrientationOffsetY = c.degrees;
        HumanPose pose;
        const RootMotionOutput output = clip.Evaluate(Input(0.2f, 0.3f), pose, 0.3f);
        ExpectFloat4Near(output.m_MotionX.q, c.expected, "motion", 2e-4f);
    }
    EXPECT_LT(clamped, -1e5f);
}

TEST(HumanClipMotion, HeightFromFeetPutsTheTargetOnTheHigherFoot)
{
    // The body at 0.5, the left foot 0.4 and the right foot 0.2 below it: feet at 0.1 and 0.3.
    const struct
    {
        const char* what;
        bool heightFromFeet;
        float targetTime;
        float motionY;
        float targetY;
    } cases[] = {
        {"sampled target", true, 0.5f, 0.1f, 0.3f},
        {"target at the stop", true, 1.0f, 0.1f, 0.3f},
        {"off", false, 0.5f, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        HumanMotionClip clip({8, 15, 22}, {0.5f, -0.4f, -0.2f}, {0.5f, -0.4f, -0.2f});
        clip.constant.m_HeightFromFeet = c.heightFromFeet;
        clip.constant.m_StartX.t = float4(0, 0.5f, 0, 0);
        clip.constant.m_LeftFootStartX.t = float4(0, -0.4f, 0, 0);
        clip.constant.m_RightFootStartX.t = float4(0, -0.2f, 0, 0);
        ClipMotionInput input = Input(0.2f, 0.3f);
        input.m_TargetTime = c.targetTime;
        HumanPose pose;
        const RootMotionOutput output = clip.Evaluate(input, pose, 0.3f);
        EXPECT_NEAR(output.m_MotionX.t.y, c.motionY, 1e-5f) << c.what;
        EXPECT_NEAR(output.m_MotionX.t.y + output.m_TargetX.t.y, c.targetY, 1e-5f) << c.what;
    }
}

TEST(HumanClipMotion, SpeedZeroGivesNoTimeNoVelocitiesAndNoFootSpeeds)
{
    for (float speed : {1.0f, 0.0f})
    {
        HumanMotionClip clip({1, 14}, {0, 0.1f}, {1, 0.1f});
        HumanPose pose;
        ClipMotionInput input = Input(0.4f, 0.5f, speed);
        input.m_TargetTime = 0.8f;
        const RootMotionOutput output = clip.Evaluate(input, pose, 0.5f);
        // The pose and target are made either way.
        EXPECT_NEAR(pose.m_GoalArray[0].m_X.t.x, 0.1f, 1e-6f);
        EXPECT_NEAR(output.m_TargetX.t.y, 0.3f, 1e-5f) << speed;
        if (speed == 0.0f)
        {
            EXPECT_EQ(output.m_DeltaTime, 0.0f);
            EXPECT_EQ(output.m_Velocity, float4());
            EXPECT_EQ(output.m_FootSpeeds, float4());
        }
        else
        {
            EXPECT_NEAR(output.m_DeltaTime, 0.1f, 1e-6f);
            EXPECT_NEAR(output.m_Velocity.y, 5.0f, 1e-3f);
            EXPECT_GT(output.m_FootSpeeds.x, 0.1f);
        }
    }
}

TEST(HumanClipMotion, DeltaRotationComesOutWithPositiveW)
{
    // The motion turns 200 degrees about y by the end: the delta's w is negative, and the turn
    // comes out as 160 degrees the other way.
    const float half = 100.0f * 0.017453292f;
    HumanMotionClip clip({4, 6}, {0, 1}, {std::sin(half), std::cos(half)});
    HumanPose pose;
    const RootMotionOutput output = clip.Evaluate(Input(0.5f, 1.0f), pose, 1.0f);
    RootMotionOutput expected;
    expected.m_DeltaTime = 0.5f;
    RootMotionSetAngularVelocity(expected, float4(0, -std::sin(half), 0, -std::cos(half)));
    ExpectFloat4Near(output.m_AngularVelocity, expected.m_AngularVelocity, "angular velocity", 1e-3f);
    EXPECT_NEAR(output.m_AngularVelocity.y, -160.0f * 0.017453292f / 0.5f, 2e-3f);
}

TEST(HumanClipMotion, TargetGoalsAndMirroring)
{
    // Goal x: left foot 0.3, right foot -0.5, left hand 0.2, right hand -0.6. Mirroring takes the
    // other side's goal, negates x and turns feet half about y, hands half about z.
    const struct
    {
        const char* what;
        int32_t kind;
        bool mirror;
        float x;
        float4 q;
    } cases[] = {
        {"left foot", 2, false, 0.3f, float4(0, 0, 0, 1)},
        {"right foot", 3, false, -0.5f, float4(0, 0, 0, 1)},
        {"right foot mirrored", 3, true, -0.3f, float4(0, 1, 0, 0)},
        {"left hand mirrored", 4, true, 0.6f, float4(0, 0, 1, 0)},
        {"right hand mirrored", 5, true, -0.2f, float4(0, 0, 1, 0)},
        {"body", 1, true, 0, float4(0, 0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        HumanMotionClip clip({14, 21, 28, 35}, {0.3f, -0.5f, 0.2f, -0.6f}, {0.3f, -0.5f, 0.2f, -0.6f});
        ClipMotionInput input = Input(0.2f, 0.3f);
        input.m_TargetKind = c.kind;
        input.m_TargetTime = 0.6f;
        input.m_Mirror = c.mirror;
        HumanPose pose;
        const RootMotionOutput output = clip.Evaluate(input, pose, 0.3f);
        EXPECT_NEAR(output.m_TargetX.t.x, c.x, 1e-6f) << c.what;
        ExpectFloat4Near(output.m_TargetX.q, c.q, c.what);
        // The pose is mirrored too: the left foot goal holds the right foot's, negated.
        EXPECT_NEAR(pose.m_GoalArray[0].m_X.t.x, c.mirror ? 0.5f : 0.3f, 1e-6f) << c.what;
    }
}
TEST(HumanClipMotion, LoopBlendSpreadsTheDeltaPoseAndCarriesTargetsOverLoops)
{
    // MotionT.y runs 0 to 1 each loop; the delta pose holds 0.4 on the first muscle.
    const struct
    {
        float current;
        float targetTime;
        float muscle;
        float targetY; // relative to the current motion
    } cases[] = {
        {0.0f, 0.8f, 0.0f, 0.8f},
        {0.5f, 0.8f, 0.2f, 0.3f},
        {0.5f, 2.5f, 0.2f, 2.0f}, // two whole loops ahead
        {1.75f, 1.8f, 0.3f, 0.05f},
    };
    for (const auto& c : cases)
    {
        HumanMotionClip clip({1}, {0}, {1});
        clip.constant.m_LoopTime = true;
        clip.constant.m_LoopBlend = true;
        clip.constant.m_DeltaPose.m_DoFArray[0] = 0.4f;
        ClipMotionInput input = Input(c.current - 0.1f, c.current);
        input.m_TargetTime = c.targetTime;
        HumanPose pose;
        const RootMotionOutput output = clip.Evaluate(input, pose, c.current - std::floor(c.current));
        EXPECT_NEAR(pose.m_DoFArray[0], c.muscle, 1e-5f) << c.current;
        EXPECT_NEAR(output.m_TargetX.t.y, c.targetY, 1e-4f) << c.current << " to " << c.targetTime;
    }
}
} // namespace
