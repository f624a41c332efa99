/*
 * Gives scripts control of a sound source by forwarding to native functions that are found by
 * signature text. No state is kept here: arguments pass through unchanged, and getters ask the
 * native side on each call. The short overloads of Play and PlayOneShot fill in a default and call
 * the longer one, and the two data readers go through helpers, so each operation has a single
 * internal call.
 */
#include "ScriptApi/Audio/AudioSource.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
float AudioSource::get_volume()
{
    // The string names the native function, while the pointer type tells C++ how to call it. Both
    // have to agree with the function that was registered, because a lookup by text cannot check
    // the C++ types.
    return RADIR_INTERNAL_CALL(float (*)(AudioSource*), "RadirEngine.AudioSource::get_volume()")(this);
}

void AudioSource::set_volume(float value)
{
    // System.Single is the managed name of float. The source itself is an argument of the pointer
    // type but does not appear in the text of an instance method.
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, float), "RadirEngine.AudioSource::set_volume(System.Single)")(this, value);
}

void AudioSource::set_pitch(float value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, float), "RadirEngine.AudioSource::set_pitch(System.Single)")(this, value);
}

void AudioSource::set_time(float value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, float), "RadirEngine.AudioSource::set_time(System.Single)")(this, value);
}

AudioClip* AudioSource::get_clip()
{
    return RADIR_INTERNAL_CALL(AudioClip * (*)(AudioSource*), "RadirEngine.AudioSource::get_clip()")(this);
}

void AudioSource::set_clip(AudioClip* value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, AudioClip*),
        "RadirEngine.AudioSource::set_clip(RadirEngine.AudioClip)")(this, value);
}

void AudioSource::Play(uint64_t delay)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, uint64_t), "RadirEngine.AudioSource::Play(System.UInt64)")(this, delay);
}

void AudioSource::Play()
{
    // No delay is a delay of zero, so both overloads end in the same internal call.
    Play(uint64_t(0));
}

void AudioSource::Stop()
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*), "RadirEngine.AudioSource::Stop()")(this);
}

void AudioSource::Pause()
{
    // This text, unlike those of the other members, lists the source as a parameter, so
    // AudioSource appears in the string as well as in the pointer type.
    RADIR_INTERNAL_CALL(void (*)(AudioSource*),
        "RadirEngine.AudioSource::INTERNAL_CALL_Pause(RadirEngine.AudioSource)")(this);
}

bool AudioSource::get_isPlaying()
{
    return RADIR_INTERNAL_CALL(bool (*)(AudioSource*), "RadirEngine.AudioSource::get_isPlaying()")(this);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, AudioClip*, float),
        "RadirEngine.AudioSource::PlayOneShot(RadirEngine.AudioClip,System.Single)")(this, clip, volumeScale);
}

void AudioSource::PlayOneShot(AudioClip* clip)
{
    PlayOneShot(clip, 1.0f);
}

void AudioSource::set_loop(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, bool), "RadirEngine.AudioSource::set_loop(System.Boolean)")(this, value);
}

void AudioSource::set_bypassEffects(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, bool), "RadirEngine.AudioSource::set_bypassEffects(System.Boolean)")(
        this, value);
}

void AudioSource::set_bypassListenerEffects(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, bool),
        "RadirEngine.AudioSource::set_bypassListenerEffects(System.Boolean)")(this, value);
}

void AudioSource::set_bypassReverbZones(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, bool),
        "RadirEngine.AudioSource::set_bypassReverbZones(System.Boolean)")(this, value);
}

void AudioSource::GetOutputDataHelper(managed::ArrayOf<float>* samples, int32_t channel)
{
    // The call returns nothing, so samples can only come back in the array, which the caller has
    // to supply.
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, managed::ArrayOf<float>*, int32_t),
        "RadirEngine.AudioSource::GetOutputDataHelper(System.Single[],System.Int32)")(this, samples, channel);
}

void AudioSource::GetOutputData(managed::ArrayOf<float>* samples, int32_t channel)
{
    GetOutputDataHelper(samples, channel);
}

void AudioSource::GetSpectrumDataHelper(managed::ArrayOf<float>* samples, int32_t channel, FFTWindow window)
{
    // The text names the enum, not System.Int32, although FFTWindow is an int32_t underneath.
    RADIR_INTERNAL_CALL(void (*)(AudioSource*, managed::ArrayOf<float>*, int32_t, FFTWindow),
        "RadirEngine.AudioSource::GetSpectrumDataHelper(System.Single[],System.Int32,RadirEngine.FFTWindow)")(
        this, samples, channel, window);
}

void AudioSource::GetSpectrumData(managed::ArrayOf<float>* samples, int32_t channel, FFTWindow window)
{
    GetSpectrumDataHelper(samples, channel, window);
}

RADIR_MANAGED_ENUM(FFTWindow, "RadirEngine", "FFTWindow")

RADIR_MANAGED_CLASS(AudioSource, Behaviour, "RadirEngine", "AudioSource")
{
    builder.Sealed();
    RADIR_METHOD(get_volume);
    RADIR_METHOD(set_volume);
    RADIR_METHOD(set_pitch);
    RADIR_METHOD(set_time);
    RADIR_METHOD(get_clip);
    RADIR_METHOD(set_clip);
    // Play is overloaded, so its address alone is ambiguous. The cast picks one overload; both are
    // registered under the same script name and differ by their parameters.
    RADIR_METHOD_AS("Play", static_cast<void (AudioSource::*)(uint64_t)>(&AudioSource::Play));
    RADIR_METHOD_AS("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play));
    RADIR_METHOD(Stop);
    RADIR_METHOD(Pause);
    RADIR_METHOD(get_isPlaying);
    RADIR_METHOD_AS("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*, float)>(&AudioSource::PlayOneShot));
    RADIR_METHOD_AS("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot));
    RADIR_METHOD(set_loop);
    RADIR_METHOD(set_bypassEffects);
    RADIR_METHOD(set_bypassListenerEffects);
    RADIR_METHOD(set_bypassReverbZones);
    // Private to scripts, which reach it through GetOutputData.
    RADIR_METHOD(GetOutputDataHelper).Private();
    RADIR_METHOD(GetOutputData);
    RADIR_METHOD(GetSpectrumDataHelper).Private();
    RADIR_METHOD(GetSpectrumData);
}
} // namespace RadirEngine
