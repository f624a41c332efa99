/*
 * Checks the game clock against a monotonic clock that the tests move by hand, so each frame's
 * real duration is known exactly. Frame advances that clock and calls Update; NextFixedStep is
 * then called until it returns false, as a player loop would do. A reset leaves two special frames
 * behind, one that holds and one that takes a fixed amount, and many tests pass these first. The
 * later tests cover the stored settings, their clamping and the manager table.
 */
#include "Runtime/Player/TimeManager.h"

#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Kept at file level because the manager takes its clock as a plain function, which cannot carry
// state.
double gTimeManagerNow = 0.0;
double TimeManagerClock()
{
    return gTimeManagerNow;
}

class TimeManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A start other than 0 exposes code that uses the raw clock where it should subtract the
        // origin.
        gTimeManagerNow = 250.0;
        time.SetMonotonicClock(&TimeManagerClock);
        // Must follow SetMonotonicClock: the constructor already took its origin from the real
        // clock, and this takes it again from the fake one.
        time.ResetTime(true);
    }

    void Frame(double seconds)
    {
        gTimeManagerNow += seconds;
        time.Update();
    }

    // The two frames after a reset: the clock holds, then takes one 0.02 s step.
    void PassFirstFrames()
    {
        Frame(0.1);
        Frame(0.1);
        // Drains two steps, the one at time 0 and the one at 0.02, so that the fixed clock has
        // caught up and the after-reset step is used up.
        while (time.NextFixedStep())
        {
        }
    }

    // Runs the fixed loop to its end and counts the steps. Its last call, the one that returns
    // false, also switches the readers back to the frame clock.
    int RunFixedSteps()
    {
        int steps = 0;
        while (time.NextFixedStep())
        {
            EXPECT_TRUE(time.IsInFixedStep());
            EXPECT_LE(time.GetFixedTime(), time.GetFrameTime());
            ++steps;
        }
        EXPECT_FALSE(time.IsInFixedStep());
        return steps;
    }

    TimeManager time {kMemBaseObject, kCreateObjectDefault};
};

// The 12-byte stream of a TimeManager in native byte order: fixed step, maximum step, time scale.
std::vector<uint8_t> StoredSettings(float fixedStep, float maximumStep, float scale)
{
    std::vector<uint8_t> bytes(12);
    std::memcpy(bytes.data(), &fixedStep, 4);
    std::memcpy(bytes.data() + 4, &maximumStep, 4);
    std::memcpy(bytes.data() + 8, &scale, 4);
    return bytes;
}
} // namespace

TEST_F(TimeManagerTest, AfterAResetTheClockHoldsOneFrameThenTakesOneScaledPauseStep)
{
    for (float scale : {1.0f, 0.5f, 3.0f})
    {
        SCOPED_TRACE(scale);
        time.SetTimeScale(scale);
        // ResetTime leaves the time scale alone, so the value set just before stays in force.
        time.ResetTime(true);
        EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.02f);
        EXPECT_FLOAT_EQ(time.GetInvDeltaTime(), 50.0f);

        Frame(0.5);
        // Update returns early on this frame, but only after counting it and measuring real time,
        // so the counters and the unscaled time still move.
        EXPECT_EQ(time.GetFrameTime(), 0.0);
        EXPECT_EQ(time.GetFrameCount(), 1);
        EXPECT_EQ(time.GetRenderFrameCount(), 1);
        EXPECT_NEAR(time.GetUnscaledTime(), 0.5, 1e-9);
        // One fixed step at time 0, which does not advance the fixed clock; then none.
        EXPECT_TRUE(time.NextFixedStep());
        EXPECT_EQ(time.GetFixedTime(), 0.0);
        EXPECT_EQ(time.GetCurTime(), 0.0);
        // The after-reset step is spent, and the next one would be at 0.02, beyond the frame
        // clock's 0.
        EXPECT_FALSE(time.NextFixedStep());
        EXPECT_FALSE(time.NextFixedStep());

        Frame(0.7);
        EXPECT_EQ(time.GetFrameTime(), double(scale * 0.02f));
        EXPECT_EQ(time.GetDeltaTime(), scale * 0.02f);
        // The smoothing weight starts at 0, which gives the first delta a share of 0.2 / 0.2 = 1.
        EXPECT_EQ(time.GetSmoothDeltaTime(), time.GetDeltaTime());
        EXPECT_NEAR(time.GetUnscaledDeltaTime(), 0.7, 1e-9);
        EXPECT_EQ(time.GetFrameCount(), 2);

        // The fixed clock moves in whole fixed steps until it catches up.
        const int steps = RunFixedSteps();
        // Scales 1, 0.5 and 3 advance the frame by 0.02, 0.01 and 0.06, giving 1, 0 and 3 steps.
        // The small addend absorbs rounding in the division.
        EXPECT_EQ(steps, int(std::floor(double(scale * 0.02f) / double(0.02f) + 1e-9)));
        EXPECT_EQ(time.GetFixedTime(), steps * double(0.02f));
    }
}

TEST_F(TimeManagerTest, LongFrameAdvancesByTheMaximumStepAndTheRestIsLost)
{
    PassFirstFrames();
    const double before = time.GetFrameTime();
    Frame(2.0);
    EXPECT_EQ(time.GetDeltaTime(), float(double(1.0f / 3.0f)));
    EXPECT_DOUBLE_EQ(time.GetFrameTime() - before, double(1.0f / 3.0f));
    EXPECT_NEAR(time.GetUnscaledDeltaTime(), 2.0, 1e-9);
    const int steps = RunFixedSteps();
    // A third of a second holds 16.67 steps of 0.02, so the count depends on the remainder the
    // fixed clock had left over.
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);

    // The next frame accounts for its own real time only.
    Frame(0.01);
    // Update moved the origin forward by the dropped 1.67 s; otherwise this frame would hit the
    // maximum step again.
    EXPECT_NEAR(time.GetDeltaTime(), 0.01f, 1e-6f);
}

TEST_F(TimeManagerTest, AtScaleOneTheFrameClockIsTheMonotonicClockMinusTheOrigin)
{
    PassFirstFrames();
    // The steps all lie between the minimum of 0.00001 and the maximum of a third of a second, so
    // each takes the real-time branch.
    for (double step : {0.016, 0.0333333, 0.00002, 0.3})
    {
        // Read before the frame, because Update re-bases the origin at its end.
        const double origin = time.GetTimeOrigin();
        Frame(step);
        // Exact equality holds because this branch assigns the clock difference directly in double
        // precision instead of adding up deltas.
        EXPECT_EQ(time.GetFrameTime(), gTimeManagerNow - origin);
        EXPECT_EQ(time.GetTimeOrigin(), gTimeManagerNow - time.GetFrameTime());
    }
}

TEST_F(TimeManagerTest, OtherScalesMultiplyTheRealStepInSinglePrecision)
{
    PassFirstFrames();
    time.SetTimeScale(0.5f);
    const double before = time.GetFrameTime();
    const double realStep = 0.0170000001;
    const double origin = time.GetTimeOrigin();
    gTimeManagerNow += realStep;
    time.Update();
    // Computed the way Update does it: adding 0.017 to a clock near 250 rounds, so the literal
    // itself would not match exactly.
    const double expectedStep = (gTimeManagerNow - origin) - before;
    EXPECT_EQ(time.GetFrameTime(), before + double(0.5f * float(expectedStep)));
}

TEST_F(TimeManagerTest, CaptureFramerateStepsExactlyWhateverTimePassed)
{
    time.SetTimeScale(2.0f);
    time.SetCaptureFramerate(30);
    // Capture mode ignores the first-frame flags: even the frame after a reset advances.
    const float step = (1.0f / 30.0f) * 2.0f;
    EXPECT_EQ(step, float(1.0 / 15.0));
    double expected = 0.0;
    // The list includes no time at all and far more than the maximum step, to show that neither
    // limit applies in capture mode.
    for (double real : {0.5, 0.0, 3.0, 0.016})
    {
        Frame(real);
        expected += double(step);
        EXPECT_EQ(time.GetFrameTime(), expected);
        EXPECT_EQ(time.GetDeltaTime(), step);
    }

    // Off again: the first-frame flags that capture mode left set now apply.
    time.SetCaptureFramerate(0);
    // The capture branch is tested before the after-reset flag, so that flag is still set and this
    // frame holds. The after-pause flag was already cleared by the first captured frame.
    Frame(0.5);
    EXPECT_EQ(time.GetFrameTime(), expected);
}

TEST_F(TimeManagerTest, FramesWithoutMeasurableTimeStillAdvance)
{
    PassFirstFrames();
    time.SetTimeScale(2.0f);
    const double before = time.GetFrameTime();
    Frame(0.0);
    // Below the minimum step, the minimum is used and then scaled: 2 * 0.00001.
    EXPECT_EQ(time.GetFrameTime(), before + double(2.0f * 0.00001f));
    EXPECT_GT(time.GetDeltaTime(), 0.0f);

    time.SetTimeScale(1.0f);
    Frame(0.0);
    // At scale 1 the delta is the minimum step itself, and the inverse of anything not above that
    // is reported as 1 instead of 100000.
    EXPECT_EQ(time.GetInvDeltaTime(), 1.0f);
}

TEST_F(TimeManagerTest, TimeScaleZeroStopsGameTimeButNotRealTime)
{
    PassFirstFrames();
    time.SetTimeScale(0.0f);
    const double frozen = time.GetFrameTime();
    for (int i = 0; i < 3; ++i)
    {
        Frame(0.1);
        EXPECT_EQ(time.GetFrameTime(), frozen);
        EXPECT_EQ(time.GetDeltaTime(), 0.0f);
        EXPECT_EQ(time.GetInvDeltaTime(), 1.0f);
        EXPECT_NEAR(time.GetUnscaledDeltaTime(), 0.1, 1e-9);
        // The fixed clock stands at 0.02 and its next step at 0.04 lies beyond the frozen frame
        // clock.
        EXPECT_FALSE(time.NextFixedStep());
    }
    // Two frames from PassFirstFrames and three here, each 0.1 s of real time.
    EXPECT_EQ(time.GetFrameCount(), 5);
    EXPECT_NEAR(time.GetUnscaledTime(), 0.5, 1e-9);
    EXPECT_NEAR(time.GetRealtime(), 0.5, 1e-9);
}

TEST_F(TimeManagerTest, InsideAFixedStepTheReadersAnswerWithTheFixedClock)
{
    // Sets the fixed clock's smooth delta, which ResetTime does not fill in; the check of
    // GetSmoothDeltaTime below needs it.
    time.OnAfterLoad(kAwakeFromFileLoad);
    PassFirstFrames();
    Frame(0.05);
    const float frameDelta = time.GetDeltaTime();
    // The frame clock is at about 0.07 and the fixed clock at 0.02, so steps at 0.04 and 0.06 are
    // due; this takes the first.
    ASSERT_TRUE(time.NextFixedStep());
    EXPECT_EQ(time.GetDeltaTime(), 0.02f);
    EXPECT_EQ(time.GetSmoothDeltaTime(), 0.02f);
    EXPECT_EQ(time.GetInvDeltaTime(), 1.0f / 0.02f);
    EXPECT_EQ(time.GetCurTime(), time.GetFixedTime());
    // Finishing the loop matters: the call that returns false is what copies the frame clock back
    // for the readers.
    RunFixedSteps();
    EXPECT_EQ(time.GetDeltaTime(), frameDelta);
    EXPECT_EQ(time.GetCurTime(), time.GetFrameTime());
}

TEST_F(TimeManagerTest, APauseChangeStepsByTheFixedAmountAndRestartsSmoothingAfterUsingTheOldWeight)
{
    PassFirstFrames();
    // Two unequal frames give the smoothing a history: the smooth delta is now about 0.0211, not
    // the latest 0.03.
    Frame(0.01);
    Frame(0.03);
    const float smoothBefore = time.GetSmoothDeltaTime();

    time.NotifyPauseChanged();
    const double before = time.GetFrameTime();
    Frame(5.0); // the paused time never reaches the game clock
    EXPECT_EQ(time.GetFrameTime(), before + double(0.02f));
    // The pause frame still blends with the history...
    EXPECT_NE(time.GetSmoothDeltaTime(), time.GetDeltaTime());
    // The weight is cleared only after the blend, so this frame mixes 0.0211 and 0.02 to about
    // 0.0207.
    EXPECT_NE(time.GetSmoothDeltaTime(), smoothBefore);
    // ...and the frame after it starts over from its own delta.
    Frame(0.04);
    EXPECT_EQ(time.GetSmoothDeltaTime(), time.GetDeltaTime());
    Frame(0.01);
    // Blending is back: 0.44 * 0.04 + 0.56 * 0.01 is about 0.023.
    EXPECT_GT(time.GetSmoothDeltaTime(), time.GetDeltaTime());
}

TEST_F(TimeManagerTest, SceneLoadKeepsLoadingTimeOutOfTheGameClock)
{
    PassFirstFrames();
    Frame(0.25);
    const double loadedAt = time.GetFrameTime();
    // Records the current frame time as the load's start and sets both first-frame flags again, so
    // the next two frames behave as after a reset while the clock keeps its value.
    time.NotifySceneLoaded();
    EXPECT_EQ(time.GetTimeSinceSceneLoad(), 0.0);

    Frame(3.0); // the load itself
    EXPECT_EQ(time.GetFrameTime(), loadedAt);
    EXPECT_EQ(time.GetTimeSinceSceneLoad(), 0.0);
    // The held frame left the origin untouched; this one takes the fixed 0.02 and re-bases the
    // origin, which drops the 3 s for good.
    Frame(0.1);
    EXPECT_EQ(time.GetFrameTime(), loadedAt + double(0.02f));
    EXPECT_NEAR(time.GetTimeSinceSceneLoad(), double(0.02f), 1e-12);
    Frame(0.1);
    EXPECT_NEAR(time.GetTimeSinceSceneLoad(), 0.12, 1e-6);
}

TEST_F(TimeManagerTest, TimeScaleOutsideItsRangeIsRefusedWithAnError)
{
    time.SetTimeScale(100.0f);
    EXPECT_EQ(time.GetTimeScale(), 100.0f);
    time.SetTimeScale(0.0f);
    EXPECT_EQ(time.GetTimeScale(), 0.0f);
    time.SetTimeScale(2.5f);

    // NaN is refused because it fails both range comparisons.
    for (float refused : {100.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()})
    {
        TransferLogCapture log;
        time.SetTimeScale(refused);
        // A refused value changes nothing: the last accepted scale stays, without clamping to the
        // nearest limit.
        EXPECT_EQ(time.GetTimeScale(), 2.5f);
        ASSERT_EQ(TransferLogCapture::Messages().size(), 1u);
        EXPECT_EQ(TransferLogCapture::Messages()[0], "Time.timeScale is out of range. Needs to be between 0 and 100.");
    }
}

TEST_F(TimeManagerTest, StoredSettingsAreReadInOrderAndClampedSilently)
{
    struct Case
    {
        float fixedStep, maximumStep, scale;
        float expectedFixed, expectedMaximum, expectedScale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fixed step is clamped first, since the maximum step may not be smaller: a stored 20
    // becomes 10 and lifts the maximum from 0.25 to 10.
    const Case cases[] = {
        {0.01f, 0.25f, 0.5f, 0.01f, 0.25f, 0.5f},
        {0.0f, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f},
        {20.0f, 0.25f, 1.0f, 10.0f, 10.0f, 1.0f},
        {0.05f, 0.01f, 1.0f, 0.05f, 0.05f, 1.0f},
        // Values that would keep the fixed update loop from ever finishing.
        {nan, nan, nan, 0.02f, 1.0f / 3.0f, 1.0f},
        {0.02f, 0.25f, 1e30f, 0.02f, 0.25f, 100.0f},
        {0.02f, 0.25f, -4.0f, 0.02f, 0.25f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixedStep);
        TimeManager stored(kMemBaseObject, kCreateObjectDefault);
        TransferLogCapture log;
        ReadBytes<StreamReadTransfer>(stored, StoredSettings(c.fixedStep, c.maximumStep, c.scale));
        stored.OnAfterLoad(kAwakeFromFileLoad);
        // Runs after OnAfterLoad, which derived the inverse and smooth values from the unclamped
        // step; this call derives them again from the clamped one.
        stored.CheckConsistency();
        EXPECT_EQ(stored.GetFixedDeltaTime(), c.expectedFixed);
        EXPECT_EQ(stored.GetMaximumAllowedTimestep(), c.expectedMaximum);
        EXPECT_EQ(stored.GetTimeScale(), c.expectedScale);
        // Loading clamps the fields directly and does not go through SetTimeScale, which would log
        // an error.
        EXPECT_TRUE(TransferLogCapture::Messages().empty());
    }
}

TEST_F(TimeManagerTest, WritesThreeFloatsUnderTheirStoredNames)
{
    // Restores the three stored settings to their defaults; the clocks are left as they are.
    time.Reset();
    EXPECT_EQ(WriteBytes(time), StoredSettings(0.02f, 1.0f / 3.0f, 1.0f));

    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &time, int32_t(sizeof(time)));
    time.RunTransfer(build);
    TypeTreeIterator root(&tree, 0);
    EXPECT_STREQ(root.Name(), "Base");
    EXPECT_STREQ(root.Type(), "TimeManager");
    // The names as the type tree holds them, in the same order as the floats in the 12-byte
    // stream.
    const char* names[] = {"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"};
    TypeTreeIterator field = root.FirstChild();
    for (const char* name : names)
    {
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ(field.Name(), name);
        EXPECT_STREQ(field.Type(), "float");
        field = field.NextSibling();
    }
    // No fourth field: the clocks, counters and flags are runtime state and are not stored.
    EXPECT_TRUE(field.IsNull());
}

TEST_F(TimeManagerTest, TheManagerTableSlotGivesTheManager)
{
    SetGameManager(kTimeManagerSlot, &time);
    EXPECT_EQ(&GetTimeManager(), &time);
    // The slot must be emptied before the fixture destroys its manager, or it would keep a
    // dangling pointer.
    SetGameManager(kTimeManagerSlot, nullptr);
    // Uses the pointer form because GetTimeManager dereferences the slot and needs it filled.
    EXPECT_EQ(GetTimeManagerPtr(), nullptr);
}
