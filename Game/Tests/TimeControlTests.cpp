#include "Game/Play/TimeControl.h"

#include "Game/Tests/GameTestSupport.h"
#include "ScriptApi/Core/Time.h"

#include <vector>

namespace TimeControlCases
{
using Game::TimeControl;
using RadirEngine::Time;

class TimeControls : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_Control = NewComponent<TimeControl>("time control");
    }
    void TearDown() override
    {
        Time::set_timeScale(1.0f);
        GameTest::TearDown();
    }

    // Frames of 1/30 s until the wanted scale reaches the value (at most `limit`); their count.
    int FramesUntil(float value, int limit)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            m_Frames->Frame();
            m_Scales.push_back(m_Control->TimeScale());
            if (m_Control->TimeScale() == value)
                return frames;
        }
        return -1;
    }

    TimeControl* m_Control = nullptr;
    std::vector<float> m_Scales;
};

TEST_F(TimeControls, AwakeResetsTheScaleAndPausingHoldsTheEngineAtZero)
{
    EXPECT_EQ(m_Control->TimeScale(), 1.0f);
    EXPECT_EQ(Time::get_timeScale(), 1.0f);
    m_Control->SetPaused(true);
    m_Control->SetTimeScale(0.5f);
    EXPECT_EQ(Time::get_timeScale(), 0.0f);
    EXPECT_EQ(m_Control->TimeScale(), 0.5f);
    m_Control->SetPaused(false);
    EXPECT_EQ(Time::get_timeScale(), 0.5f);
    EXPECT_TRUE(TimeControl::get_Instance() == m_Control);
}

TEST_F(TimeControls, ARampMovesOnePointFiveUnitsPerRealSecond)
{
    m_Frames->Frame(); // the real frame time the first step reads
    m_Control->SetTimeScale(0.25f);
    m_Control->RampTimeScale(1.0f);
    const int frames = FramesUntil(1.0f, 60);
    // The first step is taken in the frame that asks; each later one at a frame's end.
    EXPECT_EQ(frames, 14) << "15 steps of 1/30 s: 0.5 s of real time " << testing::PrintToString(m_Scales);
    for (size_t i = 1; i < m_Scales.size(); ++i)
        EXPECT_GT(m_Scales[i], m_Scales[i - 1]);
    EXPECT_EQ(Time::get_timeScale(), 1.0f);

    // Downward, in real time, while the game runs slowly.
    m_Scales.clear();
    m_Control->RampTimeScale(0.25f);
    EXPECT_EQ(FramesUntil(0.25f, 60), 14);
}

TEST_F(TimeControls, ASecondRampRestartsFromTheCurrentScaleAndPausingHoldsTheEngineScale)
{
    m_Control->RampTimeScale(1.0f);
    m_Frames->Frame();
    EXPECT_EQ(m_Control->TimeScale(), 1.0f) << "a ramp to the current value starts nothing";

    m_Control->RampTimeScale(0.25f);
    m_Frames->Frame();
    m_Frames->Frame();
    const float reached = m_Control->TimeScale();
    EXPECT_LT(reached, 1.0f);
    m_Control->SetPaused(true);
    m_Control->RampTimeScale(1.0f);
    m_Frames->Frame();
    EXPECT_GT(m_Control->TimeScale(), reached) << "one ramp, now upward from where the first stopped";
    EXPECT_EQ(Time::get_timeScale(), 0.0f) << "paused: the ramp moves the wanted scale only";
    ASSERT_GT(FramesUntil(1.0f, 60), 0);
    m_Control->SetPaused(false);
    EXPECT_EQ(Time::get_timeScale(), 1.0f);

    // SetTimeScale stops a running ramp.
    m_Control->RampTimeScale(0.25f);
    m_Control->SetTimeScale(0.8f);
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_EQ(m_Control->TimeScale(), 0.8f);
}

TEST_F(TimeControls, TheLevelTimerIsGameTime)
{
    m_Frames->Frame();
    m_Control->BackdateLevelTimer();
    EXPECT_FLOAT_EQ(m_Control->LevelTime(), 100.0f);

    m_Control->StartLevelTimer();
    for (int i = 0; i < 3; ++i)
        m_Frames->Frame();
    const float running = m_Control->LevelTime();
    EXPECT_NEAR(running, 0.1f, 1e-4f);
    m_Control->SetPaused(true);
    m_Frames->Frame();
    EXPECT_FLOAT_EQ(m_Control->LevelTime(), running) << "it stops while paused";
}

// Without game time passing, the accumulator keeps its starting value of minus one step and the
// factor reads it unclamped.
TEST_F(TimeControls, TheInterpolationFactorStartsOneStepBehind)
{
    m_Control->SetPaused(true);
    for (int i = 0; i < 3; ++i)
        m_Frames->Frame();
    EXPECT_EQ(m_Control->InterpolationFactor(), -1.0f);

    m_Control->SetPaused(false);
    for (int i = 0; i < 30; ++i)
    {
        m_Frames->Frame();
        EXPECT_GE(m_Control->InterpolationFactor(), -1.0f - 1e-4f);
        EXPECT_LE(m_Control->InterpolationFactor(), 1e-4f);
    }
}
} // namespace TimeControlCases
