/*
 * Plays a two-second clip whose single curve equals its own clip time, so the float that comes out
 * shows which time was sampled. TimeClip builds the clip and binds it in the context, Playable
 * wraps it, and Sample binds the playable, evaluates it into one shared output and returns the
 * float. That order matters, since binding reads the context that TimeClip filled. Other tests
 * adjust curve counts, deltas or records before evaluating, or drive frame times and event ranges
 * directly.
 */
#include "Runtime/AnimationClips/Clip/AnimationEvent.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Evaluation/ClipMemory.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"

#include <cmath>

namespace
{
// A clip of two seconds whose one dense curve reads its own clip time, bound to the float value.
class AnimationClipPlayableTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Constant = CreateValueArrayConstant(kFloatType, 1, m_Allocator);
        m_Defaults = CreateValueArray(*m_Constant, m_Allocator);
        // No test expects -7, so a default value that leaks into a result is easy to tell from a
        // real sample.
        m_Defaults->m_FloatValues[0] = -7.0f;
        // Made once, with neither root motion nor human poses, and reused by the evaluations of a
        // test, so the results of an earlier one can still be in it.
        m_Output = CreateNodeOutput(*m_Constant, false, false, true, m_Allocator);
        m_Context.valueConstant = m_Constant;
        m_Context.defaultValues = m_Defaults;
        m_Context.gravityWeightIndex = -1;
        m_Context.clipValueParameter = 4;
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

    // Three samples at one per second make the curve a straight line from 0 to 2, so clip time 1.5
    // reads as 1.5. A call also resets m_Record, so changes to the record have to follow it.
    AnimationClip& TimeClip(bool loop)
    {
        AnimationClip& clip = NewClip();
        animrt::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
        DenseClip& dense = muscle->m_Clip->m_DenseClip;
        float* samples = static_cast<float*>(allocator.Allocate(3 * sizeof(float), 4));
        samples[0] = 0.0f;
        samples[1] = 1.0f;
        samples[2] = 2.0f;
        dense.m_SampleArray.Set(samples, 3);
        dense.m_FrameCount = 3;
        dense.m_CurveCount = 1;
        dense.m_SampleRate = 1.0f;
        muscle->m_StartTime = 0.0f;
        muscle->m_StopTime = 2.0f;
        muscle->m_LoopTime = loop;
        clip.SetMuscleClip(muscle, 1);
        m_Record = AnimationSetClip {};
        m_Record.clip = &clip;
        m_Record.usedCurveCount = 1;
        m_Record.floatCurves = &m_FloatCurve;
        m_Context.clipBindings = &m_Record;
        m_Context.clipBindingCount = 1;
        return clip;
    }
    AnimationClipPlayable& Playable(AnimationClip* clip)
    {
        AnimationClipPlayable* playable = AnimationClipPlayable::Construct(m_Allocator);
        playable->SetClip(clip);
        m_Playables.push_back(playable);
        return *playable;
    }
    // Binds again on each call so that changes to the record, the curve count or m_FloatCurve are
    // picked up before evaluating.
    float Sample(AnimationClipPlayable& playable)
    {
        BindTree(playable, m_Context);
        PlayableEvaluationOutput* target = m_Output;
        playable.Evaluate(m_Context, m_Input, &target);
        return m_Output->values->m_FloatValues[0];
    }

    animrt::memory::AnimRuntimeAllocator m_Allocator {kMemAnimation};
    ValueArrayConstant* m_Constant = nullptr;
    ValueArray* m_Defaults = nullptr;
    PlayableEvaluationOutput* m_Output = nullptr;
    AvatarFrameInput m_Frame;
    HumanPoseMask m_FullMask = FullHumanPoseMask();
    PlayableEvaluationContext m_Context {};
    PlayableEvaluationInput m_Input {};
    AnimationSetClip m_Record {};
    int16_t m_FloatCurve = 0;
    std::vector<AnimationClipPlayable*> m_Playables;
};
} // namespace

TEST_F(AnimationClipPlayableTest, NormalisedTimesMapToClipTimesByLoopOffsetAndDirection)
{
    // In the first case 2.25 passes plus the offset 0.5 make 2.75; looping keeps the fraction
    // 0.75, and 0.75 × 2 seconds = 1.5. Without looping the time is clamped to the clip's range,
    // and a negative scale measures from the stop.
    const struct
    {
        bool loop;
        float normalized;
        float cycleOffset;
        float timeScale;
        float expectedClipTime;
    } cases[] = {
        {true, 2.25f, 0.5f, 1.0f, 1.5f}, // u = 0.75 of two seconds
        {false, 2.25f, 0.0f, 1.0f, 2.0f}, // held at the stop
        {false, -0.5f, 0.0f, 1.0f, 0.0f}, // held at the start
        {false, 0.25f, 0.0f, -1.0f, 1.5f}, // backwards: stop - (stop - start) × 0.25
        {true, 0.5f, 0.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        AnimationClip& clip = TimeClip(c.loop);
        AnimationClipPlayable& playable = Playable(&clip);
        // m_Time is in seconds while the table and the cycle offset count passes, hence the factor
        // of 2 for the clip's length.
        playable.m_Time = c.normalized * 2.0f;
        playable.m_CycleOffset = c.cycleOffset;
        playable.m_TimeScale = c.timeScale;
        EXPECT_NEAR(Sample(playable), c.expectedClipTime, 1e-5f)
            << c.loop << " n " << c.normalized << " offset " << c.cycleOffset << " scale " << c.timeScale;
        EXPECT_EQ(m_Output->valuesMask->m_FloatValues[0], 1);
    }
}

TEST_F(AnimationClipPlayableTest, WithoutClipItWritesNothingOrPassesThePreviousValuesOn)
{
    ValueArray* previous = CreateValueArray(*m_Constant, m_Allocator);
    previous->m_FloatValues[0] = 42.0f;
    m_Input.previousValues = previous;
    AnimationClipPlayable& playable = Playable(nullptr);

    // The result is 0 and not the default -7: the playable leaves the value unwritten, and the
    // mask says so.
    EXPECT_EQ(Sample(playable), 0.0f);
    EXPECT_EQ(m_Output->valuesMask->m_FloatValues[0], 0) << "writing defaults: nothing written";
    // With default writing off, the previous values stand in for the missing clip and count as
    // written.
    playable.m_WriteDefaultValues = 0;
    EXPECT_EQ(Sample(playable), 42.0f);
    EXPECT_EQ(m_Output->valuesMask->m_FloatValues[0], 1);
    DestroyValueArray(previous, m_Allocator);
}

TEST_F(AnimationClipPlayableTest, FramesAdvanceThePlayingClipOncePerUpdate)
{
    AnimationClipPlayable& playable = Playable(nullptr);
    playable.m_Speed = 2.0f;
    PlayableFrameInfo frame;
    frame.updateId = 5;
    frame.time = 1.5;
    frame.lastTime = 1.0;
    // The frame spans 0.5 seconds and speed 2 doubles it, so m_Time goes from 0 to 1.0. The second
    // call has the same update id and must not add to it.
    playable.PrepareFrame(frame);
    playable.PrepareFrame(frame);
    EXPECT_EQ(playable.m_Time, 1.0f) << "one update id advances once";
    EXPECT_EQ(playable.m_PreviousTime, 0.0f);

    playable.SetPlayState(kPlayStatePaused);
    // A new id, so it is the pause and not a repeated id that keeps the time still.
    frame.updateId = 6;
    playable.PrepareFrame(frame);
    EXPECT_EQ(playable.m_Time, 1.0f) << "a paused clip keeps its time; the state machine sets it";

    // Setting the time moves the old one, 1.0, into m_PreviousTime and is affected by neither the
    // pause nor the speed.
    playable.SetTime(4.0);
    EXPECT_EQ(playable.GetTime(), 4.0);
    EXPECT_EQ(playable.m_PreviousTime, 1.0f);
}

TEST_F(AnimationClipPlayableTest, TheFirstFramesEventRangeStartsJustBeforeZero)
{
    AnimationClip& clip = TimeClip(false);
    clip.m_Events.push_back(AnimationEvent());
    AnimationClipPlayable& playable = Playable(&clip);
    playable.m_StateInfo.speedMultiplier = 1.0f;
    dynamic_array<AnimationClipEventRange> events;

    playable.CollectAnimationEvents(events, 0.0f);
    EXPECT_TRUE(events.empty()) << "no weight and flags unset";
    playable.SetClipFlags(25);
    playable.CollectAnimationEvents(events, 0.0f);
    ASSERT_EQ(events.size(), 1u);
    // Both times are still 0 here. The start is put at -1e-6 so that the range has a length and an
    // event at time 0 lies inside it.
    EXPECT_EQ(events[0].startTime, -1e-6f);
    EXPECT_EQ(events[0].endTime, 0.0f);
    EXPECT_EQ(events[0].clipInstanceID, clip.GetInstanceID());

    events.clear();
    playable.SetClipFlags(28);
    playable.m_PreviousTime = 0.5f;
    playable.m_Time = 1.0f;
    playable.CollectAnimationEvents(events, 1.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].startTime, 0.5f);
    EXPECT_EQ(events[0].endTime, 1.0f);
}

TEST_F(AnimationClipPlayableTest, AdditiveInputsSubtractTheReferenceAndLoopBlendSpreadsTheSeam)
{
    // At 1.5 of two seconds the pass is 0.75 done, which is the share of the seam that gets added.
    // With both options the blend gives 0.75 and the start value 0.5 comes off, leaving 0.25.
    const struct
    {
        bool additive;
        bool loopBlend;
        float expected;
    } cases[] = {
        {false, false, 1.5f},
        {true, false, 1.0f}, // 1.5 - the start value 0.5 (no reference pose)
        {false, true, 0.75f}, // 1.5 + 0.75 × (0.5 - 1.5)
        {true, true, 0.25f},
    };
    for (const auto& c : cases)
    {
        AnimationClip& clip = TimeClip(true);
        ClipMuscleConstant& muscle = *clip.GetMuscleClipConstant();
        auto* deltas = static_cast<ValueDelta*>(clip.GetMuscleClipAllocator().Allocate(sizeof(ValueDelta), 4));
        *deltas = ValueDelta {0.5f, 1.5f};
        // The start and stop values 0.5 and 1.5 differ from the sampled ends 0 and 2, so the
        // results show that the deltas are used.
        muscle.m_ValueArrayDelta.Set(deltas, 1);
        muscle.m_LoopBlend = c.loopBlend;
        m_Input.additive = c.additive ? 1 : 0;
        AnimationClipPlayable& playable = Playable(&clip);
        playable.m_Time = 1.5f;
        EXPECT_NEAR(Sample(playable), c.expected, 1e-5f) << c.additive << " " << c.loopBlend;
    }
}

// Below and above the count of curves sampled on the stack (past it, into the playable's buffer),
// the bound value reads the clip's last curve.
TEST_F(AnimationClipPlayableTest, AClipOfManyCurvesSamplesEachOfThemWhereverItsCurvesGo)
{
    for (const uint32_t curves : {1u, 512u, 513u, 2000u})
    {
        AnimationClip& clip = TimeClip(true);
        DenseClip& dense = clip.GetMuscleClipConstant()->m_Clip->m_DenseClip;
        // Curve c holds its clip time plus 10 c.
        float* samples = static_cast<float*>(clip.GetMuscleClipAllocator().Allocate(3 * curves * sizeof(float), 4));
        for (uint32_t frame = 0; frame < 3; ++frame)
        {
            // Samples are stored frame by frame, so the values of one curve lie a whole frame of
            // curves apart.
            for (uint32_t c = 0; c < curves; ++c)
                samples[frame * curves + c] = float(frame) + 10.0f * float(c);
        }
        dense.m_SampleArray.Set(samples, 3 * curves);
        dense.m_CurveCount = curves;
        // The used count and the bound index have to follow the new curve count, or the value
        // would read another curve. The largest index, 1999, fits the int16_t.
        m_Record.usedCurveCount = int32_t(curves);
        m_FloatCurve = int16_t(curves - 1);
        AnimationClipPlayable& playable = Playable(&clip);
        playable.m_Time = 1.5f;
        // For 2000 curves the expected value is 1.5 + 19990 = 19991.5, where neighbouring floats
        // are about 0.002 apart, so the tolerance is wider than in the other tests.
        EXPECT_NEAR(Sample(playable), 1.5f + 10.0f * float(curves - 1), 1e-2f) << curves;
    }
}

// A constant curve past the binding's used count is not sampled: its value reads 0, whatever an
// earlier evaluation left where the curves are sampled.
TEST_F(AnimationClipPlayableTest, ATrimmedConstantCurveReadsZeroAfterAnUntrimmedOne)
{
    AnimationClip* clips[2];
    AnimationSetClip records[2] {};
    for (int i = 0; i < 2; ++i)
    {
        clips[i] = &TimeClip(true);
        Clip& curves = *clips[i]->GetMuscleClipConstant()->m_Clip;
        float* constants = static_cast<float*>(clips[i]->GetMuscleClipAllocator().Allocate(2 * sizeof(float), 4));
        constants[0] = 8.0f;
        constants[1] = 9.0f;
        curves.m_ConstantClip.data.Set(constants, 2);
        // Copied because the next TimeClip call overwrites m_Record; the copies still share
        // m_FloatCurve.
        records[i] = m_Record;
        // Curves are counted with the dense one first and the two constants after it, so 3 keeps
        // them and 1 drops both constants.
        records[i].usedCurveCount = i == 0 ? 3 : 1;
    }
    // Index 2 is the second constant: 9 in the untrimmed clip, past the used count in the trimmed
    // one.
    m_FloatCurve = 2;
    m_Context.clipBindings = records;
    m_Context.clipBindingCount = 2;
    m_Context.useBindingCurveCount = 1;
    AnimationClipPlayable& untrimmed = Playable(clips[0]);
    AnimationClipPlayable& trimmed = Playable(clips[1]);
    BindTree(untrimmed, m_Context);
    BindTree(trimmed, m_Context);
    ASSERT_EQ(trimmed.GetMemory().clipMemory->m_ConstantCount, 0u);

    PlayableEvaluationOutput* target = m_Output;
    // The untrimmed clip has to run first, so that its 9 is what a stale read would return.
    untrimmed.Evaluate(m_Context, m_Input, &target);
    EXPECT_EQ(m_Output->values->m_FloatValues[0], 9.0f);
    trimmed.Evaluate(m_Context, m_Input, &target);
    EXPECT_EQ(m_Output->values->m_FloatValues[0], 0.0f);
}
