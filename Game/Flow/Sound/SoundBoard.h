/*
 * Declares the single place through which game-play code triggers a level's effects. The public
 * cues are thin: the inline ones fix a clip and a volume and pass them to the private PlayClip,
 * the varied ones go through PlayPicked. Cues with a duration come in start and stop pairs that
 * drive the held or the looping sound. Pause, Resume and PlayLevelComplete are called by
 * SessionAudio as the session changes state.
 */
#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Flow/RandomPicker.h"
#include "Game/Flow/Sound/HeldSound.h"
#include "Game/Flow/Sound/LoopingSound.h"
#include "Game/Play/Helpers/SteppedPitchSound.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Audio/AudioSource.h"

namespace Game
{
// The level's sound effects: one cue per game-play event, each a one-shot on `effectsSource` at
// the cue's own volume (relative: the source volume follows `EffectsVolume`), plus the held jump
// whoosh, the boost loop and the rising-pitch step. Picker cues stay silent while their picker
// answers nothing.
struct SoundBoard : LazySingletonBehaviour<SoundBoard>
{
    using ClipArray = managed::ArrayOf<RadirEngine::AudioClip*>;
    using ClipPicker = RandomPicker<RadirEngine::AudioClip*>;

    // Given to the pickers in Start: the first set has the shorter interval, the other three share
    // the longer one.
    static constexpr float kVariation1Interval = 0.02f;
    static constexpr float kPickInterval = 0.05f;

    // Start sends the effects volume to these four, so they must be assigned before it runs.
    RadirEngine::AudioSource* effectsSource;
    HeldSound* heldSound;
    SteppedPitchSound* steppedSound;
    LoopingSound* loopingSound;
    RadirEngine::AudioClip* jumpClip;
    RadirEngine::AudioClip* airJumpClip;
    RadirEngine::AudioClip* ungroundedJumpClip;
    ClipArray* variationSet1;
    ClipArray* landingSet;
    ClipArray* modeSwitchClips;
    ClipArray* variationSet2;
    ClipArray* variationSet4;
    RadirEngine::AudioClip* deathClip;
    RadirEngine::AudioClip* levelCompleteClip;
    RadirEngine::AudioClip* boostTriggerClip;
    RadirEngine::AudioClip* boostPickupClip;
    RadirEngine::AudioClip* wallHitClip;
    // Null until Start. Pickers 1, 2 and 4 serve the variation set of the same number, picker 3
    // the landing set.
    ClipPicker* picker1;
    ClipPicker* picker2;
    ClipPicker* picker3;
    ClipPicker* picker4;

    // The number is a share of the source volume: with the effects volume at 0.5 this cue plays at
    // 0.2.
    void PlayJump() { PlayClip(jumpClip, 0.4f); }
    void PlayAirJump() { PlayClip(airJumpClip, 0.2f); }
    void PlayUngroundedJump() { PlayClip(ungroundedJumpClip, 0.4f); }
    void StartJumpWhoosh();
    void ReleaseJumpWhoosh();
    void PlayVariation1();
    void PlayVariation2();
    void PlayVariation4();
    void PlayLanding(float strength);
    void PlayWallHit(float strength);
    // The order of `modeSwitchClips` matters: the first clip is for this cue, the second for the
    // one below.
    void PlayModeSwitchTo2() { PlayModeSwitch(0); }
    void PlayModeSwitchToOther() { PlayModeSwitch(1); }
    void PlayDeath() { PlayClip(deathClip, 0.4f); }
    void PlayBoostTrigger() { PlayClip(boostTriggerClip, 0.4f); }
    void PlayBoostPickup() { PlayClip(boostPickupClip, 0.8f); }
    void PlayLevelComplete() { PlayClip(levelCompleteClip, 0.3f); }
    void StartBoostLoop();
    void StopBoostLoop();
    void PlayStep();
    void Pause();
    void Resume();

    void Start();
    void OnDestroy();
    void OnEffectsVolumeChanged(float value);

private:
    void PlayClip(RadirEngine::AudioClip* clip, float volume);
    void PlayPicked(ClipPicker* picker, float volume);
    void PlayModeSwitch(int32_t index);
};
RADIR_MANAGED_TYPE(SoundBoard);
} // namespace Game
