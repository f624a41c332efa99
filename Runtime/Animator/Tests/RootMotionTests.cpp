#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/ClipTransformSampling.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using namespace animrt::math;

const RootMotionFlags kGeneric {true, false, HumanPoseMask()};

RootMotionOutput SampleMotion(const float4& rotation)
{
    RootMotionOutput output;
    output.m_Velocity = float4(2, 4, 6, 0);
    output.m_AngularVelocity = float4(0, 1, 0, 0);
    output.m_MotionX = {float4(1, 2, 3, 0), rotation, float4(1, 1, 1, 1)};
    output.m_GravityWeight = 0.8f;
    output.m_PositionXZWeight = 1.0f;
    output.m_FootSpeeds = float4(1, 2, 3, 4);
    return output;
}

TEST(RootMotionOutput, AWeightedMixHalvesVelocitiesAndFillsRotationsWithIdentity)
{
    const float4 q = quatNormalize(float4(0, 1, 0, 1));
    RootMotionOutput mix;
    RootMotionZero(mix);
    EXPECT_EQ(mix.m_MotionX.q, float4());
    RootMotionAddWeighted(mix, SampleMotion(q), kGeneric, 0.5f);
    float sum = 0.5f;
    RootMotionComplete(mix, kGeneric, sum);
    ExpectFloat4Near(mix.m_Velocity, float4(1, 2, 3, 0), "velocity not divided by the weight");
    EXPECT_FLOAT_EQ(mix.m_GravityWeight, 0.8f);
    ExpectFloat4Near(mix.m_MotionX.q, quatNormalize(0.5f * q + float4(0, 0, 0, 0.5f)), "rotation");
    ExpectFloat4Near(mix.m_MotionX.t, float4(0.5f, 1, 1.5f, 0), "position");

    // q and -q add up to q.
    RootMotionOutput opposite;
    RootMotionZero(opposite);
    RootMotionAddWeighted(opposite, SampleMotion(q), kGeneric, 0.5f);
    RootMotionAddWeighted(opposite, SampleMotion(-1.0f * q), kGeneric, 0.5f);
    float whole = 1.0f;
    RootMotionComplete(opposite, kGeneric, whole);
    ExpectFloat4Near(opposite.m_MotionX.q, q, "q and -q");
}

TEST(RootMotionOutput, FlagsAndMaskSelectTheGroups)
{
    const RootMotionOutput source = SampleMotion(float4(0, 0, 0, 1));
    {
        // Humanoid with an empty mask: only the XZ weight and the foot speeds.
        RootMotionOutput destination;
        RootMotionCopy(destination, source, RootMotionFlags {false, true, HumanPoseMask()});
        EXPECT_EQ(destination.m_Velocity, float4());
        EXPECT_EQ(destination.m_MotionX, xform());
        EXPECT_EQ(destination.m_PositionXZWeight, 1.0f);
        EXPECT_EQ(destination.m_FootSpeeds, float4(1, 2, 3, 4));
    }
    {
        // Humanoid with the root bit: velocities too, but not the generic motion transforms.
        HumanPoseMask root;
        root.word0 = 1;
        RootMotionOutput destination;
        RootMotionCopy(destination, source, RootMotionFlags {false, true, root});
        EXPECT_EQ(destination.m_Velocity, float4(2, 4, 6, 0));
        EXPECT_EQ(destination.m_MotionX, xform());
    }
    {
        // Blending at 0 changes nothing but the foot speeds, which take the maximum; at 1 it copies.
        RootMotionOutput destination;
        destination.m_FootSpeeds = float4(5, 0, 0, 0);
        const RootMotionFlags all {true, true, HumanPoseMask {0xFFFFFFFF, 0xFFFFFFFF, 3}};
        RootMotionBlend(destination, source, all, 0.0f);
        EXPECT_EQ(destination.m_Velocity, float4());
        EXPECT_EQ(destination.m_MotionX, xform());
        EXPECT_EQ(destination.m_FootSpeeds, float4(5, 2, 3, 4));
        RootMotionBlend(destination, source, all, 1.0f);
        EXPECT_EQ(destination.m_MotionX, source.m_MotionX);
        EXPECT_EQ(destination.m_FootSpeeds, source.m_FootSpeeds);
    }
}

TEST(RootMotionOutput, DeltasAndVelocitiesConvertBothWays)
{
    RootMotionOutput output;
    output.m_DeltaTime = 1.0f;
    output.m_AngularVelocity = float4(0, std::numbers::pi_v<float> / 2, 0, 0);
    ExpectFloat4Near(RootMotionDeltaRotation(output), float4(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)), "quarter turn", 1e-3f);

    // A rotation and a displacement over 0.5 s, back to the same delta.
    const xform delta {float4(1, 0, -2, 0), quatNormalize(float4(0.2f, 0.3f, 0, 1)), float4(1, 1, 1, 1)};
    output.m_DeltaTime = 0.5f;
    RootMotionSetVelocities(output, delta);
    ExpectFloat4Near(output.m_Velocity, float4(2, 0, -4, 0), "velocity");
    ExpectFloat4Near(RootMotionDeltaX(output).q, delta.q, "rotation round trip", 2e-3f);
    ExpectFloat4Near(RootMotionDeltaPosition(output), delta.t, "displacement round trip");

    output.m_DeltaTime = 0.0f;
    RootMotionSetVelocities(output, delta);
    EXPECT_EQ(output.m_Velocity, float4());
    EXPECT_EQ(output.m_AngularVelocity, float4());
    EXPECT_EQ(RootMotionDeltaRotation(output), float4(0, 0, 0, 1));
}

TEST(ClipTransformSampling, ClipTimesLoopClampAndReverse)
{
    const struct
    {
        bool loop;
        bool negative;
        float time;
        float offset;
        float speed;
        float normalized;
        float cycle;
        float seconds;
    } cases[] = {
        {true, false, 2.25f, 0, 1, 0.25f, 2, 0.5f},
        {false, false, 1.3f, 0.5f, 1, 1, 1, 2},
        {false, false, -0.2f, 0.1f, 1, 0, -0.0f, 0},
        {true, true, -0.25f, 0, 1, 0.75f, -0.0f, 1.5f},
        {false, false, 0.2f, 0, -1, 0.8f, 0, 1.6f},
        {false, false, 0.2f, 0, -0.0f, 0.8f, 0, 1.6f}, // the sign bit: -0 plays backwards
        {true, false, 0.5f, 0.75f, 1, 0.25f, 1, 0.5f},
    };
    for (const auto& c : cases)
    {
        float normalized = -1;
        float cycle = -1;
        const float seconds = ComputeClipTime(c.loop, normalized, cycle, c.negative, c.time, 0, 2, c.offset, c.speed);
        EXPECT_FLOAT_EQ(normalized, c.normalized) << c.time;
        EXPECT_FLOAT_EQ(cycle, c.cycle) << c.time;
        EXPECT_FLOAT_EQ(seconds, c.seconds) << c.time;
    }
}

TEST(ClipTransformSampling, TransformsComeFromCurvesOrStoredValues)
{
    animrt::memory::ChainedAllocator blobs;
    TrackingAllocator allocator;
    ClipMuscleConstant constant;
    Clip* clip = blob::NewRecord<Clip>(blobs);
    constant.m_Clip.Set(clip);
    // Three constant curves: MotionT.y 5, MotionQ.y 2, MotionQ.w 2 (a rotation of length 2√2).
    FillArray(clip->m_ConstantClip.data, blobs, {5.0f, 2.0f, 2.0f});
    constant.m_IndexArray[1] = 0;
    constant.m_IndexArray[4] = 1;
    constant.m_IndexArray[6] = 2;
    constant.m_IndexArray[8] = 7; // RootT.y names a curve the clip lacks
    FillArray(constant.m_ValueArrayDelta, blobs, {ValueDelta {1, 3}, ValueDelta {0, 1}, ValueDelta {1, 0}});
    ClipMemory* memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);

    const xform motion = EvaluateMotionX(constant, *memory, 0.5f);
    EXPECT_EQ(motion.t, float4(0, 5, 0, 0));
    ExpectFloat4Near(motion.q, float4(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)), "normalised rotation");
    EXPECT_EQ(motion.s, float4(1, 1, 1, 1));
    EXPECT_EQ(EvaluateRootX(constant, *memory, 0.5f), xform());
    EXPECT_EQ(EvaluateGoalX(constant, *memory, 3, 0.5f), xform());
    EXPECT_TRUE(HasMotionCurves(constant));
    EXPECT_TRUE(HasRootCurves(constant));
    ClipMuscleConstant none;
    EXPECT_FALSE(HasMotionCurves(none) || HasRootCurves(none));

    EXPECT_EQ(GetMotionStartX(constant).t, float4(0, 1, 0, 0));
    ExpectFloat4Near(GetMotionStartX(constant).q, float4(0, 0, 0, 1), "start rotation");
    EXPECT_EQ(GetMotionStopX(constant).t, float4(0, 3, 0, 0));
    ExpectFloat4Near(GetMotionStopX(constant).q, float4(0, 1, 0, 0), "stop rotation");
    EXPECT_EQ(GetRootStopX(constant), xform());
    DestroyClipMemory(memory, allocator);
}
} // namespace
