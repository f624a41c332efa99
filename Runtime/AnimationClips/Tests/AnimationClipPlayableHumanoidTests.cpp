/*
 * Evaluates a one-second humanoid clip through an AnimationClipPlayable and checks the float
 * value, the motion and the human poses it writes. HumanClip builds the clip and points the shared
 * context at its binding record; EvaluateHalfWay then makes a fresh output, binds a new playable
 * and evaluates it at 0.5 seconds. Tests change the context, input, frame or muscle clip between
 * those two calls, so HumanClip has to come first.
 */
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"

#include <vector>

namespace
{
// Body muscle 1, whose sign a mirror flips.
constexpr uint32_t kHumanoidClipMuscle = 1;

// A humanoid clip of one second: curve 0 drives body muscle 1 from 0.2 to 1.0, curve 1 holds 0.3
// and may be bound to the one float value ("GravityWeight" when the context names it), curve 2
// raises the motion from 0 to 1 and curve 3 holds the body root at height 1.
class AnimationClipPlayableHumanoidTest : public AnimationClipTest
{
protected:
    // The value constant is made first because the defaults, and later the outputs, take their
    // layout from it. The context keeps pointers to it and to the defaults, so both have to
    // outlive the evaluations.
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Constant = CreateValueArrayConstant(kFloatType, 1, m_Allocator);
        m_Defaults = CreateValueArray(*m_Constant, m_Allocator);
        m_Context.valueConstant = m_Constant;
        m_Context.defaultValues = m_Defaults;
        m_Context.gravityWeightIndex = -1;
        m_Context.clipValueParameter = 4;
        m_Context.humanoid = 1;
        // The input points at m_Frame, so a test that changes the frame later reaches the next
        // evaluation without rebuilding the input.
        m_Input = PlayableEvaluationInput {&m_Frame, 0, &m_FullMask, nullptr};
    }
    void TearDown() override
    {
        for (AnimationClipPlayable* playable : m_Playables)
            playable->DestroyTree(m_Allocator);
        FreeNodeOutput(m_Output, m_Allocator);
        DestroyValueArray(m_Defaults, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
        AnimationClipTest::TearDown();
    }

    // Builds the clip, binds it in the context and returns its muscle constant, which callers edit
    // before evaluating. A further call rebinds the context to a new clip, so one record serves a
    // whole table of cases.
    ClipMuscleConstant& HumanClip(bool floatBound)
    {
        AnimationClip& clip = NewClip();
        animrt::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
        DenseClip& dense = muscle->m_Clip->m_DenseClip;
        auto* samples = static_cast<float*>(allocator.Allocate(8 * sizeof(float), 4));
        // Samples run frame by frame, four curves to a frame. Halfway between the two frames curve
        // 0 gives 0.2 + 0.5 × (1.0 - 0.2) = 0.6 and curve 2 gives 0.5, while curves 1 and 3 keep
        // 0.3 and 1.
        const float frames[8] = {0.2f, 0.3f, 0.0f, 1.0f, 1.0f, 0.3f, 1.0f, 1.0f};
        std::copy(frames, frames + 8, samples);
        dense.m_SampleArray.Set(samples, 8);
        dense.m_FrameCount = 2;
        dense.m_CurveCount = 4;
        dense.m_SampleRate = 1.0f;
        auto* deltas = static_cast<ValueDelta*>(allocator.Allocate(4 * sizeof(ValueDelta), 4));
        // One start and stop pair per curve, equal to its first and last sample. An additive
        // evaluation without a reference pose subtracts the start, here 0.2 for the muscle.
        deltas[0] = ValueDelta {0.2f, 1.0f};
        deltas[1] = ValueDelta {0.3f, 0.3f};
        deltas[2] = ValueDelta {0.0f, 1.0f};
        deltas[3] = ValueDelta {1.0f, 1.0f};
        muscle->m_ValueArrayDelta.Set(deltas, 4);
        // An entry names the curve that drives a field. The + 1 on the motion and root fields
        // selects the y translation, which the tests read back as t.y.
        muscle->m_IndexArray[kBodyFirstMuscle + kHumanoidClipMuscle] = 0;
        muscle->m_IndexArray[kMotionFirstMuscle + 1] = 2;
        muscle->m_IndexArray[kRootFirstMuscle + 1] = 3;
        muscle->m_StartTime = 0.0f;
        muscle->m_StopTime = 1.0f;
        clip.SetMuscleClip(muscle, 1);
        // The float value takes curve 1, or no curve when this is -1. The record stores the
        // address of m_FloatCurve, so the field has to live as long as the binding.
        m_FloatCurve = floatBound ? 1 : -1;
        m_Record = AnimationSetClip {};
        m_Record.clip = &clip;
        m_Record.usedCurveCount = 4;
        m_Record.floatCurves = &m_FloatCurve;
        m_Context.clipBindings = &m_Record;
        m_Context.clipBindingCount = 1;
        m_Clip = &clip;
        return *muscle;
    }
    // Evaluates the clip at half its length, from `previousTime`, into an output for the context.
    void EvaluateHalfWay(float previousTime = 0.0f)
    {
        // The output's shape follows context flags that may have changed since the last call, so
        // it is rebuilt here. On the first call m_Output is still null.
        FreeNodeOutput(m_Output, m_Allocator);
        m_Output = CreateNodeOutput(*m_Constant, m_Context.rootMotion != 0, m_Context.humanoid != 0,
            m_Context.noSecondHumanPose != 0, m_Allocator);
        AnimationClipPlayable* playable = AnimationClipPlayable::Construct(m_Allocator);
        m_Playables.push_back(playable);
        playable->SetClip(m_Clip);
        playable->m_Time = 0.5f;
        playable->m_PreviousTime = previousTime;
        // Bound after SetClip and after the context is filled in, because binding matches the
        // playable's clip with the context's records.
        BindTree(*playable, m_Context);
        PlayableEvaluationOutput* target = m_Output;
        playable->Evaluate(m_Context, m_Input, &target);
    }
    float Muscle(const HumanPose* pose) const { return pose->m_DoFArray[kHumanoidClipMuscle]; }

    animrt::memory::AnimRuntimeAllocator m_Allocator {kMemAnimation};
    ValueArrayConstant* m_Constant = nullptr;
    ValueArray* m_Defaults = nullptr;
    PlayableEvaluationOutput* m_Output = nullptr;
    AvatarFrameInput m_Frame;
    HumanPoseMask m_FullMask = FullHumanPoseMask();
    PlayableEvaluationContext m_Context {};
    PlayableEvaluationInput m_Input {};
    AnimationSetClip m_Record {};
    int16_t m_FloatCurve = -1;
    AnimationClip* m_Clip = nullptr;
    std::vector<AnimationClipPlayable*> m_Playables;
};
} // namespace

TEST_F(AnimationClipPlayableHumanoidTest, AHumanoidClipSamplesItsMusclesIntoBothPoses)
{
    HumanClip(true);
    EvaluateHalfWay();
    EXPECT_NEAR(Muscle(m_Output->humanPose), 0.6f, 1e-6f);
    EXPECT_NEAR(Muscle(m_Output->secondHumanPose), 0.6f, 1e-6f) << "the second pose is a copy";
    EXPECT_EQ(m_Output->values->m_FloatValues[0], 0.3f);
    EXPECT_EQ(m_Output->valuesMask->m_FloatValues[0], 1);
    EXPECT_NEAR(m_Output->motion->m_MotionX.t.y, 0.5f, 1e-6f);
    EXPECT_NEAR(m_Output->humanPose->m_RootX.t.y, 0.5f, 1e-6f) << "the body relative to the motion";

    // The flag is read when the output is created, so it takes effect with the next
    // EvaluateHalfWay. The first pose must come out the same without a second one.
    m_Context.noSecondHumanPose = 1;
    EvaluateHalfWay();
    EXPECT_EQ(m_Output->secondHumanPose, nullptr);
    EXPECT_NEAR(Muscle(m_Output->humanPose), 0.6f, 1e-6f);
}

TEST_F(AnimationClipPlayableHumanoidTest, GravityWeightComesFromItsValueOrTheClipsHeightLoopBlend)
{
    // A gravity value written by the clip wins; otherwise the height loop blend of a humanoid clip
    // decides between 0 and 1. The fourth case turns the blend on so that falling back gives 1,
    // which can't be mistaken for the curve's 0.3.
    const struct
    {
        const char* what;
        bool humanoid;
        int32_t gravityIndex;
        bool floatBound;
        bool loopBlendPositionY;
        float expected;
    } cases[] = {
        {"humanoid, no gravity value", true, -1, true, false, 0.0f},
        {"humanoid, height loop-blended", true, -1, true, true, 1.0f},
        {"the gravity value the clip wrote", true, 0, true, false, 0.3f},
        {"a gravity value the clip does not write", true, 0, false, true, 1.0f},
        {"generic root motion without a root motion node", false, -1, true, false, 1.0f},
    };
    for (const auto& c : cases)
    {
        ClipMuscleConstant& muscle = HumanClip(c.floatBound);
        muscle.m_LoopBlendPositionY = c.loopBlendPositionY;
        m_Context.humanoid = c.humanoid ? 1 : 0;
        m_Context.rootMotion = c.humanoid ? 0 : 1;
        m_Context.gravityWeightIndex = c.gravityIndex;
        EvaluateHalfWay();
        ASSERT_NE(m_Output->motion, nullptr) << c.what;
        EXPECT_EQ(m_Output->motion->m_GravityWeight, c.expected) << c.what;
    }
}

TEST_F(AnimationClipPlayableHumanoidTest, AnAdditiveHumanoidClipIsRelativeToItsReferencePose)
{
    const struct
    {
        const char* what;
        bool referencePose;
        bool mirror;
        float expected;
    } cases[] = {
        {"relative to the start values", false, false, 0.4f}, // 0.6 - 0.2
        {"relative to the reference pose", true, false, 0.1f}, // 0.6 - 0.5
        {"a mirrored clip mirrors its reference too", true, true, -0.1f}, // -0.6 - -0.5
    };
    for (const auto& c : cases)
    {
        ClipMuscleConstant& muscle = HumanClip(true);
        muscle.m_Mirror = c.mirror;
        // Indexed by curve like the samples, so entry 0 replaces the muscle's start value and
        // entry 3 repeats the body height of 1.
        float reference[4] = {0.5f, 0.3f, 0.0f, 1.0f};
        if (c.referencePose)
            muscle.m_ValueArrayReferencePose.Set(reference, 4);
        m_Input.additive = 1;
        EvaluateHalfWay();
        EXPECT_NEAR(Muscle(m_Output->humanPose), c.expected, 1e-6f) << c.what;
        EXPECT_NEAR(Muscle(m_Output->secondHumanPose), c.expected, 1e-6f) << c.what;
        // The body back at height 1 (the motion's 0.5 plus its own 0.5), less the reference's 1.
        EXPECT_NEAR(m_Output->humanPose->m_RootX.t.y, 0.0f, 1e-6f) << c.what;
        for (const HumanGoal& goal : m_Output->humanPose->m_GoalArray)
            EXPECT_EQ(goal.m_X, animrt::math::xform()) << c.what;
        EXPECT_EQ(m_Output->motion->m_MotionX, animrt::math::xform()) << c.what << ": no motion of its own";
        EXPECT_EQ(m_Output->motion->m_Velocity, animrt::math::float4()) << c.what;
        EXPECT_NEAR(m_Output->values->m_FloatValues[0], 0.0f, 1e-6f) << c.what << ": the float relative too";
        // The reference array is local to this round, so the clip must let go of it before the
        // array goes out of scope.
        muscle.m_ValueArrayReferencePose.Set(nullptr, 0);
    }
}

TEST_F(AnimationClipPlayableHumanoidTest, WithoutAClipTheMotionAndPosesAreReset)
{
    HumanClip(true);
    m_Clip = nullptr;
    EvaluateHalfWay();
    PlayableEvaluationOutput& output = *m_Output;
    // Marks the fields with 5 so that the zeros checked below prove a reset and not merely a fresh
    // output.
    output.motion->m_GravityWeight = 5.0f;
    for (HumanPose* pose : {output.humanPose, output.secondHumanPose})
        pose->m_DoFArray[kHumanoidClipMuscle] = 5.0f;
    PlayableEvaluationOutput* target = m_Output;
    // Evaluates the same playable directly, because EvaluateHalfWay would replace the marked
    // output with a new one.
    m_Playables.back()->Evaluate(m_Context, m_Input, &target);
    EXPECT_EQ(output.valuesMask->m_FloatValues[0], 0);
    EXPECT_EQ(output.motion->m_GravityWeight, 0.0f);
    EXPECT_EQ(Muscle(output.humanPose), 0.0f);
    EXPECT_EQ(Muscle(output.secondHumanPose), 0.0f);
}

TEST_F(AnimationClipPlayableHumanoidTest, MotionLeavesTheClipAsADisplacementUnlessVelocitiesAreBlended)
{
    // The motion rises by 0.25 over the quarter second from 0.25 to 0.5.
    const struct
    {
        bool linearVelocityBlending;
        float expected;
    } cases[] = {{false, 0.25f}, {true, 1.0f}};
    for (const auto& c : cases)
    {
        HumanClip(true);
        // Without velocity blending m_Velocity carries the displacement itself, 0.25. With it, the
        // displacement is divided by the delta time: 0.25 / 0.25 = 1.0 per second.
        m_Frame.m_LinearVelocityBlending = c.linearVelocityBlending;
        EvaluateHalfWay(0.25f);
        EXPECT_NEAR(m_Output->motion->m_DeltaTime, 0.25f, 1e-6f);
        EXPECT_NEAR(m_Output->motion->m_Velocity.y, c.expected, 1e-5f) << c.linearVelocityBlending;
    }
}
