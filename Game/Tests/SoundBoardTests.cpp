/*
 * Plays the game's sound effects on real audio sources and checks what was queued: which cue gives
 * a one-shot, at what volume, and how fades, pauses and releases end a sound. The fixtures build
 * on each other: the first makes a full sound board, the second adds the runner's event sources
 * and raises their events by hand, and the third measures the mixed samples. Time matters
 * throughout, since components subscribe in the frame that starts them, fades move once a frame,
 * and picker cues are silent until their interval has passed.
 */
#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Sound/SessionAudio.h"
#include "Game/Flow/Sound/SoundBoard.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/CharacterSounds.h"
#include "Game/Tests/MusicTestSupport.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>
#include <functional>

namespace SoundBoardCases
{
using Game::GameSettings;
using Game::SoundBoard;
using RadirEngine::AudioClip;
using RadirEngine::AudioSource;

class Board : public GameTests::MusicTest
{
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override
    {
        MusicTest::SetUp();
        // The instance is static, so one left by an earlier test could be taken for this test's
        // board.
        SoundBoard::instance = nullptr;
    }
    void TearDown() override
    {
        // The event is static too: without this, a volume change in a later test could call
        // handlers of components from this one.
        GameSettings::EffectsVolumeChanged = nullptr;
        SoundBoard::instance = nullptr;
        MusicTest::TearDown();
    }

    managed::ArrayOf<AudioClip*>* Clips(int32_t count)
    {
        auto* clips = managed::ArrayOf<AudioClip*>::New(count);
        for (int32_t i = 0; i < count; ++i)
            clips->Data()[i] = NewToneClip("Effect");
        return clips;
    }
    AudioSource* NewSource(RadirEngine::GameObject* holder) { return holder->AddComponent<AudioSource>(); }

    // A board with every clip and set filled (two clips a set), its three sound components on
    // objects of their own, started by one frame; level time is then past every picker's interval.
    SoundBoard* NewBoard()
    {
        SoundBoard* board = NewComponent<SoundBoard>("Board");
        board->effectsSource = NewSource(board->get_gameObject());
        board->heldSound = NewComponent<Game::HeldSound>("Whoosh");
        board->heldSound->source = NewSource(board->heldSound->get_gameObject());
        board->heldSound->clip = NewToneClip("Whoosh");
        board->loopingSound = NewComponent<Game::LoopingSound>("Loop");
        board->loopingSound->source = NewSource(board->loopingSound->get_gameObject());
        board->loopingSound->source->set_clip(NewToneClip("Loop"));
        board->loopingSound->source->set_loop(true);
        board->steppedSound = NewComponent<Game::SteppedPitchSound>("Steps");
        board->steppedSound->source = NewSource(board->steppedSound->get_gameObject());
        board->steppedSound->clips = Clips(2);
        for (AudioClip** clip : {&board->jumpClip, &board->airJumpClip, &board->ungroundedJumpClip, &board->deathClip,
                 &board->levelCompleteClip, &board->boostTriggerClip, &board->boostPickupClip, &board->wallHitClip})
            *clip = NewToneClip("Cue");
        // The sets must be filled before the frame that starts the board, because its pickers are
        // made from them; a set replaced later needs a new picker as well.
        board->variationSet1 = Clips(2);
        board->variationSet2 = Clips(2);
        board->variationSet4 = Clips(2);
        board->landingSet = Clips(2);
        board->modeSwitchClips = Clips(2);
        Advance(0.1);
        return board;
    }
    void Advance(double seconds)
    {
        // The 1e-9 slack keeps rounding in the summed steps from adding a frame, so 0.1 s is
        // exactly six frames of 1/60 s. Other spans round up: 0.02 s plus one frame is 0.0367 s
        // and runs three frames.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame)
            m_Frames->Frame(kFrame);
    }
    static size_t OneShots(AudioSource* source) { return Native(source).GetOneShotCount(); }
    // The newest one-shot is the last in the list, so this is the volume of the cue just played.
    // At least one must exist, because the index is unsigned and a count of 0 would wrap.
    static float LastVolume(AudioSource* source)
    {
        const ::AudioSource& native = Native(source);
        return native.GetOneShot(native.GetOneShotCount() - 1)->oneShotVolumeScale;
    }
    // A source without a main channel counts as not paused, so a true result also proves that the
    // channel exists.
    static bool IsPaused(AudioSource* source)
    {
        const SoundChannelInstance* main = Native(source).GetMainChannel().Get();
        return main != nullptr && main->paused;
    }
};

TEST_F(Board, EachCuePlaysOneOneShotAtItsVolume)
{
    SoundBoard* board = NewBoard();
    const struct
    {
        const char* cue;
        std::function<void()> play;
        // The expected one-shot volume. A landing plays at strength × 0.7, so 0.5 gives 0.35. A
        // wall hit plays at strength × 0.5, and the product is then clamped to 0..1: a strength of
        // 3 gives 1.5 and plays at 1, 0.5 gives 0.25, and -1 gives 0.
        float volume;
    } cues[] = {
        {"PlayJump", [&] { board->PlayJump(); }, 0.4f},
        {"PlayAirJump", [&] { board->PlayAirJump(); }, 0.2f},
        {"PlayUngroundedJump", [&] { board->PlayUngroundedJump(); }, 0.4f},
        {"PlayVariation2", [&] { board->PlayVariation2(); }, 0.1f},
        {"PlayVariation4", [&] { board->PlayVariation4(); }, 0.4f},
        {"PlayLanding(0.5)", [&] { board->PlayLanding(0.5f); }, 0.35f},
        {"PlayWallHit(3) is clamped", [&] { board->PlayWallHit(3.0f); }, 1.0f},
        {"PlayWallHit(0.5)", [&] { board->PlayWallHit(0.5f); }, 0.25f},
        {"PlayWallHit(-1) is clamped", [&] { board->PlayWallHit(-1.0f); }, 0.0f},
        {"PlayModeSwitchTo2", [&] { board->PlayModeSwitchTo2(); }, 0.15f},
        {"PlayModeSwitchToOther", [&] { board->PlayModeSwitchToOther(); }, 0.15f},
        {"PlayDeath", [&] { board->PlayDeath(); }, 0.4f},
        {"PlayBoostTrigger", [&] { board->PlayBoostTrigger(); }, 0.4f},
        {"PlayBoostPickup", [&] { board->PlayBoostPickup(); }, 0.8f},
        {"PlayLevelComplete", [&] { board->PlayLevelComplete(); }, 0.3f},
    };
    for (const auto& cue : cues)
    {
        SCOPED_TRACE(cue.cue);
        const size_t before = OneShots(board->effectsSource);
        cue.play();
        // Must hold before the volume is read, or the check would look at the previous cue. A cue
        // clamped to volume 0 still queues its one-shot.
        ASSERT_EQ(OneShots(board->effectsSource), before + 1);
        EXPECT_FLOAT_EQ(LastVolume(board->effectsSource), cue.volume);
    }
    // Variation 1 plays at a random volume, so it is held to a range instead of a table row.
    board->PlayVariation1();
    EXPECT_GE(LastVolume(board->effectsSource), 0.1f);
    EXPECT_LE(LastVolume(board->effectsSource), 0.3f);
}

// Pickers run on level time: variation 1 waits 0.02 s, the landing set 0.05 s between plays.
TEST_F(Board, PickerCuesStaySilentWithinTheirInterval)
{
    SoundBoard* board = NewBoard();
    const struct
    {
        const char* cue;
        std::function<void()> play;
        double interval;
    } cues[] = {
        {"PlayVariation1", [&] { board->PlayVariation1(); }, 0.02},
        {"PlayLanding", [&] { board->PlayLanding(1.0f); }, 0.05},
        {"PlayVariation2", [&] { board->PlayVariation2(); }, 0.05},
        {"PlayVariation4", [&] { board->PlayVariation4(); }, 0.05},
    };
    for (const auto& cue : cues)
    {
        SCOPED_TRACE(cue.cue);
        const size_t before = OneShots(board->effectsSource);
        cue.play();
        // Level time has not moved since the first call, so the picker returns null and no
        // one-shot is queued.
        cue.play();
        EXPECT_EQ(OneShots(board->effectsSource), before + 1) << "two calls in one frame play once";
        // One frame more than the interval, so that the time passed is clearly beyond it and not
        // at its edge.
        Advance(cue.interval + kFrame);
        cue.play();
        EXPECT_EQ(OneShots(board->effectsSource), before + 2);
        Advance(0.1);
    }
}

// A short mode-switch array and an empty set used to raise an index error into the caller's event
// chain; they play nothing, as a missing clip does.
TEST_F(Board, MissingClipsPlayNothingAndRaiseNothing)
{
    SoundBoard* board = NewBoard();
    // The switch to mode 2 uses the first element and the other switch the second, so a one-clip
    // array silences only the latter.
    board->modeSwitchClips = Clips(1);
    board->wallHitClip = nullptr;
    board->variationSet1 = Clips(0);
    // The picker made at start still draws from the old two-clip set, so replacing the array alone
    // would not reach it.
    board->picker1 = SoundBoard::ClipPicker::New(board->variationSet1, SoundBoard::kVariation1Interval);
    const size_t before = OneShots(board->effectsSource);
    // Reports a managed exception by its class name, so a raised error fails the check below and
    // does not end the test.
    const auto raised = ScriptApiTests::CatchManaged(
        [&]
        {
            board->PlayModeSwitchToOther();
            board->PlayWallHit(1.0f);
            board->PlayVariation1();
        });
    EXPECT_EQ(raised.className, "(nothing raised)") << raised.message;
    EXPECT_EQ(OneShots(board->effectsSource), before);
    board->PlayModeSwitchTo2();
    EXPECT_EQ(OneShots(board->effectsSource), before + 1) << "the element that exists still plays";
}

// The whoosh fades on unscaled time at rate 8 after its release, also with the game stopped, and
// stops once the fade is below 0.05; a new start before that plays again at full fade.
TEST_F(Board, ReleasedWhooshFadesOnUnscaledTimeAndStopsBelowTheThreshold)
{
    GameSettings::set_EffectsVolume(0.5f);
    SoundBoard* board = NewBoard();
    Game::HeldSound* whoosh = board->heldSound;
    EXPECT_FLOAT_EQ(whoosh->get_Volume(), 0.5f);
    board->StartJumpWhoosh();
    EXPECT_EQ(OneShots(whoosh->source), 1u);
    // The one-shot's own volume of 0.1 stays fixed; the setting and the fade act on the source's
    // volume, which is checked separately below.
    EXPECT_FLOAT_EQ(LastVolume(whoosh->source), 0.1f);
    // The pitch is random around 1, so only its range can be checked.
    EXPECT_GE(Native(whoosh->source).GetPitch(), 0.9f);
    EXPECT_LE(Native(whoosh->source).GetPitch(), 1.1f);
    m_Frames->Frame(kFrame);
    EXPECT_FLOAT_EQ(whoosh->source->get_volume(), 0.5f) << "held: volume × 1";

    board->ReleaseJumpWhoosh();
    // With scaled time stopped, a fade stepped on scaled time would not move at all.
    RadirEngine::Time::set_timeScale(0.0f);
    float fade = 1.0f;
    int frames = 0;
    // The frame limit ends the loop if the sound never stops; the checks after it then fail.
    while (whoosh->source->get_isPlaying() && frames < 200)
    {
        m_Frames->Frame(kFrame);
        const float factor = RadirEngine::Time::get_unscaledDeltaTime() * 8.0f;
        // The test steps the same fade alongside. At 1/60 s the factor is 0.133, so the fade runs
        // 1, 0.867, 0.751 and so on, and first drops below 0.05 at about the 21st frame.
        fade += (0.0f - fade) * factor;
        ++frames;
        EXPECT_NEAR(whoosh->fade, fade, 1e-5f) << "frame " << frames;
        EXPECT_FLOAT_EQ(whoosh->source->get_volume(), 0.5f * whoosh->fade);
        if (whoosh->fade >= 0.05f)
        {
            EXPECT_TRUE(whoosh->source->get_isPlaying()) << "frame " << frames;
        }
    }
    // The time scale is global, and the frames run further down need normal time again.
    RadirEngine::Time::set_timeScale(1.0f);
    EXPECT_LT(whoosh->fade, 0.05f);
    EXPECT_FALSE(whoosh->source->get_isPlaying());
    EXPECT_GT(frames, 10) << "stopped by the fade, not at once";

    // Restarted while fading: the fading sound stops and a new one plays at full fade.
    board->StartJumpWhoosh();
    board->ReleaseJumpWhoosh();
    // After five frames the fade is near 0.49, far above the 0.05 threshold, so the restart meets
    // a sound that is still playing.
    Advance(5 * kFrame);
    ASSERT_TRUE(whoosh->source->get_isPlaying());
    board->StartJumpWhoosh();
    EXPECT_EQ(OneShots(whoosh->source), 1u) << "the fading one-shot was stopped";
    EXPECT_EQ(whoosh->fade, 1.0f);
}

// The boost loop fades in to its level and follows a volume change at the next frame.
TEST_F(Board, BoostLoopFadesInAndFollowsTheEffectsVolume)
{
    SoundBoard* board = NewBoard();
    Game::LoopingSound* loop = board->loopingSound;
    EXPECT_FLOAT_EQ(loop->targetLevel, 0.8f);
    EXPECT_EQ(loop->source->get_volume(), 0.0f) << "silent from start";
    board->StartBoostLoop();
    EXPECT_TRUE(loop->source->get_isPlaying());
    m_Frames->Frame(kFrame);
    // In each step the fade covers dt × 12 of the distance to its level: at 1/60 s that is 0.2 of
    // 0.8, or 0.16. The limit of 1 keeps a frame longer than 1/12 s from overshooting the level.
    const float first = 0.8f * std::min(1.0f, RadirEngine::Time::get_unscaledDeltaTime() * 12.0f);
    EXPECT_NEAR(loop->fade, first, 1e-5f);
    Advance(1.0);
    EXPECT_NEAR(loop->fade, 0.8f, 1e-3f);

    GameSettings::set_EffectsVolume(0.25f);
    // These two sources take the new volume from the change event itself, while the loop
    // multiplies it with its fade and so needs its next step.
    for (AudioSource* source : {board->effectsSource, board->steppedSound->source})
        EXPECT_FLOAT_EQ(source->get_volume(), 0.25f) << "at once";
    m_Frames->Frame(kFrame);
    EXPECT_FLOAT_EQ(loop->source->get_volume(), 0.25f * loop->fade);

    board->StopBoostLoop();
    Advance(1.0);
    EXPECT_FALSE(loop->source->get_isPlaying()) << "released: faded out and stopped";
    // Only the board component goes and the three sound components live on, so a null event also
    // shows that they hold no subscription of their own.
    RadirEngine::Object::DestroyImmediateNoAssets(board);
    EXPECT_EQ(GameSettings::EffectsVolumeChanged, nullptr) << "destroyed: unsubscribed";
}

// The session's states: 5 pauses the three sounds (their steps stop), 1 resumes them and a loop
// released before the pause stays silent; 4 and 6 end the whoosh and the music.
TEST_F(Board, SessionStatesPauseResumeAndEndTheEffects)
{
    SoundBoard* board = NewBoard();
    RadirEngine::GameObject* holder = NewGameObject("Session");
    // The manager stays inactive and does not run a session; the test needs only its state event,
    // which it raises itself.
    holder->SetActive(false);
    auto* session = holder->AddComponent<Game::GameSessionManager>();
    auto* audio = NewComponent<Game::SessionAudio>("SessionAudio");
    audio->session = session;
    Game::MusicPlayer* music = Game::MusicPlayer::get_Instance();
    Track(music->get_gameObject());
    music->Play(NewToneClip("Music"), true, false, 1.0f);
    // The session audio subscribes when it starts, so this frame has to pass before a state is
    // raised.
    m_Frames->Frame(kFrame);
    ASSERT_NE(session->StateChanged, nullptr) << "subscribed at start";

    board->StartJumpWhoosh();
    board->StartBoostLoop();
    board->PlayJump();
    m_Frames->Frame(kFrame);
    session->StateChanged->Invoke(Game::GameSessionManager::kPaused);
    EXPECT_FALSE(board->heldSound->get_enabled());
    EXPECT_FALSE(board->loopingSound->get_enabled());
    EXPECT_TRUE(IsPaused(board->loopingSound->source));
    // Each of these sources has played one one-shot so far, so index 0 is the whoosh here and the
    // jump cue on the next line.
    EXPECT_TRUE(Native(board->heldSound->source).GetOneShot(0)->paused);
    EXPECT_TRUE(Native(board->effectsSource).GetOneShot(0)->paused);
    const float held = board->heldSound->fade;
    m_Frames->Frame(kFrame);
    EXPECT_EQ(board->heldSound->fade, held) << "no step while paused";

    session->StateChanged->Invoke(Game::GameSessionManager::kPlaying);
    EXPECT_TRUE(board->heldSound->get_enabled());
    EXPECT_TRUE(board->loopingSound->get_enabled());
    EXPECT_FALSE(IsPaused(board->loopingSound->source));

    // Released before the pause: the resume leaves it silent.
    board->StopBoostLoop();
    // No frame has run since the stop, so the loop is still fading out when the pause takes hold.
    // Resuming must not let the rest of that fade be heard.
    session->StateChanged->Invoke(Game::GameSessionManager::kPaused);
    session->StateChanged->Invoke(Game::GameSessionManager::kPlaying);
    EXPECT_TRUE(IsPaused(board->loopingSound->source));

    const size_t before = OneShots(board->effectsSource);
    session->StateChanged->Invoke(Game::GameSessionManager::kCompleted);
    // Completing the level plays its own cue, at 0.3, in the same step that ends the whoosh and
    // the music.
    EXPECT_EQ(OneShots(board->effectsSource), before + 1);
    EXPECT_FLOAT_EQ(LastVolume(board->effectsSource), 0.3f);
    EXPECT_FALSE(board->heldSound->active);
    EXPECT_EQ(music->get_CurrentClip(), nullptr);

    // Whoosh and music are started afresh, because completing has already ended both and leaving
    // would have nothing to stop.
    board->StartJumpWhoosh();
    music->Play(NewToneClip("Music"), true, false, 1.0f);
    session->StateChanged->Invoke(Game::GameSessionManager::kLeaving);
    EXPECT_FALSE(board->heldSound->active);
    // No frame has run since the music was asked for, so the clip to look at is the pending one,
    // not the current one.
    EXPECT_EQ(music->get_PendingClip(), nullptr);
    EXPECT_EQ(OneShots(board->effectsSource), before + 1) << "leaving plays nothing";
}
} // namespace SoundBoardCases

namespace CharacterSoundCases
{
using Game::CharacterSounds;
using RadirEngine::Vector2;

// The character's parts on an inactive object (their own steps do not run), so each test raises
// their events as they would; the counters are live so that the wiring finds them.
class Wiring : public SoundBoardCases::Board
{
protected:
    void SetUp() override
    {
        Board::SetUp();
        // Cleared before the new counters are made, so that the wiring cannot subscribe to a
        // counter from an earlier test.
        Game::CollectibleCounter::instance = nullptr;
        Game::BonusCollectibleCounter::instance = nullptr;
        Game::BoostPickupCounter::instance = nullptr;
        board = NewBoard();
        RadirEngine::GameObject* parts = NewGameObject("Runner");
        parts->SetActive(false);
        sounds = NewComponent<CharacterSounds>("Sounds");
        sounds->jump = parts->AddComponent<Game::JumpController>();
        sounds->stepRelay = parts->AddComponent<Game::AnimationEventRelay>();
        sounds->contacts = parts->AddComponent<Game::ContactTracker>();
        sounds->colourMode = parts->AddComponent<Game::RunnerColourMode>();
        sounds->runner = parts->AddComponent<Game::RunnerController>();
        sounds->speedBoost = parts->AddComponent<Game::SpeedBoost>();
        collectibles = NewComponent<Game::CollectibleCounter>("Collectibles");
        bonus = NewComponent<Game::BonusCollectibleCounter>("Bonus");
        boostPickups = NewComponent<Game::BoostPickupCounter>("BoostPickups");
        // Starts the sounds component, which subscribes to the parts and counters. All references
        // must be set by now, and the tests invoke the event delegates directly, which needs them
        // to have a subscriber.
        m_Frames->Frame(kFrame);
    }
    void TearDown() override
    {
        Game::CollectibleCounter::instance = nullptr;
        Game::BonusCollectibleCounter::instance = nullptr;
        Game::BoostPickupCounter::instance = nullptr;
        Board::TearDown();
    }
    // Sets the contact tracker's fields by hand: a count of 1 or 0 decides between ground and air,
    // and the normal is later used to tell a floor from a wall.
    void SetGround(bool touching, Vector2 normal = Vector2 {0.0f, 1.0f})
    {
        sounds->contacts->count = touching ? 1 : 0;
        sounds->contacts->hasCastNormal = true;
        sounds->contacts->castNormal = normal;
    }
    // Returns -1 when nothing was queued, so that silence can be told from a cue played at volume
    // 0, as a glancing wall hit is. It also checks that one event never queues more than one
    // one-shot on the effects source.
    float Cue(const std::function<void()>& raise)
    {
        const size_t before = OneShots(board->effectsSource);
        raise();
        const size_t after = OneShots(board->effectsSource);
        EXPECT_LE(after, before + 1);
        return after == before ? -1.0f : LastVolume(board->effectsSource);
    }

    Game::SoundBoard* board = nullptr;
    CharacterSounds* sounds = nullptr;
    Game::CollectibleCounter* collectibles = nullptr;
    Game::BonusCollectibleCounter* bonus = nullptr;
    Game::BoostPickupCounter* boostPickups = nullptr;
};

// Each event's cue by the cue's one-shot volume (−1: no one-shot); the picker cues are spaced out.
TEST_F(Wiring, EventsPlayTheirCues)
{
    const auto died = [&] { sounds->runner->Died->Invoke(nullptr, nullptr); };
    const struct
    {
        const char* event;
        bool grounded;
        std::function<void()> raise;
        float volume;
    } rows[] = {
        {"jump 0 on the ground", true, [&] { sounds->jump->Jumped->Invoke(0); }, 0.4f},
        {"jump 0 with no contact: ungrounded", false, [&] { sounds->jump->Jumped->Invoke(0); }, 0.4f},
        {"air jump", false, [&] { sounds->jump->Jumped->Invoke(1); }, 0.2f},
        {"step on the ground", true, [&] { sounds->stepRelay->Fired->Invoke(); }, 0.0f},
        {"step in the air", false, [&] { sounds->stepRelay->Fired->Invoke(); }, -1.0f},
        {"switch to 2", true, [&] { sounds->colourMode->ModeChanged->Invoke(2, false); }, 0.15f},
        {"switch to 1", true, [&] { sounds->colourMode->ModeChanged->Invoke(1, false); }, 0.15f},
        {"forced switch", true, [&] { sounds->colourMode->ModeChanged->Invoke(2, true); }, -1.0f},
        {"collectible", true, [&] { collectibles->Changed->Invoke(); }, 0.4f},
        {"bonus collectible", true, [&] { bonus->Changed->Invoke(); }, 0.1f},
        {"died", true, died, 0.4f},
        {"boost pickup 2", true, [&] { boostPickups->Collected->Invoke(2); }, 0.4f},
        {"boost pickup 1", true, [&] { boostPickups->Collected->Invoke(1); }, 0.8f},
        {"boost pickup 3", true, [&] { boostPickups->Collected->Invoke(3); }, -1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.event);
        Advance(0.1);
        SetGround(row.grounded);
        const float volume = Cue(row.raise);
        // A row volume of 0 is a marker for the random variation 1 cue, not an expected volume.
        if (row.volume == 0.0f)
        {
            EXPECT_GE(volume, 0.1f) << "variation 1: random in [0.1, 0.3]";
        }
        else
        {
            EXPECT_FLOAT_EQ(volume, row.volume);
        }
    }
    // The jump cue used for a jump with no contact is the ungrounded clip.
    board->jumpClip = nullptr;
    // Both jump clips play at 0.4, so the table cannot tell them apart. With the jump clip
    // removed, only the ungrounded cue can still sound.
    SetGround(false);
    EXPECT_FLOAT_EQ(Cue([&] { sounds->jump->Jumped->Invoke(0); }), 0.4f);
    SetGround(true);
    EXPECT_FLOAT_EQ(Cue([&] { sounds->jump->Jumped->Invoke(0); }), -1.0f) << "grounded: the (now empty) jump clip";
    // Holds although the last jump played no cue, so the whoosh does not depend on the jump clip.
    EXPECT_TRUE(board->heldSound->active) << "every jump starts the whoosh";
    sounds->jump->Released->Invoke();
    EXPECT_FALSE(board->heldSound->active);
    // The rising steps play on a source of their own, which Cue does not watch, so they are
    // counted here.
    const size_t steps = Native(board->steppedSound->source).GetOneShotCount();
    sounds->runner->Boosted->Invoke();
    EXPECT_EQ(Native(board->steppedSound->source).GetOneShotCount(), steps + 1) << "boosted: the rising step";
}

// A real respawn forces the mode through the colour component: no switch sound.
TEST_F(Wiring, AForcedModeOnRespawnPlaysNoSwitchSound)
{
    // Set on the field, without an event, so that SetMode(2) is a real change and its silence
    // comes from the change being forced.
    sounds->colourMode->mode = 1;
    const size_t before = OneShots(board->effectsSource);
    sounds->colourMode->SetMode(2);
    EXPECT_EQ(OneShots(board->effectsSource), before);
    sounds->colourMode->Toggle();
    EXPECT_EQ(OneShots(board->effectsSource), before + 1) << "a tap switch does play";
}

// Landing strength: silent up to a normal speed of 2 on a floor, full from about 3.67; a wall
// hit plays even at 0 and is full from about 1.67; strength is squared.
TEST_F(Wiring, ContactsPlayLandingsAndWallHitsByTheNormalSpeed)
{
    const struct
    {
        Vector2 normal;
        Vector2 velocity;
        // Strength grows by 0.6 per unit of normal speed, counted from 2 on a floor and from 0 on
        // a wall. A floor hit at 3 gives 0.6, squared 0.36, times the landing volume 0.7; a wall
        // hit at 1 gives the same 0.36, times 0.5. Speed along the surface does not count: in the
        // first row only the 2 into the floor matters, and in the fourth nothing is left. The last
        // row shows that a ceiling counts as a wall.
        float volume;
    } rows[] = {
        {{0.0f, 1.0f}, {5.0f, -2.0f}, -1.0f},
        {{0.0f, 1.0f}, {0.0f, -3.0f}, 0.36f * 0.7f},
        {{0.0f, 1.0f}, {0.0f, -10.0f}, 0.7f},
        {{1.0f, 0.0f}, {0.0f, -10.0f}, 0.0f},
        {{1.0f, 0.0f}, {-1.0f, 0.0f}, 0.36f * 0.5f},
        {{0.0f, -1.0f}, {0.0f, 4.0f}, 0.5f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.normal.x << "," << row.normal.y << " v " << row.velocity.y);
        // Consecutive landings share one picker, so its 0.05 s interval has to pass, or a row
        // would be silent for the wrong reason.
        Advance(0.1);
        SetGround(true, row.normal);
        EXPECT_NEAR(Cue([&] { sounds->contacts->ContactAdded->Invoke(nullptr, 1, row.velocity); }), row.volume, 1e-5f);
    }
}

// A boost started in the air starts the loop only at the next landing; leaving the ground stops it.
TEST_F(Wiring, ABoostInTheAirStartsItsLoopAtTheNextLanding)
{
    SetGround(false);
    sounds->speedBoost->BoostStarted->Invoke();
    EXPECT_FALSE(board->loopingSound->active);
    SetGround(true);
    // A normal speed of 1 is too low for a landing sound, yet the contact still starts the waiting
    // loop.
    sounds->contacts->ContactAdded->Invoke(nullptr, 1, Vector2 {0.0f, -1.0f});
    EXPECT_TRUE(board->loopingSound->active);
    sounds->contacts->ContactsLost->Invoke();
    EXPECT_FALSE(board->loopingSound->active);
    // The contact count is still 1, because the loss was raised by hand and the tracker's fields
    // were left alone. The boost therefore counts as started on the ground and needs no landing.
    sounds->speedBoost->BoostStarted->Invoke();
    EXPECT_TRUE(board->loopingSound->active) << "started on the ground";
    sounds->speedBoost->BoostEnded->Invoke();
    EXPECT_FALSE(board->loopingSound->active);
    // The ended boost must also clear the wait for a landing, or this contact would start the loop
    // again.
    sounds->contacts->ContactAdded->Invoke(nullptr, 1, Vector2 {0.0f, -1.0f});
    EXPECT_FALSE(board->loopingSound->active) << "ended: landings no longer start it";
}
} // namespace CharacterSoundCases

namespace SoundMixCases
{
using Game::GameSettings;
using Game::SoundBoard;
// The level's effects and music through the real mixer at 48 kHz: the music's tone (375 Hz) at
// the music volume, and the jump cue's tone (played an octave up: 750 Hz) from the first block
// mixed after the jump.
class Mixed : public SoundBoardCases::Board
{
protected:
    // At 48 kHz a cycle of 375 Hz takes 128 frames and one of 750 Hz takes 64, so a block holds 10
    // and 20 cycles. With whole cycles, neither tone leaks into the other's measurement.
    static constexpr uint32_t kBlock = 1280; // whole cycles of both tones
    // The amplitude of `frequency` in the left channel of one block (a single-bin transform).
    static double Amplitude(const std::vector<float>& stereo, double frequency)
    {
        const size_t frames = stereo.size() / 2;
        double re = 0.0;
        double im = 0.0;
        // Sums the samples against a cosine and a sine, so the result does not depend on where in
        // its cycle the tone starts. A tone of amplitude A sums to A × frames / 2, which the
        // scaling by 2 / frames turns back into A.
        for (size_t i = 0; i < frames; ++i)
        {
            const double phase = 2.0 * 3.14159265358979323846 * frequency * double(i) / double(kRate);
            // Left and right samples alternate, so index 2 * i is the left one.
            re += stereo[2 * i] * std::cos(phase);
            im -= stereo[2 * i] * std::sin(phase);
        }
        return 2.0 * std::sqrt(re * re + im * im) / double(frames);
    }
};

TEST_F(Mixed, TheJumpCueIsHeardFromTheJumpsBlockOverTheMusicAtItsVolume)
{
    GameSettings::set_MusicVolume(0.4f);
    SoundBoard* board = NewBoard();
    // The effects an octave up, so the cue's tone stands apart from the music's.
    board->effectsSource->set_pitch(2.0f);
    Game::MusicPlayer* music = Game::MusicPlayer::get_Instance();
    Track(music->get_gameObject());
    music->Play(NewToneClip("Music"), true, false, 1.0f);
    Advance(1.0);
    // The expected amplitude is the volume setting times the tone's, which holds only once the
    // music has faded in fully.
    ASSERT_FLOAT_EQ(music->fade, 1.0f);
    // Mixed and dropped, so that the measured block is not the first one after the frames above.
    Mix(kBlock);

    const std::vector<float> before = Mix(kBlock);
    EXPECT_NEAR(Amplitude(before, 375.0), 0.4 * kToneAmplitude, 0.01) << "the music at the music volume";
    EXPECT_LT(Amplitude(before, 750.0), 0.005) << "no cue yet";

    // No frame runs between the call and the mix, so the cue has to reach the mixer without
    // waiting for a game step.
    board->PlayJump();
    const std::vector<float> first = Mix(kBlock);
    // The 0.4 here is the jump cue's own one-shot volume; the equal figure for the music is the
    // volume setting made at the top.
    EXPECT_NEAR(Amplitude(first, 750.0), 0.4 * kToneAmplitude, 0.01) << "the cue in the jump's block, at 0.4";
    EXPECT_NEAR(Amplitude(first, 375.0), 0.4 * kToneAmplitude, 0.01) << "the music goes on under it";
}
} // namespace SoundMixCases
