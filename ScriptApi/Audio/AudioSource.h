#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Core/Behaviour.h"

#include <cstdint>

namespace RadirEngine
{
// The window of a spectrum read, passed through to the audio kit.
enum class FFTWindow : int32_t
{
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hanning = 3,
    Blackman = 4,
    BlackmanHarris = 5,
};
RADIR_MANAGED_TYPE(FFTWindow);

// Plays clips on a game object; every member forwards to the audio module's internal calls.
struct AudioSource : Behaviour
{
    float get_volume();
    void set_volume(float value);
    void set_pitch(float value);
    void set_time(float value);
    AudioClip* get_clip();
    void set_clip(AudioClip* value);
    void Play(uint64_t delay);
    void Play();
    void Stop();
    void Pause();
    bool get_isPlaying();
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip);
    void set_loop(bool value);
    void set_bypassEffects(bool value);
    void set_bypassListenerEffects(bool value);
    void set_bypassReverbZones(bool value);
    void GetOutputDataHelper(managed::ArrayOf<float>* samples, int32_t channel);
    void GetOutputData(managed::ArrayOf<float>* samples, int32_t channel);
    void GetSpectrumDataHelper(managed::ArrayOf<float>* samples, int32_t channel, FFTWindow window);
    void GetSpectrumData(managed::ArrayOf<float>* samples, int32_t channel, FFTWindow window);
};
RADIR_MANAGED_TYPE(AudioSource);
} // namespace RadirEngine
