/*
 * Plays the level's effects by routing each cue to one of four outputs: one-shots go through
 * PlayClip to the effects source, while the whoosh, the boost loop and the step have sound objects
 * of their own. Varied cues first ask a picker, built in Start, for a clip. One settings handler
 * passes the effects volume to all four outputs.
 */
#include "Game/Flow/Sound/SoundBoard.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Random.h"

#include <algorithm>

namespace Game
{
namespace
{
// Used for both adding and removing, so the two calls name the same board and method.
GameSettings::FloatChanged* VolumeHandler(SoundBoard* board)
{
    return HandlerOf<GameSettings::FloatChanged>(board, "OnEffectsVolumeChanged", 1);
}
} // namespace

void SoundBoard::Start()
{
    picker1 = ClipPicker::New(variationSet1, kVariation1Interval);
    picker2 = ClipPicker::New(variationSet2, kPickInterval);
    picker3 = ClipPicker::New(landingSet, kPickInterval);
    picker4 = ClipPicker::New(variationSet4, kPickInterval);
    // The handler is called once by hand, as the event only reports later changes and the outputs
    // would otherwise miss the current volume.
    OnEffectsVolumeChanged(GameSettings::get_EffectsVolume());
    GameSettings::add_EffectsVolumeChanged(VolumeHandler(this));
}

void SoundBoard::OnDestroy()
{
    GameSettings::remove_EffectsVolumeChanged(VolumeHandler(this));
    LazySingletonBehaviour::OnDestroy();
}

void SoundBoard::OnEffectsVolumeChanged(float value)
{
    // The effects source takes the value as its own volume. The held and the looping sound only
    // store it and multiply it by their fade on each frame.
    SceneSetup::Present(effectsSource)->set_volume(value);
    SceneSetup::Present(loopingSound)->set_Volume(value);
    SceneSetup::Present(heldSound)->set_Volume(value);
    SceneSetup::Present(steppedSound)->set_Volume(value);
}

// The engine ignores a one-shot of no clip, so a cue whose clip the scene left empty is silent.
void SoundBoard::PlayClip(RadirEngine::AudioClip* clip, float volume)
{
    SceneSetup::Present(effectsSource)->PlayOneShot(clip, volume);
}

void SoundBoard::PlayPicked(ClipPicker* picker, float volume)
{
    // The pickers do not exist until Start has run; a cue that comes earlier is silent.
    if (picker != nullptr)
        PlayClip(picker->Pick(), volume);
}

void SoundBoard::PlayVariation1()
{
    // A random volume as well as a random clip, so that close repeats sound less alike.
    PlayPicked(picker1, RadirEngine::Random::Range(0.1f, 0.3f));
}

void SoundBoard::PlayVariation2()
{
    PlayPicked(picker2, 0.1f);
}

void SoundBoard::PlayVariation4()
{
    PlayPicked(picker4, 0.4f);
}

void SoundBoard::PlayLanding(float strength)
{
    // Volume follows the strength in proportion: 0.5 gives 0.35 and 1 gives 0.7.
    PlayPicked(picker3, strength * 0.7f);
}

void SoundBoard::PlayWallHit(float strength)
{
    // A strength of 1.2 gives 0.6; from 2 upwards the volume stays at 1.
    PlayClip(wallHitClip, std::clamp(strength * 0.5f, 0.0f, 1.0f));
}

// Fewer than two clips play nothing rather than raise into the caller's event chain.
void SoundBoard::PlayModeSwitch(int32_t index)
{
    // The index is checked on its own: with a single clip index 0 plays and index 1 does nothing.
    if (modeSwitchClips != nullptr && index < static_cast<int32_t>(modeSwitchClips->GetLength()))
        PlayClip((*modeSwitchClips)[index], 0.15f);
}

void SoundBoard::StartJumpWhoosh()
{
    SceneSetup::Present(heldSound)->Play();
}

void SoundBoard::ReleaseJumpWhoosh()
{
    // Only clears the active flag; the sound's own Update then fades it out and stops its source.
    SceneSetup::Present(heldSound)->Release();
}

void SoundBoard::StartBoostLoop()
{
    SceneSetup::Present(loopingSound)->Play();
}

void SoundBoard::StopBoostLoop()
{
    // Like the whoosh, the loop fades out over the next frames instead of being cut.
    SceneSetup::Present(loopingSound)->Release();
}

void SoundBoard::PlayStep()
{
    SceneSetup::Present(steppedSound)->Play();
}

void SoundBoard::Pause()
{
    SceneSetup::Present(effectsSource)->Pause();
    // The held and the looping sound also disable themselves, as their fades use unscaled time and
    // would otherwise run on through the pause.
    SceneSetup::Present(heldSound)->Pause();
    SceneSetup::Present(loopingSound)->Pause();
}

void SoundBoard::Resume()
{
    SceneSetup::Present(effectsSource)->Play();
    // The held sound restarts its source whatever its state, while the looping sound does so only
    // if it was not released.
    SceneSetup::Present(heldSound)->Resume();
    SceneSetup::Present(loopingSound)->Resume();
}

RADIR_MANAGED_CLASS(SoundBoard, LazySingletonBehaviour<SoundBoard>, kGameNamespace, "SoundBoard")
{
    RADIR_FIELD(effectsSource);
    RADIR_FIELD(heldSound);
    RADIR_FIELD(steppedSound);
    RADIR_FIELD(loopingSound);
    RADIR_FIELD(jumpClip);
    RADIR_FIELD(airJumpClip);
    RADIR_FIELD(ungroundedJumpClip);
    RADIR_FIELD(variationSet1);
    RADIR_FIELD(landingSet);
    RADIR_FIELD(modeSwitchClips);
    RADIR_FIELD(variationSet2);
    RADIR_FIELD(variationSet4);
    RADIR_FIELD(deathClip);
    RADIR_FIELD(levelCompleteClip);
    RADIR_FIELD(boostTriggerClip);
    RADIR_FIELD(boostPickupClip);
    RADIR_FIELD(wallHitClip);
    // Private, because Start builds the pickers from the clip sets above.
    RADIR_FIELD(picker1).Private();
    RADIR_FIELD(picker2).Private();
    RADIR_FIELD(picker3).Private();
    RADIR_FIELD(picker4).Private();
    RADIR_METHOD(PlayJump);
    RADIR_METHOD(PlayAirJump);
    RADIR_METHOD(PlayUngroundedJump);
    RADIR_METHOD(StartJumpWhoosh);
    RADIR_METHOD(ReleaseJumpWhoosh);
    RADIR_METHOD(PlayVariation1);
    RADIR_METHOD(PlayVariation2);
    RADIR_METHOD(PlayVariation4);
    RADIR_METHOD(PlayLanding);
    RADIR_METHOD(PlayWallHit);
    RADIR_METHOD(PlayModeSwitchTo2);
    RADIR_METHOD(PlayModeSwitchToOther);
    RADIR_METHOD(PlayDeath);
    RADIR_METHOD(PlayBoostTrigger);
    RADIR_METHOD(PlayBoostPickup);
    RADIR_METHOD(PlayLevelComplete);
    RADIR_METHOD(StartBoostLoop);
    RADIR_METHOD(StopBoostLoop);
    RADIR_METHOD(PlayStep);
    RADIR_METHOD(Pause);
    RADIR_METHOD(Resume);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    // VolumeHandler refers to this method by its name as a string, so a rename has to change both.
    RADIR_METHOD(OnEffectsVolumeChanged).Private();
}
} // namespace Game
