#pragma once

#include "Game/Flow/RandomPicker.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Audio/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Plays its clips picked without repetition as one-shots, each quick repeat a step higher in
// pitch; a pause longer than the repeat window starts again at pitch 1.
struct SteppedPitchSound : RadirEngine::MonoBehaviour
{
    static constexpr float kPickInterval = 0.05f;

    RadirEngine::AudioSource* source;
    float repeatWindow;
    float pitchStep;
    float volume;
    managed::ArrayOf<RadirEngine::AudioClip*>* clips;
    RandomPicker<RadirEngine::AudioClip*>* picker;
    float pitch;
    float lastPlayTime;

    void Construct();
    void Play();
    float get_Volume();
    void set_Volume(float value);

    void Start();
};
RADIR_MANAGED_TYPE(SteppedPitchSound);
} // namespace Game
