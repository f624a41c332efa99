/*
 * Runs the music as a small state machine stepped by Update. Play only records the wanted clip and
 * level; Update then fades the old track down, lets SwitchToPending swap the clip near silence,
 * and fades up again. The source volume is always the product of the music setting and `fade`, so
 * the setting can change in mid-fade without disturbing it. Awake creates the source and
 * subscribes to the setting, and OnDestroy unsubscribes.
 */
#include "Game/Flow/Sound/MusicPlayer.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Random.h"

#include <algorithm>

namespace Game
{
namespace
{
// Subscribing and unsubscribing both build their handler here, so they name the same player and
// method. The string has to match the method registered at the end of the file.
GameSettings::FloatChanged* VolumeHandler(MusicPlayer* player)
{
    return HandlerOf<GameSettings::FloatChanged>(player, "OnMusicVolumeChanged", 1);
}
} // namespace

void MusicPlayer::Awake()
{
    SingletonBehaviour::Awake();
    loop = true;
    randomStart = true;
    source = get_gameObject()->AddComponent<RadirEngine::AudioSource>();
    if (source != nullptr)
    {
        source->set_bypassEffects(true);
        source->set_bypassListenerEffects(true);
        source->set_bypassReverbZones(true);
        source->set_loop(true);
        source->set_volume(0.0f);
    }
    // The event only reports later changes, so the starting value is read here.
    musicVolume = GameSettings::get_MusicVolume();
    GameSettings::add_MusicVolumeChanged(VolumeHandler(this));
}

void MusicPlayer::OnDestroy()
{
    GameSettings::remove_MusicVolumeChanged(VolumeHandler(this));
    SingletonBehaviour::OnDestroy();
}

RadirEngine::AudioClip* MusicPlayer::get_CurrentClip()
{
    return source != nullptr ? source->get_clip() : nullptr;
}

// Asking for the track that already plays only changes its level and looping: no fade-out.
void MusicPlayer::Play(RadirEngine::AudioClip* clip, bool loopTrack, bool startAtRandom, float level)
{
    // With both clips gone, Update takes its last branch and `fade` jumps to the new level, so
    // Stop mutes on the next frame without a fade-out.
    if (clip == nullptr)
    {
        if (source != nullptr)
            source->set_clip(nullptr);
        pendingClip = nullptr;
    }
    if (!RadirEngine::Object::SameEngineObject(get_CurrentClip(), clip))
    {
        pendingClip = clip;
        randomStart = startAtRandom;
    }
    targetLevel = level;
    loop = loopTrack;
}

void MusicPlayer::Update()
{
    if (source == nullptr)
        return;
    const float dt = RadirEngine::Time::get_deltaTime();
    if (pendingClip != nullptr)
    {
        // Frames of 0.02 s take off 0.16 each: from 0.8 the switch comes on the fifth frame. The
        // fade-in at rate 2 then needs 0.4 s to get back to 0.8.
        fade = std::max(0.0f, std::min(1.0f, fade - kFadeOutRate * dt));
        if (fade < kSilence)
            SwitchToPending();
    }
    else if (get_CurrentClip() != nullptr)
    {
        // A lower target takes effect at once; a higher one is faded in to.
        fade
            = fade < targetLevel ? std::clamp(fade + kFadeInRate * dt, 0.0f, std::max(targetLevel, 0.0f)) : targetLevel;
    }
    else
    {
        fade = targetLevel;
    }
    source->set_volume(musicVolume * fade);
}

void MusicPlayer::SwitchToPending()
{
    source->set_clip(pendingClip);
    // The clip must be set before the position, which belongs to it. A random start stays in the
    // first half: a track of 120 s begins somewhere between 0 and 60 s.
    source->set_time(randomStart ? RadirEngine::Random::Range(0.0f, pendingClip->get_length() * 0.5f) : 0.0f);
    // With the music off the clip is still switched, so that turning it on plays the new track.
    if (musicVolume > kSilence)
    {
        source->Play();
        source->set_loop(loop);
    }
    pendingClip = nullptr;
}

void MusicPlayer::OnMusicVolumeChanged(float volume)
{
    if (source != nullptr)
    {
        // Music turned off is stopped rather than played at zero volume. Turning it up again
        // starts whatever clip the source holds, including one switched in while it was off.
        if (volume < kSilence)
            source->Stop();
        else if (source->get_clip() != nullptr && !source->get_isPlaying())
            source->Play();
    }
    musicVolume = volume;
}

RADIR_MANAGED_CLASS(MusicPlayer, SingletonBehaviour<MusicPlayer>, kGameNamespace, "MusicPlayer")
{
    RADIR_FIELD(pendingClip).Private();
    RADIR_FIELD(source).Private();
    RADIR_FIELD(targetLevel).Private();
    RADIR_FIELD(fade).Private();
    RADIR_FIELD(musicVolume).Private();
    RADIR_FIELD(loop).Private();
    RADIR_FIELD(randomStart).Private();
    RADIR_METHOD(Play);
    RADIR_METHOD(Stop);
    RADIR_METHOD(get_CurrentClip);
    RADIR_METHOD(get_PendingClip);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnMusicVolumeChanged).Private();
}
} // namespace Game
