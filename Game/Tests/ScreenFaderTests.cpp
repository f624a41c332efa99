#include "Game/Flow/ScreenFader.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/SessionLevel.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

#include <string>

namespace GameTests
{
class ScreenFade : public SessionLevelTest
{
protected:
    void SetUp() override
    {
        SessionLevelTest::SetUp();
        BuildLevel();
        Frames(1);
        GameLog().clear();
    }
    void FadeOut(bool withEffect, float duration)
    {
        m_Fader->FadeOut(
            withEffect, PlayListener::Handler<Game::ScreenFader::Callback>("done", "OnEvent", 0), duration);
    }
    float Alpha() { return m_Fader->image->GetColor().a; }
    // Frames until the callback, `limit` + 1 without one.
    int FramesUntilDone(int limit)
    {
        for (int count = 1; count <= limit; ++count)
        {
            Frames(1);
            if (Logged("done") != 0)
                return count;
        }
        return limit + 1;
    }
};

// Without the effect the game's time scale is left as it was until the end, then set to 1.
TEST_F(ScreenFade, APlainFadeKeepsTheTimeScaleThenGoesBlackAndCallsBack)
{
    m_Time->SetTimeScale(0.5f);
    FadeOut(false, 0.1f);
    EXPECT_TRUE(m_Fader->root->get_activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Frames(2);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 0.5f);
    const int frames = 2 + FramesUntilDone(20);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 1.0f);
    EXPECT_EQ(Logged("done"), 1);
}

TEST_F(ScreenFade, AFadeOfNoDurationTurnsBlackAtOnceAndCallsBackAFrameLater)
{
    FadeOut(false, 0.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Logged("done"), 0);
    Frames(1);
    EXPECT_EQ(Logged("done"), 1);
    Frames(3);
    EXPECT_EQ(Logged("done"), 1);
}

// The slow-motion curve holds the game at a quarter speed, yet the fade ends on real time.
TEST_F(ScreenFade, TheEffectSlowsTheGameWhileTheFadeRunsOnRealTime)
{
    FadeOut(true, 0.6f);
    Frames(10);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 0.25f);
    const int frames = 10 + FramesUntilDone(60);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(ScreenFade, ANullCallbackIsSkipped)
{
    m_Fader->FadeOut(false, nullptr, 0.04f);
    Frames(5);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}
} // namespace GameTests
