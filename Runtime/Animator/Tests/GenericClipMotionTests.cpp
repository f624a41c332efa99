/*
 * Feeds small straight-line clips to the generic root-motion code and checks the results against
 * numbers worked out by hand. LinearClip builds the clip together with the memory that sampling
 * needs, and its Evaluate runs EvaluateGenericClipMotion for two times and a speed. Tests change
 * fields of the clip's constant before or between evaluations to set looping, orientation offset,
 * level and position options. The last two tests call the loop arithmetic and the sampling of
 * previous human transforms directly.
 */
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/ClipTransformSampling.h"
#include "Runtime/AnimationCore/Evaluation/GenericClipMotion.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace animrt::math;

// A clip of start 0 and stop 1 whose curves are dense, two frames a second apart; curve i drives
// muscle index muscles[i] from first[i] to last[i].
struct LinearClip
{
    // Members are destroyed after the destructor body has run, so both allocators are still there
    // when the clip memory is given back. The clip, samples and deltas that the constant points to
    // live in blobs.
    animrt::memory::ChainedAllocator blobs;
    TrackingAllocator allocator;
    ClipMuscleConstant constant;
    ClipMemory* memory = nullptr;

    LinearClip(std::initializer_list<uint32_t> muscles, std::initializer_list<float> first, std::initializer_list<float> last)
    {
        Clip* clip = blob::NewRecord<Clip>(blobs);
        constant.m_Clip.Set(clip);
        const uint32_t n = uint32_t(muscles.size());
        DenseClip& dense = clip->m_DenseClip;
        // Two frames at one sample a second span the times 0 to 1, so a curve's value at a time is
        // first + (last - first) * time. A curve from 0 to 2 gives 0.5 at 0.25.
        dense.m_FrameCount = 2;
        dense.m_CurveCount = n;
        dense.m_SampleRate = 1.0f;
        float* samples = blob::NewElements<float>(blobs, 2 * n);
        ValueDelta* deltas = blob::NewElements<ValueDelta>(blobs, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            // Curves are numbered in the order of the list. Muscle indices that are not listed
            // keep the default entry and have no curve.
            constant.m_IndexArray[muscles.begin()[i]] = int32_t(i);
            // Samples are stored frame by frame, not curve by curve: all first values, then all
            // last values from n on. With n = 2, curve 1 has its samples at 1 and 3.
            samples[i] = first.begin()[i];
            samples[n + i] = last.begin()[i];
            // These have to agree with the end samples, as they give the curve's values at the
            // start and stop of the clip.
            deltas[i] = {first.begin()[i], last.begin()[i]};
        }
        dense.m_SampleArray.Set(samples, 2 * n);
        constant.m_ValueArrayDelta.Set(deltas, n);
        // Made last, when the clip already has its frame and curve counts.
        memory = CreateClipMemory(*clip, n, allocator);
    }
    ~LinearClip() { DestroyClipMemory(memory, allocator); }

    // Input and output are fresh in each call but the clip memory is reused, so a result must not
    // depend on an earlier evaluation.
    RootMotionOutput Evaluate(float previous, float current, float speed)
    {
        ClipMotionInput input;
        input.m_PrevTime = previous;
        input.m_Time = current;
        input.m_Speed = speed;
        RootMotionOutput output;
        EvaluateGenericClipMotion(constant, input, output, *memory);
        return output;
    }
};

TEST(GenericClipMotion, MotionCurvesGiveVelocitiesInThePreviousFrame)
{
    // The curve rises by 2 a second. From 0.5 to 0.6 it moves 0.2 in 0.1 s, so the velocity is 2;
    // at double speed the same move takes 0.1 / 2 = 0.05 s, which gives 4. From 0.9 to 1.1 it
    // moves 0.2 up to the stop and 0.2 from the start, and 0.4 / 0.2 is 2 again. Standing has no
    // elapsed time, and its velocity has to be 0, not the result of a division by zero.
    const struct
    {
        const char* what;
        bool loop;
        float previous;
        float current;
        float speed;
        float deltaTime;
        float velocity;
    } cases[] = {
        {"forward", false, 0.5f, 0.6f, 1, 0.1f, 2},
        {"double speed", false, 0.5f, 0.6f, 2, 0.05f, 4},
        {"backwards", false, 0.5f, 0.6f, -1, 0.1f, -2},
        {"through the loop's end", true, 0.9f, 1.1f, 1, 0.2f, 2},
        {"across three loop ends", true, 0.9f, 3.1f, 1, 2.2f, 2},
        {"standing", false, 0.5f, 0.5f, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        // MotionT.x runs from 0 to 2.
        LinearClip clip({0}, {0}, {2});
        clip.constant.m_LoopTime = c.loop;
        const RootMotionOutput output = clip.Evaluate(c.previous, c.current, c.speed);
        EXPECT_NEAR(output.m_DeltaTime, c.deltaTime, 1e-5f) << c.what;
        ExpectFloat4Near(output.m_Velocity, float4(c.velocity, 0, 0, 0), c.what, 1e-3f);
        EXPECT_EQ(output.m_AngularVelocity, float4()) << c.what;
    }
    LinearClip nothing({20}, {0}, {1}); // only a goal curve: no motion, no root
    const RootMotionOutput still = nothing.Evaluate(0.2f, 0.4f, 1);
    EXPECT_EQ(still.m_MotionX, xform());
    EXPECT_EQ(still.m_Velocity, float4());
}

TEST(GenericClipMotion, RootCurvesKeepTheVerticalTurnAndTheBakeOptions)
{
    // RootT.x 1 -> 3, RootT.y 0.5, RootQ.x tilted 20 degrees about x, RootQ.w.
    const float tilt = std::sin(10.0f * 3.14159265f / 180.0f);
    // A quaternion holds half the angle, so a tilt of 20 degrees uses the sine and cosine of 10.
    const float tiltW = std::cos(10.0f * 3.14159265f / 180.0f);
    LinearClip clip({7, 8, 10, 13}, {1, 0.5f, tilt, tiltW}, {3, 0.5f, tilt, tiltW});
    clip.constant.m_KeepOriginalPositionY = false;
    // At time 0.5 RootT.x is halfway from 1 to 3, which is 2. The tilt about x is dropped because
    // the root keeps only its turn about the vertical axis.
    RootMotionOutput plain = clip.Evaluate(0.25f, 0.5f, 1);
    ExpectFloat4Near(plain.m_MotionX.q, float4(0, 0, 0, 1), "no tilt");
    ExpectFloat4Near(plain.m_MotionX.t, float4(2, 0.5f, 0, 0), "position");
    EXPECT_EQ(plain.m_AngularVelocity, float4());

    // Taken directly, 270 degrees has a half angle of 135 and gives (0, 0.707, 0, -0.707), the
    // same turn as -90 but with opposite signs. The comparison goes component by component, so
    // both offsets have to end with the same signs.
    clip.constant.m_OrientationOffsetY = 270;
    const float4 turned = clip.Evaluate(0.25f, 0.5f, 1).m_MotionX.q;
    clip.constant.m_OrientationOffsetY = -90;
    ExpectFloat4Near(turned, clip.Evaluate(0.25f, 0.5f, 1).m_MotionX.q, "270 as -90");
    ExpectFloat4Near(turned, float4(0, -std::sqrt(0.5f), 0, std::sqrt(0.5f)), "a quarter turn", 2e-3f);
    clip.constant.m_OrientationOffsetY = 0;

    // The clip starts at 1 in x and 0.5 in height. With both options on, the start moves to 0 in x
    // and to the level, 1, in height, not to 0.5 + 1. The current x of 2 shifts by the same 1, so
    // the velocity is unchanged: from 1.5 to 2 in 0.25 s is 2.
    clip.constant.m_KeepOriginalPositionXZ = true;
    clip.constant.m_KeepOriginalPositionY = true;
    clip.constant.m_Level = 1;
    const RootMotionOutput kept = clip.Evaluate(0.25f, 0.5f, 1);
    ExpectFloat4Near(kept.m_MotionStartX.t, float4(0, 1, 0, 0), "start at the origin, height 1");
    ExpectFloat4Near(kept.m_MotionX.t, float4(1, 1, 0, 0), "current moved alike");
    ExpectFloat4Near(kept.m_Velocity, float4(2, 0, 0, 0), "velocity", 1e-3f);

    // The options set above are still on. This one takes the horizontal movement out of the
    // velocity, and the height curve is constant, so nothing is left.
    clip.constant.m_LoopBlendPositionXZ = true;
    EXPECT_EQ(clip.Evaluate(0.25f, 0.5f, 1).m_Velocity, float4());
}

TEST(GenericClipMotion, LoopDeltasRepeatWholeLoops)
{
    // The scale of 2 shows a difference between the counts: one repetition returns the step
    // unchanged, while two give a scale of 1.
    const xform step {float4(1, 0, 0, 0), quatNormalize(float4(0, 0.1f, 0, 1)), float4(2, 2, 2, 1)};
    EXPECT_EQ(RepeatXform(step, 0), xform());
    EXPECT_EQ(RepeatXform(step, 1), step);
    const xform twice = RepeatXform(step, 2);
    EXPECT_EQ(twice.s, float4(1, 1, 1, 1));
    ExpectFloat4Near(twice.q, quatNormalize(quatMul(step.q, step.q)), "two turns");
    ExpectFloat4Near(RepeatXform(step, 3).q, quatNormalize(quatMul(twice.q, step.q)), "three turns");

    // Start 0, stop 10: from 8 across two loop ends to 3 is 2 + 10 + 3.
    const auto at = [](float x) { return xform {float4(x, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1)}; };
    const struct
    {
        int32_t boundaries;
        float expected;
    } cases[] = {{0, -5}, {1, 5}, {2, 15}, {3, 25}};
    // The current transform is passed before the previous one. With no boundary the result is just
    // 3 - 8 = -5. One boundary gives the rest of the old loop and the start of the new one, (10 -
    // 8) + (3 - 0) = 5, and each further boundary adds a whole loop of 10.
    for (const auto& c : cases)
        EXPECT_NEAR(ComputeLoopDeltaX(at(3), at(8), at(0), at(10), c.boundaries).t.x, c.expected, 1e-4f) << c.boundaries;
}
TEST(GenericClipMotion, HumanClipsSampleTheirPreviousTransforms)
{
    // MotionT.x 0 -> 2, RootT.y 1 -> 3, LeftFootT.z 0 -> 4, RightFootT.x 0 -> -1.
    LinearClip clip({0, 8, 16, 21}, {0, 1, 0, 0}, {2, 3, 4, -1});
    ClipMotionInput input;
    input.m_PrevTime = 0.25f;
    input.m_Time = 0.5f;
    RootMotionOutput output;
    SampleHumanPrevTransforms(clip.constant, input, output, *clip.memory);
    // Each curve is a quarter of the way along: 2 * 0.25 = 0.5, 1 + 2 * 0.25 = 1.5, 4 * 0.25 = 1
    // and -1 * 0.25 = -0.25. The current time of 0.5 plays no part in them.
    EXPECT_FLOAT_EQ(output.m_PrevMotionX.t.x, 0.5f);
    EXPECT_FLOAT_EQ(output.m_PrevRootX.t.y, 1.5f);
    EXPECT_FLOAT_EQ(output.m_PrevLeftFootX.t.z, 1.0f);
    EXPECT_FLOAT_EQ(output.m_PrevRightFootX.t.x, -0.25f);
    EXPECT_EQ(output.m_MotionX, xform()); // only the previous transforms

    // Backwards, the previous time counts from the end.
    input.m_Speed = -1;
    // The sampled time is now 1 - 0.25 = 0.75, and 0.75 * 2 = 1.5. The output still holds the
    // result of the first call, which has to be overwritten and not added to.
    SampleHumanPrevTransforms(clip.constant, input, output, *clip.memory);
    EXPECT_FLOAT_EQ(output.m_PrevMotionX.t.x, 1.5f);
}
} // namespace
