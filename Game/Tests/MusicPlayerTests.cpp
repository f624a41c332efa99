/*
 * Steps the music player, the clip chooser, the faded clip player and the level meter frame by
 * frame and compares their state with hand-worked values. The Music cases request tracks, run
 * frames and check the fade, which moves by frame time. The Meter cases also mix audio before each
 * frame, because the meter reads what the mixer has put out. Volume settings and the time scale
 * are global state that the components react to, so the order of setting, creating and stepping
 * matters in each case.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Sound/AudioLevelMeter.h"
#include "Game/Flow/Sound/FadedClipPlayer.h"
#include "Game/Flow/Sound/MusicChooser.h"
#include "Game/Flow/Sound/MusicPlayer.h"
#include "Game/Tests/MusicTestSupport.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>

namespace MusicPlayerCases
{
using Game::GameSettings;
using Game::MusicChooser;
using Game::MusicPlayer;
using RadirEngine::AudioClip;
using RadirEngine::Object;

class Music : public GameTests::MusicTest
{
protected:
    MusicPlayer* NewPlayer() { return NewComponent<MusicPlayer>("Music"); }
    static bool Same(Object* a, Object* b) { return Object::SameEngineObject(a, b); }
    // The source's volume is always the music volume times the fade.
    static void ExpectVolumeFollowsFade(MusicPlayer* player)
    {
        EXPECT_FLOAT_EQ(player->source->get_volume(), player->musicVolume * player->fade);
    }
    // The step of a plain m_Frames->Frame(). It turns rates into changes per frame: 2 per second
    // is about 0.067 a frame, 8 per second about 0.267.
    static constexpr float kFrame = 1.0f / 30.0f;
};

TEST_F(Music, ASwitchFadesOutSwitchesAndFadesInWhileTheSameTrackOnlyChangesItsLevel)
{
    AudioClip* a = NewToneClip("A");
    AudioClip* b = NewToneClip("B");
    MusicPlayer* player = NewPlayer();
    EXPECT_EQ(player->source->get_volume(), 0.0f);
    // With fresh preferences the music volume starts at 0.4; the source is silent all the same
    // because the fade is still 0.
    EXPECT_FLOAT_EQ(player->musicVolume, 0.4f);

    player->Play(a, true, false, 1.0f);
    EXPECT_TRUE(Same(player->get_PendingClip(), a));
    m_Frames->Frame();
    EXPECT_TRUE(Same(player->get_CurrentClip(), a)) << "silent at creation: switched in the first frame";
    EXPECT_EQ(player->get_PendingClip(), nullptr);
    EXPECT_TRUE(player->source->get_isPlaying());
    ExpectVolumeFollowsFade(player);

    // The fade needs 15 frames to reach 1 (15 * 2 / 30). Twenty would give 1.33, so this also
    // checks the clamp.
    for (int i = 0; i < 20; ++i)
        m_Frames->Frame();
    EXPECT_FLOAT_EQ(player->fade, 1.0f) << "2 per second, clamped at the target";
    ExpectVolumeFollowsFade(player);

    // The track that plays: a lower level at once, a higher one faded in to, no fade-out.
    player->Play(a, true, true, 0.5f);
    EXPECT_EQ(player->get_PendingClip(), nullptr);
    m_Frames->Frame();
    // One frame takes the fade from 1 to 0.5. At the fade-out rate it would only have come down to
    // about 0.733.
    EXPECT_FLOAT_EQ(player->fade, 0.5f);
    player->Play(a, true, true, 0.8f);
    m_Frames->Frame();
    // 0.5 + 0.067 = 0.567, still short of the requested 0.8, so the rise is seen partway.
    EXPECT_NEAR(player->fade, 0.5f + 2.0f * kFrame, 1e-4f);

    // Another track: 8 per second down, switched once below 0.01; a later request replaces a
    // waiting one, and asking for the playing track leaves the waiting one in place.
    player->Play(b, true, false, 1.0f);
    m_Frames->Frame();
    // 0.567 - 0.267 = 0.3, well above the switching limit, so A is still the current clip.
    EXPECT_NEAR(player->fade, 0.5f + 2.0f * kFrame - 8.0f * kFrame, 1e-4f);
    EXPECT_TRUE(Same(player->get_CurrentClip(), a));
    player->Play(a, true, false, 1.0f);
    EXPECT_TRUE(Same(player->get_PendingClip(), b)) << "the playing track asked again: B still waits";
    // The first of these frames brings the fade from 0.3 to about 0.033, still above 0.01. The
    // second would take it below zero, so that is where B takes over.
    for (int i = 0; i < 2; ++i)
        m_Frames->Frame();
    EXPECT_TRUE(Same(player->get_CurrentClip(), b));
    EXPECT_TRUE(player->source->get_isPlaying());

    // While the game is stopped a waiting switch holds.
    player->Play(a, true, false, 1.0f);
    m_Frames->Frame();
    RadirEngine::Time::set_timeScale(0.0f);
    const float held = player->fade;
    m_Frames->Frame();
    // Exact equality is meant: with a time scale of 0 a frame adds no fade step at all, not merely
    // a small one.
    EXPECT_EQ(player->fade, held);
    // The time scale is global, so it is put back before the case ends.
    RadirEngine::Time::set_timeScale(1.0f);
}

TEST_F(Music, WithTheMusicOffASwitchSetsTheClipWithoutStartingTheSource)
{
    // Set before the player exists, so that it starts out with the music off.
    GameSettings::set_MusicVolume(0.0f);
    AudioClip* a = NewToneClip("A");
    MusicPlayer* player = NewPlayer();
    player->Play(a, true, false, 1.0f);
    m_Frames->Frame();
    EXPECT_TRUE(Same(player->get_CurrentClip(), a));
    EXPECT_FALSE(player->source->get_isPlaying());
    EXPECT_EQ(player->source->get_volume(), 0.0f);

    // No frame runs between this call and the checks: the player has to react inside the setter,
    // through MusicVolumeChanged.
    GameSettings::set_MusicVolume(0.6f);
    EXPECT_TRUE(player->source->get_isPlaying()) << "turning the music on starts the clip it has";
    EXPECT_FLOAT_EQ(player->musicVolume, 0.6f);
    GameSettings::set_MusicVolume(0.005f);
    EXPECT_FALSE(player->source->get_isPlaying()) << "below 0.01 counts as off";
}

TEST_F(Music, StopClearsTheClipAtOnceAndTheFadeWithTheNextFrame)
{
    MusicPlayer* player = NewPlayer();
    player->Play(NewToneClip("A"), true, true, 1.0f);
    for (int i = 0; i < 5; ++i)
        m_Frames->Frame();
    // Five frames raise the fade to about 0.33 at most. If it were still 0 here, the check after
    // Stop() would prove nothing.
    ASSERT_GT(player->fade, 0.0f);
    player->Stop();
    // Checked before the next frame, since the clips go at once while the fade is cleared only by
    // the frame that follows.
    EXPECT_EQ(player->get_CurrentClip(), nullptr);
    EXPECT_EQ(player->get_PendingClip(), nullptr);
    m_Frames->Frame();
    EXPECT_EQ(player->fade, 0.0f);
    EXPECT_EQ(player->source->get_volume(), 0.0f);
}

TEST_F(Music, DestroyedPlayerNoLongerHearsTheVolumeSetting)
{
    MusicPlayer* player = NewPlayer();
    // The event is null when it has no subscriber. Not null now and null after the destruction
    // shows that the player took its own handler out.
    ASSERT_NE(GameSettings::MusicVolumeChanged, nullptr);
    Object::DestroyImmediateNoAssets(player);
    EXPECT_EQ(GameSettings::MusicVolumeChanged, nullptr);
}

TEST_F(Music, ChooserKeepsAListedTrackAndOtherwisePicksOneOfItsClips)
{
    AudioClip* a = NewToneClip("A");
    AudioClip* b = NewToneClip("B");
    // The chooser is given no player; it finds the singleton. The case therefore plays on that
    // instance instead of one from NewPlayer().
    MusicPlayer* player = MusicPlayer::get_Instance();
    Track(player->get_gameObject());
    player->Play(a, true, false, 1.0f);
    m_Frames->Frame();
    ASSERT_TRUE(Same(player->get_CurrentClip(), a));

    auto makeChooser = [&](bool keepIfListed, std::initializer_list<AudioClip*> list)
    {
        // The chooser picks in Start, which runs with the next frame, so the fields set after
        // creation are in place by then.
        auto* chooser = NewComponent<MusicChooser>("Chooser");
        EXPECT_TRUE(chooser->loop && chooser->randomStart && !chooser->keepIfListed) << "defaults";
        chooser->keepIfListed = keepIfListed;
        chooser->level = 0.7f;
        chooser->clips = managed::ArrayOf<AudioClip*>::New(static_cast<int64_t>(list.size()));
        int i = 0;
        for (AudioClip* clip : list)
            (*chooser->clips)[i++] = clip;
        return chooser;
    };
    // The playing track A is second in the list, so looking at the first entry alone would not be
    // enough to keep it.
    makeChooser(true, {b, a});
    m_Frames->Frame();
    EXPECT_EQ(player->get_PendingClip(), nullptr) << "the listed track continues";
    EXPECT_TRUE(Same(player->get_CurrentClip(), a));

    makeChooser(true, {b});
    m_Frames->Frame();
    // Few frames have run since A started, so the fade is low and the switch may fall into the
    // same frame as the request. B counts as picked whether it waits or already plays.
    EXPECT_TRUE(Same(player->get_PendingClip(), b) || Same(player->get_CurrentClip(), b));
    EXPECT_FLOAT_EQ(player->targetLevel, 0.7f);

    // A pending track counts as the current one.
    player->Play(a, true, false, 1.0f);
    // A can wait only while another track is current, so this also shows that B had taken over.
    ASSERT_TRUE(Same(player->get_PendingClip(), a));
    makeChooser(true, {a});
    m_Frames->Frame();
    // The level tells the outcomes apart: a request from this chooser would have set its own 0.7.
    EXPECT_FLOAT_EQ(player->targetLevel, 1.0f) << "kept: no new request";
}

// An empty clip list used to raise an index error into the scene's start; it picks nothing.
TEST_F(Music, ChooserWithNoClipsPicksNothing)
{
    MusicPlayer* player = MusicPlayer::get_Instance();
    Track(player->get_gameObject());
    auto* chooser = NewComponent<MusicChooser>("Chooser");
    chooser->clips = managed::ArrayOf<AudioClip*>::New(0);
    // Start is called directly, not by a frame, so that anything it raises arrives in
    // CatchManaged. The text "(nothing raised)" stands for a run without an exception.
    const auto raised = ScriptApiTests::CatchManaged([&] { chooser->Start(); });
    EXPECT_EQ(raised.className, "(nothing raised)") << raised.message;
    EXPECT_EQ(player->get_PendingClip(), nullptr);
    EXPECT_EQ(player->get_CurrentClip(), nullptr);
}

TEST_F(Music, FadedClipFadesInToTheEffectsLevelAndStopsAfterFadingOut)
{
    GameSettings::set_EffectsVolume(0.5f);
    RadirEngine::GameObject* holder = NewGameObject("Jingle");
    auto* source = holder->AddComponent<RadirEngine::AudioSource>();
    // Full volume beforehand, so the silence checked below must come from the player's awake.
    source->set_volume(1.0f);
    // Inactive while the fields are filled in; activating the object then lets awake and start see
    // all of them.
    holder->SetActive(false);
    auto* player = holder->AddComponent<Game::FadedClipPlayer>();
    player->source = source;
    player->clip = NewToneClip("Jingle");
    player->level = 0.8f;
    player->playOnStart = true;
    holder->SetActive(true);
    EXPECT_EQ(source->get_volume(), 0.0f) << "silent from awake";

    m_Frames->Frame();
    EXPECT_TRUE(source->get_isPlaying());
    for (int i = 0; i < 60; ++i)
        m_Frames->Frame();
    // Effects volume times level: 0.5 * 0.8 = 0.4. Exact equality holds because the last step sets
    // the target itself instead of creeping towards it.
    EXPECT_EQ(source->get_volume(), 0.4f) << "set exactly once within 0.01";

    player->FadeOut();
    for (int i = 0; i < 60; ++i)
        m_Frames->Frame();
    EXPECT_EQ(source->get_volume(), 0.0f);
    EXPECT_FALSE(source->get_isPlaying());
}

class Meter : public GameTests::MusicTest
{
protected:
    // A tone playing in a loop on an object that also carries the meter.
    Game::AudioLevelMeter* NewMeterOverTone()
    {
        RadirEngine::GameObject* holder = NewGameObject("Meter");
        m_Source = holder->AddComponent<RadirEngine::AudioSource>();
        m_Source->set_clip(NewToneClip("Tone"));
        m_Source->set_loop(true);
        return holder->AddComponent<Game::AudioLevelMeter>();
    }
    // One frame of 1/60 s with its share of mixed audio before it.
    void Frame()
    {
        // 48000 / 60 = 800 mixed frames. They come before the update so that the meter reads this
        // frame's audio.
        Mix(kRate / 60);
        m_Frames->Frame(1.0 / 60.0);
    }

    RadirEngine::AudioSource* m_Source = nullptr;
};

TEST_F(Meter, ReadsTheMixersRealOutputAndSmoothsItRisingFastFallingSlowly)
{
    Game::AudioLevelMeter* meter = NewMeterOverTone();
    Frame();
    EXPECT_EQ(meter->rms, 0.0f) << "nothing plays";
    EXPECT_EQ(meter->get_Level(), 0.0f);

    m_Source->Play();
    // Three frames mix 2400 samples, enough for the samples behind the rms to hold nothing but
    // tone.
    for (int i = 0; i < 3; ++i)
        Frame();
    // The tone's rms: amplitude 0.5 over the square root of 2.
    EXPECT_NEAR(meter->rms, kToneAmplitude / std::sqrt(2.0f), 0.01f);
    float previous = meter->get_Level();
    Frame();
    EXPECT_GT(meter->get_Level(), previous);
    // Rising closes 10 / 60 of the gap per frame: from 0.20 towards 0.35 the level would gain
    // 0.025.
    EXPECT_NEAR(meter->get_Level(), previous + (meter->rms - previous) * 10.0f / 60.0f, 1e-4f)
        << "about 16% of the gap per frame at 60 a second";
    managed::ArrayOf<float>* samples = meter->GetOutputSamples();
    float peak = 0.0f;
    for (uint32_t i = 0; i < samples->GetLength(); ++i)
        peak = std::max(peak, std::fabs((*samples)[i]));
    // A cycle of 375 Hz at 48 kHz is 128 samples long and its crest falls on a whole sample, so
    // the peak found is the true amplitude.
    EXPECT_NEAR(peak, kToneAmplitude, 0.01f);

    m_Source->Stop();
    // Two frames mix 1600 samples of silence, which pushes the tone out before the fall is
    // measured.
    for (int i = 0; i < 2; ++i)
        Frame();
    previous = meter->get_Level();
    Frame();
    EXPECT_EQ(meter->rms, 0.0f);
    // Falling uses 4 per second, so one frame keeps 56 / 60 of the level: 0.30 becomes 0.28.
    EXPECT_NEAR(meter->get_Level(), previous * (1.0f - 4.0f / 60.0f), 1e-5f) << "about 7% per frame";
}

TEST_F(Meter, ReadsAtMostOncePerFrameAndPitchFollowsTheTimeScale)
{
    Game::AudioLevelMeter* meter = NewMeterOverTone();
    m_Source->Play();
    for (int i = 0; i < 3; ++i)
        Frame();
    managed::ArrayOf<float>* samples = meter->GetOutputSamples();
    const float first = (*samples)[1023];
    // Moves the mixer on without a new frame. 100 samples are no whole number of 128-sample
    // cycles, so a fresh read would show a shifted wave.
    Mix(100);
    EXPECT_EQ((*meter->GetOutputSamples())[1023], first) << "the same frame's samples";
    EXPECT_EQ(meter->GetSpectrum()->GetLength(), 1024u);

    RadirEngine::Time::set_timeScale(0.5f);
    Frame();
    // Read from the native source, which gets the scaled pitch only when a frame has run after the
    // time scale changed.
    EXPECT_EQ(Native(m_Source).GetPitch(), 0.5f);
    RadirEngine::Time::set_timeScale(1.0f);
}
} // namespace MusicPlayerCases
