#include "Game/Flow/GameSettings.h"
#include "Game/Play/Runner/HalfScreenTouches.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/PlayLevel.h"

#include <algorithm>

namespace GameTests
{
namespace
{
constexpr float kJumpStandY = 0.76f;
} // namespace

class JumpAndRun : public PlayLevelTest
{
protected:
    Runner Standing()
    {
        Block("Floor", kMode2Tag, 0.0f, 0.0f, 40.0f, 1.0f);
        Runner runner = MakeRunner(0.0f, kJumpStandY);
        runner.jump->add_Jumped(PlayListener::Handler<Game::JumpController::IndexHandler>("jumped", "OnInt", 1));
        runner.jump->add_Released(PlayListener::Handler<Game::JumpController::Handler>("released", "OnEvent", 0));
        Frames(3);
        return runner;
    }
};

TEST_F(JumpAndRun, AHeldTouchJumpsOnceAndASecondTouchInTheAirJumpsAgain)
{
    Runner runner = Standing();
    PlatformTouchRef hold = Press(150.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"jumped:0"}));
    // The jump sets at least 4; the physics step that follows takes one step of gravity off.
    EXPECT_GE(runner.body->GetVelocity().y, 4.0f - 9.81f * 0.02f - 1e-4f);
    Frames(5);
    EXPECT_EQ(Logged("jumped:0"), 1) << "holding the touch only adds the fading force";
    Lift(hold);
    Frames(3);
    EXPECT_EQ(Logged("released"), 1);
    PlatformTouchRef again = Press(150.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(Logged("jumped:1"), 1);
    Lift(again);
    Frames(1);
    Lift(Press(150.0f, 100.0f));
    Frames(2);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"jumped:0", "released", "jumped:1", "released", "released"}))
        << "a third touch in the air starts no jump";
    EXPECT_EQ(runner.jump->JumpCount(), 2);
}

TEST_F(JumpAndRun, TheGroundLockKeepsTheCountThroughTheFirstStepsOfAJump)
{
    Runner runner = Standing();
    runner.jump->groundLockTimer = 0.0f;
    PlatformTouchRef hold = Press(150.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(runner.jump->JumpCount(), 1);
    EXPECT_NEAR(runner.jump->groundLockTimer, 0.05f, 1e-6f);
    // The floor is still touched in the next step; the lock keeps the first jump counted.
    Frames(1);
    EXPECT_EQ(runner.jump->JumpCount(), 1);
    Lift(hold);
}

// After a double jump, a touch that went down shortly before the landing jumps again as the
// runner lands, though it was never released; one held longer waits for its release.
TEST_F(JumpAndRun, ATouchJustBeforeADoubleJumpLandsJumpsAgainAtOnce)
{
    // Frames from the second jump's release to the landing step, found by a first run.
    const auto doubleJump = [this](Runner& runner)
    {
        Lift(Press(150.0f, 100.0f));
        Frames(2);
        Lift(Press(150.0f, 100.0f));
        Frames(1);
        EXPECT_EQ(runner.jump->JumpCount(), 2);
    };
    int toLanding = 0;
    {
        Runner runner = Standing();
        doubleJump(runner);
        while (runner.jump->JumpCount() != 0 && toLanding < 200)
        {
            Frames(1);
            ++toLanding;
        }
        ASSERT_LT(toLanding, 200) << "the runner lands";
        TearDown();
        SetUp();
    }
    struct Case
    {
        const char* name;
        int heldFrames; // frames the touch is down before the landing step
        int jumpsAfterLanding;
    };
    const Case cases[] = {
        {"pressed 0.06 s before", 3, 1},
        {"pressed 0.3 s before", 15, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_GT(toLanding, c.heldFrames);
        Runner runner = Standing();
        doubleJump(runner);
        Frames(toLanding - c.heldFrames);
        const int before = Logged("jumped:0");
        PlatformTouchRef held = Press(150.0f, 100.0f);
        Frames(c.heldFrames + 2);
        EXPECT_EQ(Logged("jumped:0") - before, c.jumpsAfterLanding);
        EXPECT_EQ(Logged("jumped:2"), 0) << "no third jump in the air";
        Lift(held);
        TearDown();
        SetUp();
    }
}

// The step that starts a jump leaves half the force; each held step pushes with it and halves it.
TEST_F(JumpAndRun, AHeldJumpPushesWithAForceThatHalvesEachStep)
{
    Runner runner = Standing();
    PlatformTouchRef hold = Press(150.0f, 100.0f);
    for (const float expected : {5.0f, 2.5f, 1.25f, 0.625f})
    {
        Frames(1);
        EXPECT_FLOAT_EQ(runner.jump->currentForce, expected);
    }
    Lift(hold);
    Frames(1);
    EXPECT_EQ(runner.jump->currentForce, 0.0f) << "a release drops the force";
}

// The speed step: acceleration plus queued kicks, then the damping of the horizontal speed only.
TEST_F(JumpAndRun, KicksAreDroppedWhileTheAccelerationIsFrozenAndOnlyXIsDamped)
{
    struct Case
    {
        const char* name;
        bool freeze;
        bool noDamping;
        bool boosting;
        float expectedX;
    };
    // From (2, 0) with acceleration 10 over 0.02 s and a kick of 1.
    const Case cases[] = {
        {"running", false, false, false, (2.0f + 0.2f + 1.0f) * 0.9f},
        {"boosting", false, false, true, (2.0f + 0.2f + 1.0f) * 0.99f},
        {"no damping", false, true, false, 2.0f + 0.2f + 1.0f},
        {"frozen", true, false, false, 2.0f * 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Runner runner = MakeRunner(0.0f, 5.0f, 10.0f);
        runner.body->SetGravityScale(0.0f);
        Frames(1);
        runner.body->SetVelocity(Vector2f(2.0f, 3.0f));
        runner.runSpeed->freezeAcceleration = c.freeze;
        runner.runSpeed->noDamping = c.noDamping;
        runner.runSpeed->boosting = c.boosting;
        runner.runSpeed->AddVelocity(RadirEngine::Vector2 {1.0f, 0.0f});
        runner.runSpeed->FixedUpdate();
        EXPECT_NEAR(runner.body->GetVelocity().x, c.expectedX, 1e-5f);
        EXPECT_NEAR(runner.body->GetVelocity().y, 3.0f, 1e-5f) << "the vertical speed is never damped";
        EXPECT_EQ(runner.runSpeed->pendingImpulse.x, 0.0f);
        TearDown();
        SetUp();
    }
}

class TouchHalves : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        m_Touches = MakeTouchInput();
        m_Touches->add_TapEvent(PlayListener::Handler<Game::TouchGestures::Handler>("tap", "OnEvent", 0));
        Frames(1);
    }
    void TearDown() override
    {
        Game::GameSettings::set_SwapTouchSides(false);
        PlayLevelTest::TearDown();
    }

    Game::TouchGestures* m_Touches = nullptr;
};

// Pixels of the 200 x 400 screen, y up; the top 40 pixels are the buttons' strip.
TEST_F(TouchHalves, ABeganTouchBelowTheMarginOnTheTapHalfTaps)
{
    struct Case
    {
        float x;
        float y;
        bool swapped;
        bool taps;
        bool holds;
    };
    const Case cases[] = {
        {100.0f, 100.0f, false, true, false}, // x = width * 0.5 counts left
        {101.0f, 100.0f, false, false, true},
        {50.0f, 359.0f, false, true, false},
        {50.0f, 360.0f, false, false, false}, // not below height - 40
        {150.0f, 361.0f, false, false, false},
        {150.0f, 100.0f, true, true, false},
        {50.0f, 100.0f, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.swapped ? " swapped" : ""));
        Game::GameSettings::set_SwapTouchSides(c.swapped);
        GameLog().clear();
        PlatformTouchRef touch = Press(c.x, c.y);
        Frames(1);
        EXPECT_EQ(Logged("tap"), c.taps ? 1 : 0);
        EXPECT_EQ(m_Touches->IsHoldTouched(), c.holds);
        Lift(touch);
        Frames(1);
        EXPECT_FALSE(m_Touches->IsHoldTouched()) << "not from the frame the touch ends";
        Frames(1);
    }
}

TEST_F(TouchHalves, TwoNewTouchesOnTheTapHalfInOneFrameTapOnceAndDisabledInputSeesNothing)
{
    PlatformTouchRef first = Press(20.0f, 100.0f);
    PlatformTouchRef second = Press(60.0f, 200.0f);
    PlatformTouchRef hold = Press(180.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(Logged("tap"), 1);
    EXPECT_TRUE(m_Touches->IsHoldTouched());
    m_Touches->set_InputDisabled(true);
    EXPECT_FALSE(m_Touches->IsHoldTouched());
    Lift(first);
    Lift(second);
    Frames(1);
    Lift(Press(20.0f, 100.0f));
    Frames(1);
    EXPECT_EQ(Logged("tap"), 1);
    Lift(hold);
}
// The simpler reader: fixed sides, no margin, one answer per frame.
TEST_F(TouchHalves, HalfScreenTouchesAnswerOncePerFrame)
{
    auto* halves = Script<Game::HalfScreenTouches>(Object("Halves", 0.0f, 0.0f));
    Frames(1);
    PlatformTouchRef left = Press(99.0f, 390.0f);
    PlatformTouchRef right = Press(101.0f, 390.0f);
    Frames(1);
    EXPECT_TRUE(halves->LeftBegan());
    EXPECT_TRUE(halves->RightHeld());
    Lift(left);
    Lift(right);
    EXPECT_TRUE(halves->RightHeld()) << "the frame's answer is kept";
    Frames(1);
    EXPECT_FALSE(halves->LeftBegan());
    EXPECT_FALSE(halves->RightHeld());
}
} // namespace GameTests
