/*
 * Drives the level recorder, the results stopper, the thumbnail capture, the face cam toggle and
 * the record controls against the static RecordingClient, and checks what the client then reports.
 * Stills and permission answers wait in the client until DeliverPending, so a test can look at the
 * state before and after an answer. The two fixtures reset the client before each test and, once
 * their base has torn down, expect no handler left on it. The thumbnails singleton is static too,
 * so they null it for the next test.
 */
#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/Results/ResultsScreen.h"
#include "Game/Services/Recording/FaceCamToggle.h"
#include "Game/Services/Recording/LevelRecordingSession.h"
#include "Game/Services/Recording/RecordingControls.h"
#include "Game/Services/Recording/RecordingStopOnResults.h"
#include "Game/Services/Recording/RecordingThumbnails.h"
#include "Game/Services/Recording/ThumbnailCapture.h"
#include "Game/Services/Recording/ThumbnailImage.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Game/Tests/SessionLevel.h"
#include "Platform/Recording/RecordingClient.h"
#include "ScriptApi/Widgets/Controls/Button.h"

#include <gtest/gtest.h>

namespace GameTests
{
using Game::GameSessionManager;
using Game::GameSettings;

class LevelRecording : public SessionLevelTest
{
protected:
    void SetUp() override
    {
        SessionLevelTest::SetUp();
        RecordingClient::Reset({});
        m_Setting = GameSettings::get_IsRecordingEnabled();
        GameSettings::set_IsRecordingEnabled(true);
    }
    // The handler count is read after the base teardown, when the test's components have had their
    // chance to unsubscribe, and before Reset, so that it shows what the test itself left behind.
    void TearDown() override
    {
        GameSettings::set_IsRecordingEnabled(m_Setting);
        SessionLevelTest::TearDown();
        EXPECT_EQ(RecordingClient::HandlerCount(), 0u) << "every subscription removed";
        Game::RecordingThumbnails::instance = nullptr;
        Game::RecordingThumbnails::shuttingDown = false;
        RecordingClient::Reset({});
    }
    // The level with its recorder, the recorder ready as `ready` says.
    Game::LevelRecordingSession* Build(bool ready, bool special = false)
    {
        Game::RecordingThumbnails* thumbnails = Game::RecordingThumbnails::get_Instance();
        Track(thumbnails->get_gameObject());
        BuildLevel();
        // Changed after BuildLevel and before the recorder's first frame, because that frame is
        // where the recorder decides whether this level is recorded.
        Game::ProgressStore::get_Instance()->GetLevelDefinition(kWorld, kLevel)->isSpecial = special;
        BuildSession();
        RecordingClient::SetReadyForRecording(ready);
        auto* recorder = NewComponent<Game::LevelRecordingSession>("Recorder");
        // The session must be set before the frame runs: the recorder begins in that frame, and
        // FollowsTheSessionStates expects a running recording as soon as Build returns.
        recorder->session = m_Session;
        Frames(1);
        return recorder;
    }
    // The value found at SetUp, written back at TearDown because the setting outlives the fixture.
    bool m_Setting = false;
};

TEST_F(LevelRecording, FollowsTheSessionStates)
{
    Build(true);
    ASSERT_TRUE(RecordingClient::IsRecording()) << "started with the level";
    m_Session->StateChanged->Invoke(GameSessionManager::kPaused);
    EXPECT_TRUE(RecordingClient::IsPaused());
    m_Session->StateChanged->Invoke(GameSessionManager::kPlaying);
    EXPECT_TRUE(RecordingClient::IsRecording());
    EXPECT_FALSE(RecordingClient::IsPaused()) << "resumed with the setting on";

    // Completing the level leaves the recording on; RecordingStopOnResults ends it when the
    // results appear, as ResultsShownStopsTheRecording checks.
    m_Session->StateChanged->Invoke(GameSessionManager::kCompleted);
    EXPECT_TRUE(RecordingClient::IsRecording()) << "runs on into the results";

    // The setting changes between the pause and the return to play, so the recorder must read it
    // again on kPlaying: above, with the setting on, the same state resumed the recording.
    m_Session->StateChanged->Invoke(GameSessionManager::kPaused);
    GameSettings::set_IsRecordingEnabled(false);
    m_Session->StateChanged->Invoke(GameSessionManager::kPlaying);
    EXPECT_FALSE(RecordingClient::IsRecording()) << "setting turned off while paused: stopped";
}

TEST_F(LevelRecording, OtherStatesStopTheRecording)
{
    Build(true);
    for (int32_t state : {GameSessionManager::kFailed, GameSessionManager::kLeaving, GameSessionManager::kResuming})
    {
        // Each state stops the recording, so the next pass needs a new one; on the first pass the
        // one begun in Build is still running.
        RecordingClient::StartRecording();
        m_Session->StateChanged->Invoke(state);
        EXPECT_FALSE(RecordingClient::IsRecording()) << "state " << state;
    }
}

struct Refusal
{
    bool ready;
    bool setting;
    bool special;
};

class LevelNotRecorded : public LevelRecording, public testing::WithParamInterface<Refusal>
{
};

// Not ready, the player's setting off, or a level without a leaderboard.
TEST_P(LevelNotRecorded, NeverStarts)
{
    // Overrides the setting that SetUp turned on, and does so before Build, whose one frame is
    // where the recorder decides.
    GameSettings::set_IsRecordingEnabled(GetParam().setting);
    Game::LevelRecordingSession* recorder = Build(GetParam().ready, GetParam().special);
    EXPECT_FALSE(RecordingClient::IsRecording());
    EXPECT_FALSE(recorder->subscribed);
}
// Each row departs from the recordable combination {true, true, false} in one field alone, so a
// failing row points at the condition that was not honoured.
INSTANTIATE_TEST_SUITE_P(Refusals, LevelNotRecorded,
    testing::Values(Refusal {false, true, false}, Refusal {true, false, false}, Refusal {true, true, true}));

class RecordingScripts : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        RecordingClient::Reset({});
    }
    void TearDown() override
    {
        GameTest::TearDown();
        EXPECT_EQ(RecordingClient::HandlerCount(), 0u) << "every subscription removed";
        Game::RecordingThumbnails::instance = nullptr;
        Game::RecordingThumbnails::shuttingDown = false;
        RecordingClient::Reset({});
    }
};

// Both screens' instances share one callback, and showing the results ends the recording.
TEST_F(RecordingScripts, ResultsShownStopsTheRecording)
{
    // The holder stays inactive, so the engine does not start the components itself and the Start
    // calls below are the ones that subscribe.
    RadirEngine::GameObject* holder = NewGameObject("Results");
    holder->SetActive(false);
    auto* results = holder->AddComponent<Game::ResultsScreen>();
    for (int i = 0; i < 2; ++i)
    {
        auto* stopper = holder->AddComponent<Game::RecordingStopOnResults>();
        stopper->results = results;
        stopper->Start();
    }
    ASSERT_NE(Game::RecordingStopOnResults::stopCallback, nullptr);
    RecordingClient::StartRecording();
    results->ResultsShown->Invoke();
    EXPECT_FALSE(RecordingClient::IsRecording());
}

TEST(RecordingThumbnailSize, TargetKeepsTheScreensShape)
{
    struct Case
    {
        int32_t width, height, expected;
    };
    // 320 x 1.5 / 2 = 240; 320 x 375 / 667 = 179.9; 320 x 1 / 640 = 0.5 rounds to even, kept 1.
    for (const Case c : {Case {2048, 1536, 240}, Case {667, 375, 180}, Case {640, 1, 1}, Case {1, 1, 320}})
        EXPECT_EQ(Game::RecordingThumbnails::TargetHeight(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

// The square's side is the shorter edge and the rest is cut equally from both ends: in a 320 x 240
// still the side is 240 and x starts at (320 - 240) / 2 = 40.
TEST_F(RecordingScripts, SquareSpriteIsTheCentredSquareOfTheStill)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->Construct(Game::RecordingThumbnails::kThumbnailWidth, Game::RecordingThumbnails::TargetHeight(2048, 1536));
    RadirEngine::Sprite* sprite = Game::ThumbnailImage::SquareSprite(texture);
    ASSERT_NE(sprite, nullptr);
    const RadirEngine::Rect rect = sprite->get_rect();
    EXPECT_EQ(texture->get_height(), 240);
    EXPECT_FLOAT_EQ(rect.m_XMin, 40.0f);
    EXPECT_FLOAT_EQ(rect.m_YMin, 0.0f);
    EXPECT_FLOAT_EQ(rect.m_Width, 240.0f);
    EXPECT_FLOAT_EQ(rect.m_Height, 240.0f);
    EXPECT_EQ(Game::ThumbnailImage::SquareSprite(nullptr), nullptr);
    // Both are made outside the fixture's helpers, so the test destroys them itself, the sprite
    // before the texture it shows.
    RadirEngine::Object::DestroyImmediate(sprite, true);
    RadirEngine::Object::DestroyImmediate(texture, true);
}

// A still is the current recording's: a new recording hides it until the next still arrives,
// and the capture asks for one only while recording unpaused.
TEST_F(RecordingScripts, ThumbnailFollowsTheRecordingAndTheCaptureWaitsForOne)
{
    Game::RecordingThumbnails* thumbnails = Game::RecordingThumbnails::get_Instance();
    Track(thumbnails->get_gameObject());
    auto* capture = NewComponent<Game::ThumbnailCapture>("Capture");
    // With both delays at zero the capture may ask on any frame, so a missing request comes from
    // its conditions and not from a timer.
    capture->firstDelay = 0.0f;
    capture->retryInterval = 0.0f;
    m_Frames->Frame();
    EXPECT_EQ(RecordingClient::ThumbnailWidth(), 320);
    EXPECT_EQ(thumbnails->get_Thumbnail(), nullptr);

    // These frames pass without a recording. If the capture asked during them, the delivery after
    // StartRecording would bring a still and the next check would fail.
    for (int i = 0; i < 4; ++i)
        m_Frames->Frame();
    RecordingClient::StartRecording();
    RecordingClient::DeliverPending();
    EXPECT_EQ(thumbnails->get_Thumbnail(), nullptr) << "no still asked before the recording";

    for (int i = 0; i < 3; ++i)
        m_Frames->Frame();
    RecordingClient::DeliverPending();
    EXPECT_EQ(thumbnails->get_Thumbnail(), thumbnails->texture);

    RecordingClient::StopRecording();
    RecordingClient::StartRecording();
    EXPECT_EQ(thumbnails->get_Thumbnail(), nullptr) << "a new recording's still is not here yet";
}

// The camera needs the player's permission: the toggle asks, and the answer finishes the start
// only for a toggle that asked.
TEST_F(RecordingScripts, FaceCamToggleStartsOnTheAnswerItAskedFor)
{
    // Built inactive so that the button and the shown component are in place before the toggle is
    // enabled and sets their state.
    RadirEngine::GameObject* holder = NewGameObject("Face cam");
    holder->SetActive(false);
    auto* toggle = holder->AddComponent<Game::FaceCamToggle>();
    toggle->faceCamButton = holder->AddComponent<RadirEngine::UI::Button>();
    toggle->shownWhileRunning = holder->AddComponent<GameTests::RoutineOwner>();
    holder->SetActive(true);
    EXPECT_TRUE(toggle->faceCamButton->GetInteractable());
    EXPECT_FALSE(toggle->shownWhileRunning->get_enabled());

    // Granted elsewhere, not asked here: nothing starts.
    RecordingClient::RequestFaceCamPermission();
    RecordingClient::DeliverPending();
    EXPECT_FALSE(RecordingClient::IsFaceCamSessionRunning());

    // Reset takes back the permission just granted, and the disable and enable let the toggle
    // begin anew against the reset client.
    RecordingClient::Reset({});
    holder->SetActive(false);
    holder->SetActive(true);
    // The first press only asks: faceCamRequested marks this toggle as the one waiting, and the
    // answer starts the session and clears the mark.
    toggle->ToggleFaceCam();
    EXPECT_TRUE(toggle->faceCamRequested);
    EXPECT_FALSE(RecordingClient::IsFaceCamSessionRunning()) << "waits for the answer";
    RecordingClient::DeliverPending();
    EXPECT_TRUE(RecordingClient::IsFaceCamSessionRunning());
    EXPECT_FALSE(toggle->faceCamRequested);
    EXPECT_TRUE(toggle->shownWhileRunning->get_enabled());

    toggle->ToggleFaceCam();
    EXPECT_FALSE(RecordingClient::IsFaceCamSessionRunning());
    EXPECT_FALSE(toggle->shownWhileRunning->get_enabled());
    // No DeliverPending follows this press: the permission is already held, so there is no answer
    // to wait for.
    toggle->ToggleFaceCam();
    EXPECT_TRUE(RecordingClient::IsFaceCamSessionRunning()) << "permission held: started at once";
    holder->SetActive(false);
}

// The record toggle: start, stop, and a paused recording resumed rather than stopped; the images
// follow the recorder's events.
TEST_F(LevelRecording, RecordToggleResumesAPausedRecording)
{
    RadirEngine::GameObject* holder = NewGameObject("Controls");
    holder->SetActive(false);
    auto* controls = holder->AddComponent<Game::RecordingControls>();
    controls->recordImage = MakeImage("Record image");
    controls->faceCamImage = MakeImage("Face image");
    controls->recordButton = holder->AddComponent<RadirEngine::UI::Button>();
    controls->faceCamButton = NewGameObject("Face button")->AddComponent<RadirEngine::UI::Button>();
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->Construct(8, 8);
    // The on sprite must not be null here: the record image has no sprite when the controls are
    // enabled, so null is what the off state has to restore.
    controls->recordOnSprite = Game::ThumbnailImage::SquareSprite(texture);
    holder->SetActive(true);
    EXPECT_EQ(RecordingClient::FaceCamPreviewOrigin(), 0);
    EXPECT_TRUE(RecordingClient::FaceCamPreviewHighDensityScale());

    controls->ToggleRecording();
    EXPECT_TRUE(RecordingClient::IsRecording());
    EXPECT_EQ(controls->recordImage->GetSprite(), controls->recordOnSprite);
    // Paused through the client and not through the controls, so the toggle must go by the
    // client's state and not by its own last press.
    RecordingClient::PauseRecording();
    controls->ToggleRecording();
    EXPECT_TRUE(RecordingClient::IsRecording()) << "resumed, not stopped";
    EXPECT_FALSE(RecordingClient::IsPaused());
    controls->ToggleRecording();
    EXPECT_FALSE(RecordingClient::IsRecording());
    EXPECT_EQ(controls->recordImage->GetSprite(), nullptr) << "the off sprite taken at enable";

    RecordingClient::SetReadyForRecording(false);
    EXPECT_FALSE(controls->recordButton->GetInteractable());
    controls->ShowRecordingHub();
    controls->ShareLastRecording();
    EXPECT_EQ(RecordingClient::Log().size(), 2u);
    holder->SetActive(false);
    RadirEngine::Object::DestroyImmediate(controls->recordOnSprite, true);
    RadirEngine::Object::DestroyImmediate(texture, true);
}
} // namespace GameTests
