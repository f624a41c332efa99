/*
 * Plays a level session from start to scene load and checks each change of state on the way. A
 * test builds the level, adjusts it if needed and then builds the session, which reads the level,
 * the layout and the saved record as it starts. After that it raises the events of the runner, the
 * finish or the menus and steps frames. Results are read from the shared game log, where each
 * change appears as "state:n", from the stored record and from the list of scene loads. The states
 * seen are 1 playing, 2 resuming, 3 failed, 4 completed, 5 paused and 6 once the player quits or
 * restarts.
 */
#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Level/Checkpoint.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/LayerTrigger.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/SessionLevel.h"
#include "ScriptApi/Core/Time.h"

#include <string>
#include <vector>

namespace GameTests
{
using Game::GameSessionManager;
using Game::LevelRecord;
using Session = GameSessionManager;

class LevelSession : public SessionLevelTest
{
protected:
    // Clearing the log drops the "state:1" of the start, so States() lists only what the test
    // itself causes. A failed ASSERT leaves this helper, not the test that called it.
    void Start()
    {
        BuildLevel();
        ASSERT_NE(BuildSession(), nullptr);
        ASSERT_EQ(m_Session->get_State(), Session::kPlaying);
        GameLog().clear();
    }
    // Invokes the event directly, without anything that would kill the runner in play, so what
    // changes afterwards is the work of the event's listeners.
    void Die() { m_Runner.controller->Died->Invoke(m_Runner.controller, nullptr); }
    void ReachFinish() { m_Layout->finishTrigger->Entered->Invoke(); }
    static std::vector<std::string> States()
    {
        std::vector<std::string> states;
        for (const std::string& entry : GameLog())
        {
            // The log is shared with other listeners; only entries that begin with the prefix
            // count.
            if (entry.rfind("state:", 0) == 0)
                states.push_back(entry);
        }
        return states;
    }
    // The entry the scene list should hold when the active level is loaded again.
    std::string Reload() const { return m_Scenes->activeSceneName + " single sync"; }
    // The display once the attempt ended: hidden, its pause button off.
    void ExpectHudClosed()
    {
        EXPECT_TRUE(m_Hud->IsHidden());
        EXPECT_FALSE(m_PauseButton->get_enabled());
    }
};

TEST_F(LevelSession, BeginsPlayingAtTheStartWithTheTimerRunningAndInputOn)
{
    BuildLevel();
    // Position, colour mode and pause button are all set to something other than the expected
    // result, so the checks below pass only if the session itself puts them right.
    m_Runner.controller->SetPosition(RadirEngine::Vector3 {40.0f, 3.0f, 0.0f});
    m_Layout->startColourMode = 2;
    m_PauseButton->set_enabled(false);
    BuildSession();
    EXPECT_TRUE(m_PauseButton->get_enabled());
    EXPECT_EQ(States(), std::vector<std::string> {"state:1"});
    EXPECT_EQ(m_Runner.controller->RunMode(), Game::RunnerController::kRunning);
    EXPECT_EQ(m_Runner.colourMode->Mode(), 2);
    EXPECT_NEAR(m_Runner.body->GetPosition().x, kStartX, 1e-4f);
    EXPECT_FALSE(Game::TouchGestures::get_Instance()->get_InputDisabled());
    // Leaves room for one frame of 0.02 s on the timer.
    EXPECT_NEAR(m_Time->LevelTime(), 0.0f, 0.021f);
    EXPECT_EQ(Store()->LastPlayedWorld(), kWorld);
    EXPECT_EQ(Store()->LastPlayedLevel(), kLevel);
    EXPECT_FALSE(m_Session->IsSpecialLevel());
    m_Session->world = 0; // the catalog's first level is special
    EXPECT_TRUE(m_Session->IsSpecialLevel());
}

// What the saved record shows and hides at the start: the boost level is the goal count, the
// pickups of an achieved goal hide, goals A and B restore the colour swaps; the layout's test
// flags force each.
TEST_F(LevelSession, TheSavedRecordPreparesPickupsAndSwaps)
{
    struct Case
    {
        bool goalA, goalB, goalC;
        bool showAll, hidePickups, challenge;
        int32_t boostLevel;
        bool hiddenA, hiddenB, restored;
    };
    // The fifth row shows that showAll raises the boost level to 3 but leaves the counters to the
    // saved goals: A stays visible, B stays hidden, and the swaps are not restored. The second row
    // shows that goal A alone does not restore them either.
    const Case cases[] = {
        {false, false, false, false, false, false, 0, false, false, false},
        {true, false, false, false, false, false, 1, true, false, false},
        {true, true, false, false, false, false, 2, true, true, true},
        {true, true, true, false, false, false, 3, true, true, true},
        {false, true, false, true, false, false, 3, false, true, false},
        {false, false, false, false, true, false, 0, true, true, false},
        {false, false, false, false, false, true, 0, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.goalA << c.goalB << c.goalC << c.showAll << c.hidePickups << c.challenge);
        // Each row needs a level of its own, because the session applies record and flags as it
        // starts. The record is therefore stored before the session is built, and the flags are
        // set between BuildLevel, which provides the layout, and BuildSession.
        EndLevel();
        StartLevel();
        Store()->SetLevelRecord(kWorld, kLevel, LevelRecord::New(true, c.goalA, c.goalB, c.goalC, 1.0f, 20.0f));
        BuildLevel();
        m_Layout->showAllGoalObjects = c.showAll;
        m_Layout->hidePickups = c.hidePickups;
        m_Layout->challengeAlwaysAvailable = c.challenge;
        BuildSession();
        EXPECT_EQ(m_Session->get_State(), Session::kPlaying);
        EXPECT_EQ(m_Boosts->Level(), c.boostLevel);
        EXPECT_EQ(m_CounterA->IsHidden(), c.hiddenA);
        EXPECT_EQ(m_CounterB->IsHidden(), c.hiddenB);
        EXPECT_EQ(m_Swaps->restoredAll, c.restored);
    }
}

TEST_F(LevelSession, SetStateIgnoresTheCurrentValueAndUnknownStatesOnlyReachTheInputFlag)
{
    Start();
    Game::TouchGestures* touches = Game::TouchGestures::get_Instance();
    // Serves as a marker: playing turns input on, so a flag that is still set shows that SetState
    // returned before doing anything.
    touches->set_InputDisabled(true);
    m_Session->SetState(Session::kPlaying);
    EXPECT_TRUE(touches->get_InputDisabled()) << "the current value changes nothing";
    EXPECT_TRUE(States().empty());

    // An unknown value still disables input, yet the state stays at playing and no entry is
    // logged.
    for (int32_t unknown : {0, 7, -1})
    {
        touches->set_InputDisabled(false);
        m_Session->SetState(unknown);
        EXPECT_TRUE(touches->get_InputDisabled()) << unknown;
        EXPECT_EQ(m_Session->get_State(), Session::kPlaying) << unknown;
    }
    EXPECT_TRUE(States().empty());
}

TEST_F(LevelSession, ApplicationPauseOnlyPausesWhilePlaying)
{
    struct Case
    {
        int32_t from;
        bool paused;
        int32_t expected;
    };
    const Case cases[] = {
        {Session::kPlaying, true, Session::kPaused},
        {Session::kPlaying, false, Session::kPlaying},
        {Session::kPaused, true, Session::kPaused},
        {Session::kResuming, true, Session::kResuming},
        {Session::kFailed, true, Session::kFailed},
        {Session::kCompleted, true, Session::kCompleted},
    };
    Start();
    for (const Case& c : cases)
    {
        // Writes the field directly and so skips the side effects of SetState; each row starts
        // from its state whatever the row before left behind.
        m_Session->state = c.from;
        m_Session->OnApplicationPause(c.paused);
        EXPECT_EQ(m_Session->get_State(), c.expected) << c.from << " " << c.paused;
    }
}

// The pause menu shows and stops game time; its resume closes over 1.2 s of real time and only
// then is the level played again. Neither the finish nor a death counts meanwhile.
TEST_F(LevelSession, PauseAndResumeGoThroughThePauseMenu)
{
    Start();
    m_Session->OnResumeFinished();
    EXPECT_TRUE(States().empty()) << "resume finished outside state 2";
    m_Hud->OnPausePressed();
    EXPECT_TRUE(m_Menu->IsShown());
    EXPECT_TRUE(m_Time->IsPaused());
    EXPECT_TRUE(Game::TouchGestures::get_Instance()->get_InputDisabled());
    // The finish is reached while paused and the death below comes while resuming. The list 5, 2,
    // 1 at the end, without a 3 or 4, shows that both were ignored.
    ReachFinish();
    m_Menu->OnPanelResume();
    EXPECT_EQ(m_Session->get_State(), Session::kResuming);
    Die();
    // At 0.02 s a frame, 30 frames are 0.6 s, half of the closing time. The 32 that follow bring
    // it to 1.24 s, just past 1.2 s.
    Frames(30);
    EXPECT_EQ(m_Session->get_State(), Session::kResuming) << "the menu is still closing";
    Frames(32);
    EXPECT_EQ(States(), (std::vector<std::string> {"state:5", "state:2", "state:1"}));
    EXPECT_FALSE(m_Time->IsPaused());
    EXPECT_FALSE(Game::TouchGestures::get_Instance()->get_InputDisabled());
    EXPECT_TRUE(m_PauseButton->get_enabled());
    EXPECT_FALSE(Store()->GetLevelRecord(kWorld, kLevel)->get_Completed());
    EXPECT_TRUE(m_Scenes->loads.empty());
}

TEST_F(LevelSession, PausingDestroysTheLevelsPauseObjectWhenItHasOne)
{
    Start();
    RadirEngine::GameObject* doomed = NewGameObject("Destroyed on pause");
    m_References->destroyOnPause = doomed;
    m_Session->OnPauseRequested();
    // Destruction is deferred, so the object is only gone after the flush.
    FlushDestroy();
    EXPECT_FALSE(IsLive(doomed));
    // The second pause runs with no object set and must still reach the paused state. Calling both
    // resume steps directly avoids waiting for the menu to close.
    m_References->destroyOnPause = nullptr;
    m_Session->OnResumeRequested();
    m_Session->OnResumeFinished();
    m_Session->OnPauseRequested();
    EXPECT_EQ(m_Session->get_State(), Session::kPaused);
}

TEST_F(LevelSession, ADeathAtACheckpointRespawnsThereAndKeepsPlaying)
{
    Start();
    // The tracker has to exist before get_Instance is asked for it below.
    Script<Game::CheckpointTracker>(Object("Checkpoints", 0.0f, 0.0f));
    auto* checkpoint = Script<Game::Checkpoint>(Object("Checkpoint", 30.0f, 2.0f));
    checkpoint->colourMode = 2;
    Game::CheckpointTracker::get_Instance()->set_Current(checkpoint);
    Die();
    Frames(20);
    EXPECT_EQ(m_Session->get_State(), Session::kPlaying);
    // A respawn is no change of state: nothing is logged and no scene is loaded.
    EXPECT_TRUE(States().empty());
    EXPECT_NEAR(m_Runner.body->GetPosition().x, 30.0f, 0.5f);
    EXPECT_EQ(m_Runner.colourMode->Mode(), 2);
    EXPECT_TRUE(m_Scenes->loads.empty());
}

// The fade runs on real time under the slow-motion curve: 0.6 s at 0.02 s a frame, the black
// frame, then the reload.
TEST_F(LevelSession, ADeathWithoutCheckpointFailsMergesProgressAndReloadsAfterTheFade)
{
    Start();
    // Progress follows the runner's x: 55 gives 0.5 here and 30 gives 0.25 in the quit test, so 25
    // units are a quarter of the level.
    m_Runner.controller->SetPosition(RadirEngine::Vector3 {55.0f, 0.76f, 0.0f});
    Frames(1);
    Die();
    EXPECT_EQ(States(), std::vector<std::string> {"state:3"});
    EXPECT_EQ(m_Runner.controller->RunMode(), Game::RunnerController::kDead);
    EXPECT_EQ(m_Follower->target, nullptr) << "the camera stops following";
    EXPECT_TRUE(Game::TouchGestures::get_Instance()->get_InputDisabled());
    EXPECT_NEAR(Store()->GetLevelRecord(kWorld, kLevel)->get_Progress(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 0.25f) << "the fader's slow motion";
    EXPECT_TRUE(m_Shaker->get_enabled()) << "the camera shakes";
    ExpectHudClosed();

    Die();
    EXPECT_EQ(States().size(), 1u) << "a second death while failed does nothing";
    // 0.6 s at 0.02 s a frame is 30 frames, and the black frame comes on top, hence 30 to 32. The
    // argument is only the limit on how long to wait.
    const int frames = FramesUntilLoad(60);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {Reload()});
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(LevelSession, ADeathWhilePausedOrCompletedDoesNothing)
{
    Start();
    for (int32_t from : {Session::kPaused, Session::kCompleted})
    {
        m_Session->state = from;
        Die();
        EXPECT_EQ(m_Session->get_State(), from);
    }
    EXPECT_TRUE(States().empty());
    // Twice the 30 frames of the death fade, so a reload started by mistake would have shown up by
    // now.
    Frames(60);
    EXPECT_TRUE(m_Scenes->loads.empty());
}

TEST_F(LevelSession, TheFinishScoresSavesAndLoadsTheResultsAfterTheFinishingSequence)
{
    Start();
    // Moving the start back makes the timer read 12.5 s without stepping frames. The same time is
    // stored in seconds and reported in thousandths, as 12500.
    m_Time->levelStartTime = RadirEngine::Time::get_time() - 12.5f;
    ReachFinish();
    EXPECT_EQ(States(), std::vector<std::string> {"state:4"});
    EXPECT_EQ(m_Runner.controller->RunMode(), Game::RunnerController::kFinished);
    ExpectHudClosed();
    EXPECT_TRUE(m_Hud->timerFrozen);
    const RadirEngine::Vector3 tweenTarget = m_FinishTween->get_TargetPosition();
    EXPECT_EQ(tweenTarget.x + tweenTarget.y, 0.0f);
    EXPECT_EQ(tweenTarget.z, 1.0f);
    LevelRecord* record = Store()->GetLevelRecord(kWorld, kLevel);
    EXPECT_TRUE(record->get_Completed());
    EXPECT_NEAR(record->get_BestTime(), 12.5f, 0.01f);
    EXPECT_EQ(m_Service.reports, std::vector<std::string> {"score board.1.0 12500"});
    EXPECT_TRUE(Game::LevelResult::get_HasResult());
    // The result is static and would otherwise still be there for later tests.
    Game::LevelResult::Clear();

    ReachFinish();
    EXPECT_EQ(States().size(), 1u);
    // 2 s of real time at 0.02 s a frame, though the sequence slows the game to 0.2.
    const int frames = FramesUntilLoad(150);
    // 2 s at 0.02 s a frame is 100 frames, give or take one. Counted in game time at 0.2 it would
    // take 500, far beyond the limit of 150.
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 101);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {std::string(Game::kResultsSceneName) + " single sync"});
}

TEST_F(LevelSession, QuitRecordsProgressAndOpensTheLevelListAfterAShortFade)
{
    Start();
    m_Runner.controller->SetPosition(RadirEngine::Vector3 {30.0f, 0.76f, 0.0f});
    Frames(1);
    m_Session->OnPauseRequested();
    m_Menu->OnPanelQuit();
    EXPECT_EQ(States(), (std::vector<std::string> {"state:5", "state:6"}));
    EXPECT_EQ(m_Runner.controller->RunMode(), Game::RunnerController::kDead);
    ExpectHudClosed();
    EXPECT_NEAR(Store()->GetLevelRecord(kWorld, kLevel)->get_Progress(), 0.25f, 0.02f);
    // The short fade takes about 0.1 s, 5 to 7 frames, against some 30 after a death.
    const int frames = FramesUntilLoad(20);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {std::string(Game::kLevelListSceneName) + " single sync"});
    EXPECT_EQ(Game::MenuRequest::get_Mode(), 1);
    EXPECT_EQ(Game::MenuRequest::get_World(), kWorld);
    EXPECT_EQ(Game::MenuRequest::get_Level(), kLevel);
    // The menu request is static too, so it is set back to zeros for the tests that follow.
    Game::MenuRequest::Set(0, 0, 0);
}

TEST_F(LevelSession, RestartReloadsTheLevelAfterAShortFadeWithoutRecording)
{
    Start();
    m_Session->OnPauseRequested();
    m_Menu->OnPanelRestart();
    EXPECT_EQ(States(), (std::vector<std::string> {"state:5", "state:6"}));
    ExpectHudClosed();
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 0.0f) << "the menu holds game time, the plain fade leaves it";
    // Game time stands still here, so the load can only arrive if the fade counts real time.
    const int frames = FramesUntilLoad(20);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {Reload()});
    EXPECT_EQ(Store()->GetLevelRecord(kWorld, kLevel)->get_Progress(), 0.0f);
}

TEST_F(LevelSession, AMissingPartStopsTheStartWithANullReference)
{
    BuildLevel();
    // The part is removed after the level is built and before the session looks for it. Start() is
    // not used, since it asserts that the session is playing.
    m_References->cameraTarget = nullptr;
    BuildSession();
    // The start breaks off before its first change of state, so the session never counts as
    // playing and logs nothing.
    EXPECT_EQ(m_Session->get_State(), Session::kNotStarted);
    EXPECT_TRUE(States().empty());
}
} // namespace GameTests
