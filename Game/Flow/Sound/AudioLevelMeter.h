#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Audio/AudioSource.h"

namespace Game
{
// The loudness of the audio source on its own object, for visual effects: the output and spectrum
// of channel 0 are fetched at most once per frame, whoever asks, and the smoothed level rises fast
// and falls slowly. The source's pitch follows the time scale, so the audio slows with the game.
struct AudioLevelMeter : LazySingletonBehaviour<AudioLevelMeter>
{
    static constexpr int32_t kSampleCount = 1024;
    // Share of the gap closed per second while the loudness rises, and while it falls.
    static constexpr float kRiseRate = 10.0f;
    static constexpr float kFallRate = 4.0f;

    RadirEngine::AudioSource* source;
    bool spectrumDirty;
    managed::ArrayOf<float>* spectrum;
    bool outputDirty;
    managed::ArrayOf<float>* output;
    bool levelDirty;
    float rms;
    float level;

    float get_Level() const { return level; }
    managed::ArrayOf<float>* GetOutputSamples();
    managed::ArrayOf<float>* GetSpectrum();
    float get_Rms();

    void Awake();
    void Update();
    void LateUpdate();
};
RADIR_MANAGED_TYPE(AudioLevelMeter);
} // namespace Game
