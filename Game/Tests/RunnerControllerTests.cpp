#include "Game/Play/Runner/ContactRecord.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/Runner/SwitchBoost.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/PlayLevel.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace GameTests
{
namespace
{
int Deaths()
{
    return PlayLevelTest::Logged("died:RunnerController");
}

// The runner falls onto a floor whose top is at y 0.5 within the first two steps.
constexpr float kFloorY = 0.0f;
constexpr float kStandY = 0.76f;
// Left half of the 200 x 400 screen, below the top margin: the tap half by default.
constexpr float kTapX = 50.0f;
constexpr float kHoldX = 150.0f;
constexpr float kLowY = 100.0f;
} // namespace

class RunnerRules : public PlayLevelTest
{
protected:
    // A small block falling onto the runner standing at x 0; it lands two steps later.
    void DropOnRunner(const char* name, const char* tag)
    {
        Radir::GameObject& block = Object(name, 0.0f, kStandY + 0.5f);
        SetTag(block, tag);
        Body(block).SetVelocity(Vector2f(0.0f, -5.0f));
        Box(block, 0.3f, 0.3f);
    }
};

TEST_F(RunnerRules, AnotherColourKillsAfterTheContactGraceUnlessATapSwitchesInTime)
{
    Block("Floor", kMode1Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, kStandY);
    Frames(2);
    ASSERT_EQ(runner.contacts->ContactCount(), 1);
    // 0.09 s of grace: the death comes in the fifth step after the contact, and once.
    Frames(3);
    EXPECT_EQ(Deaths(), 0);
    Frames(3);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_FALSE(runner.controller->get_HasSwitched());
}

TEST_F(RunnerRules, ATapWithinTheGraceSparesTheRunner)
{
    Block("Floor", kMode1Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, kStandY);
    Frames(2);
    Lift(Press(kTapX, kLowY));
    Frames(1);
    EXPECT_EQ(runner.colourMode->Mode(), 1);
    EXPECT_TRUE(runner.controller->get_HasSwitched());
    Frames(10);
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(RunnerRules, ASecondSurfaceOfTheOtherColourDoesNotRestartTheContactGrace)
{
    Block("Floor", kMode1Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, kStandY);
    Frames(3);
    // A block of the same other colour lands on the runner two steps into its grace.
    DropOnRunner("Lid", kMode1Tag);
    Frames(2);
    ASSERT_EQ(runner.contacts->ContactCount(), 2);
    EXPECT_EQ(Deaths(), 0);
    Frames(3);
    EXPECT_EQ(Deaths(), 1) << "the grace of the first contact ran out";
}

TEST_F(RunnerRules, AnUntaggedSurfaceKillsAtOnceEvenDuringAGraceTime)
{
    Block("Floor", kMode1Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    MakeRunner(0.0f, kStandY);
    Frames(2);
    // The grace of the other-coloured floor runs; an untagged block drops onto the runner.
    DropOnRunner("Rock", kNoTag);
    Frames(2);
    EXPECT_EQ(Deaths(), 1) << "before the grace of 0.09 s ran out";
}

TEST_F(RunnerRules, TwoTagsAtOnceKillEvenWhenBothAreSafe)
{
    Block("Dark floor", kMode2Tag, -0.5f, kFloorY, 1.0f, 1.0f);
    Block("Stone floor", kSharedTag, 0.5f, kFloorY, 1.0f, 1.0f);
    MakeRunner(0.0f, kStandY);
    Frames(3);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(RunnerRules, AFallBelowZeroKillsWithTheBurstFacingUpOncePerStep)
{
    RegisterEffectRecorders();
    Radir::GameObject& burstObject = Object("Burst particles", 0.0f, 0.0f);
    Add<ScriptApiTests::stand_in::ParticleSystem>(burstObject, [](auto&) {});
    // An untagged floor meets the runner below y 0, in the step whose fall already killed it.
    Block("Pit", kNoTag, 0.0f, -0.86f, 4.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, -0.1f);
    runner.controller->deathBurst->directionalBurst = Wrapper<RadirEngine::ParticleSystem>(
        *burstObject.GetComponentByClass(ScriptApiTests::stand_in::ParticleSystem::kClassID));
    Frames(3);
    EXPECT_EQ(Deaths(), 3) << "one death per fixed step, the contact's included";
    Transform& burst = *burstObject.GetTransform();
    const Vector3f facing = RotateVectorByQuat(burst.GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(facing.y, 1.0f, 1e-4f);
    EXPECT_NEAR(burst.GetPosition().y, runner.body->GetPosition().y + 0.05f, 0.1f);
}

// A switch on a surface it no longer matches starts the switch grace, except on a ceiling.
TEST_F(RunnerRules, ASwitchGraceStartsOnAFloorButNotOnACeiling)
{
    struct Case
    {
        const char* name;
        float blockY;
        float gravityScale;
        int deaths;
    };
    const Case cases[] = {{"floor", kFloorY, 1.0f, 1}, {"ceiling", 1.52f, -1.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Block("Surface", kMode2Tag, 0.0f, c.blockY, 20.0f, 1.0f);
        Runner runner = MakeRunner(0.0f, kStandY);
        runner.body->SetGravityScale(c.gravityScale);
        Frames(4);
        ASSERT_EQ(runner.contacts->ContactCount(), 1);
        Lift(Press(kTapX, kLowY));
        Frames(10);
        EXPECT_EQ(Deaths(), c.deaths);
        TearDown();
        SetUp();
    }
}

// The two ways out of a switch grace: a jump off the only surface, or the report of a surface of
// the new colour.
TEST_F(RunnerRules, LeavingEverySurfaceOrTouchingAMatchingOneEndsTheSwitchGrace)
{
    for (const bool leave : {true, false})
    {
        SCOPED_TRACE(leave ? "leaving" : "matching");
        Block("Floor", kMode2Tag, 0.0f, kFloorY, 20.0f, 1.0f);
        Runner runner = MakeRunner(0.0f, kStandY);
        Frames(4);
        Lift(Press(kTapX, kLowY));
        PlatformTouchRef jump = leave ? Press(kHoldX, kLowY) : nullptr;
        if (!leave)
        {
            Frames(1);
            auto* matching = managed::New<Game::ContactRecord>();
            matching->tag = managed::String::NewFromUTF8(kMode1Tag);
            runner.controller->OnContactAdded(matching, 2, RadirEngine::Vector2 {});
        }
        Frames(10);
        EXPECT_EQ(Deaths(), 0);
        if (leave)
        {
            EXPECT_EQ(runner.contacts->ContactCount(), 0);
            Lift(jump);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(RunnerRules, TapsAfterTheRunEndedChangeNothing)
{
    Block("Floor", kMode2Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, kStandY);
    Frames(2);
    runner.controller->SetRunMode(Game::RunnerController::kFinished);
    Lift(Press(kTapX, kLowY));
    Frames(2);
    EXPECT_EQ(runner.colourMode->Mode(), 2);
    EXPECT_FALSE(runner.controller->get_HasSwitched());
    EXPECT_FALSE(runner.controller->get_enabled());
}

TEST_F(RunnerRules, ARespawnHangsStillForAFrameAndThePauseThenRunsInTheCheckpointColour)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    Frames(2);
    runner.controller->RespawnAt(1, RadirEngine::Vector3 {2.0f, 6.0f, 0.0f});
    EXPECT_EQ(runner.body->GetGravityScale(), 0.0f);
    EXPECT_FALSE(runner.runSpeed->get_enabled());
    Frames(1);
    EXPECT_EQ(runner.colourMode->Mode(), 1);
    EXPECT_EQ(runner.colourMode->get_TimeSinceSwitch(), -1.0f);
    EXPECT_NEAR(runner.body->GetPosition().x, 2.0f, 1e-4f);
    Frames(9);
    EXPECT_TRUE(runner.runSpeed->get_enabled());
    EXPECT_EQ(runner.body->GetGravityScale(), 1.0f);
}

// A second respawn during the pause starts the sequence anew: the first one's resume never comes.
TEST_F(RunnerRules, ARespawnWithoutAModeKeepsTheColourAndASecondOneRestartsThePause)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    runner.controller->add_Respawned(PlayListener::Handler<Game::RunnerController::Handler>("respawned", "OnEvent", 0));
    Frames(2);
    ASSERT_EQ(runner.colourMode->Mode(), 2);
    runner.controller->RespawnAt(0, RadirEngine::Vector3 {2.0f, 6.0f, 0.0f});
    Frames(5);
    EXPECT_EQ(runner.colourMode->Mode(), 2);
    runner.controller->RespawnAt(0, RadirEngine::Vector3 {3.0f, 6.0f, 0.0f});
    EXPECT_EQ(Logged("respawned"), 2);
    Frames(7);
    EXPECT_FALSE(runner.runSpeed->get_enabled()) << "0.24 s after the first respawn, 0.14 s after the second";
    EXPECT_EQ(runner.body->GetGravityScale(), 0.0f);
    EXPECT_NEAR(runner.body->GetPosition().y, 6.0f, 1e-4f);
    Frames(3);
    EXPECT_TRUE(runner.runSpeed->get_enabled());
    EXPECT_EQ(runner.body->GetGravityScale(), 1.0f);
    EXPECT_EQ(runner.colourMode->Mode(), 2);
}

// A death by another rule while a grace time runs, then the respawn a checkpoint gives: the grace
// of the surfaces left behind must not kill the runner hanging at the checkpoint.
TEST_F(RunnerRules, ARespawnEndsTheGraceTimesOfTheSurfacesLeftBehind)
{
    struct Case
    {
        const char* name;
        const char* floorTag;
        bool tap;
    };
    const Case cases[] = {{"contact grace", kMode1Tag, false}, {"switch grace", kMode2Tag, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Block("Floor", c.floorTag, 0.0f, kFloorY, 20.0f, 1.0f);
        Runner runner = MakeRunner(0.0f, kStandY);
        Frames(c.tap ? 4 : 2);
        if (c.tap)
            Lift(Press(kTapX, kLowY));
        DropOnRunner("Rock", kNoTag);
        Frames(2);
        ASSERT_EQ(Deaths(), 1);
        runner.controller->RespawnAt(2, RadirEngine::Vector3 {10.0f, 6.0f, 0.0f});
        Frames(10);
        EXPECT_EQ(Deaths(), 1);
        TearDown();
        SetUp();
    }
}

// A boost pickup, a kick and the switch flags travel through the same runner.
TEST_F(RunnerRules, ALandingHalfwayThroughTheWindowKicksByTheSquareOfItsLateness)
{
    Block("Floor", kMode1Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, kStandY);
    runner.colourMode->SetMode(1);
    Frames(3);
    ASSERT_EQ(runner.contacts->ContactCount(), 1);
    runner.boost->kicked = false;
    runner.colourMode->set_TimeSinceSwitch(0.075f);
    runner.boost->OnContactAdded(runner.contacts->records->Data()[0], 1, RadirEngine::Vector2 {});
    EXPECT_NEAR(runner.runSpeed->pendingImpulse.x, 1.275f, 1e-5f);
    EXPECT_TRUE(runner.boost->kicked);
}
TEST_F(RunnerRules, ASwitchOntoTheColourUnderfootKicksOnceAndTheGameOwnSwitchesToo)
{
    Block("Floor", kMode1Tag, 0.0f, kFloorY, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, kStandY);
    runner.colourMode->SetMode(1);
    runner.boost->add_BoostFired(PlayListener::Handler<Game::SwitchBoost::Handler>("boost", "OnEvent", 0));
    runner.controller->add_Boosted(PlayListener::Handler<Game::RunnerController::Handler>("boosted", "OnEvent", 0));
    Frames(3);
    runner.runSpeed->set_enabled(false);
    runner.colourMode->ToggleMode(false);
    EXPECT_EQ(runner.runSpeed->pendingImpulse.x, 0.0f) << "the floor is not of the new colour";
    runner.colourMode->ToggleMode(false);
    EXPECT_NEAR(runner.runSpeed->pendingImpulse.x, 1.7f, 1e-6f);
    EXPECT_EQ(Logged("boost"), 1);
    EXPECT_EQ(Logged("boosted"), 1) << "the runner re-raises the boost";
    // A landing after the kick gives no second one.
    runner.boost->OnContactAdded(runner.contacts->records->Data()[0], 1, RadirEngine::Vector2 {});
    EXPECT_NEAR(runner.runSpeed->pendingImpulse.x, 1.7f, 1e-6f);
}
} // namespace GameTests
