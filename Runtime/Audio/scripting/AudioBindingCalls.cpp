/*
 * Script-facing audio calls that turn managed handles into native objects and pass the work on to
 * AudioSource or AudioClip. Source resolves the self argument, FloatArrayData opens managed float
 * arrays for native code to use in place, and WarnForSource ties a script warning to the source it
 * concerns. The functions keep no state of their own; values live in the native objects.
 * RegisterAudioBindingCalls binds them to their managed names and has to run before a script can
 * reach them.
 */
#include "Runtime/Audio/scripting/AudioBindingCalls.h"

#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"

#include <cmath>

namespace AudioBindingCalls
{
namespace
{
// Returns a reference because the conversion raises for a null or destroyed object instead of
// handing back null, so callers use the result without a check.
AudioSource& Source(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<AudioSource>(self);
}

void WarnForSource(const char* message, ScriptingObjectPtr self)
{
    // This path reads the cached pointer and allows for null, so the warning is still written,
    // with instance id 0, when no native object stands behind self.
    const Object* native = ScriptingObjectGetCachedPtr(self);
    WriteLogEntry(message, 0, __FILE__, __LINE__, kLogModeScriptWarning, native != nullptr ? int(native->GetInstanceID()) : 0);
}

// The float data of a managed float array and its length (0 for null).
float* FloatArrayData(ScriptingArrayPtr array, int& length)
{
    length = int(ScriptingArrayGetLength(array));
    // An empty array has no element 0 to point at, so null stands for no data and callers test the
    // pointer alone.
    return length > 0 ? static_cast<float*>(ScriptingArrayElementPtr(array, 0, sizeof(float))) : nullptr;
}
} // namespace

float AudioClipGetLength(ScriptingObjectPtr self)
{
    return ScriptingObjectToNative<AudioClip>(self)->GetLength();
}

float AudioSourceGetVolume(ScriptingObjectPtr self)
{
    return Source(self).GetVolume();
}

void AudioSourceSetVolume(ScriptingObjectPtr self, float value)
{
    Source(self).SetVolume(value);
}

void AudioSourceSetPitch(ScriptingObjectPtr self, float value)
{
    // Matches positive and negative infinity. Returning before SetPitch leaves the source at its
    // previous pitch.
    if (std::isinf(value))
    {
        WarnForSource("Attempt to set pitch to infinite value from script ignored!", self);
        return;
    }
    if (std::isnan(value))
    {
        WarnForSource("Attempt to set pitch to NaN value from script ignored!", self);
        return;
    }
    Source(self).SetPitch(value);
}

void AudioSourceSetTime(ScriptingObjectPtr self, float seconds)
{
    Source(self).SetTime(seconds);
}

ScriptingObjectPtr AudioSourceGetClip(ScriptingObjectPtr self)
{
    AudioClip* clip = Source(self).GetClip();
    return clip != nullptr ? GetManagedWrapper(clip) : nullptr;
}

void AudioSourceSetClip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    AudioSource& source = Source(self);
    // The cast turns a native object of another type into null, so SetClip then gets null, just as
    // it does for a clip with no native object.
    source.SetClip(dynamic_cast<AudioClip*>(ScriptingObjectGetCachedPtr(clip)));
}

void AudioSourcePlay(ScriptingObjectPtr self, uint64_t delay)
{
    AudioSource& source = Source(self);
    if (delay != 0)
        WriteLogEntry("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", 0,
            __FILE__, __LINE__, kLogModeScriptWarning, int(source.GetInstanceID()));
    // A delay counts from the next audio update: the source's negative (relative) start time.
    const double seconds = double(delay) * (1.0 / 44100.0);
    // The delay counts samples at a fixed 44100 per second, so 22050 gives 0.5 and Play receives
    // -0.5. It becomes a double before the negation, since negating the unsigned value would wrap
    // round. A delay of 0 gives -0.0, which compares equal to 0.
    source.Play(-seconds);
}

void AudioSourceStop(ScriptingObjectPtr self)
{
    Source(self).Stop(true);
}

void AudioSourcePause(ScriptingObjectPtr self)
{
    Source(self).Pause();
}

bool AudioSourceGetIsPlaying(ScriptingObjectPtr self)
{
    return Source(self).IsPlaying();
}

void AudioSourcePlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    AudioSource& source = Source(self);
    // A missing clip, or an object of another type, plays nothing and raises no error here.
    if (AudioClip* native = dynamic_cast<AudioClip*>(ScriptingObjectGetCachedPtr(clip)))
        source.PlayOneShot(*native, volumeScale);
}

void AudioSourceSetLoop(ScriptingObjectPtr self, bool value)
{
    Source(self).SetLoop(value);
}

void AudioSourceSetBypassEffects(ScriptingObjectPtr self, bool value)
{
    Source(self).SetBypassEffects(value);
}

void AudioSourceSetBypassListenerEffects(ScriptingObjectPtr self, bool value)
{
    Source(self).SetBypassListenerEffects(value);
}

void AudioSourceSetBypassReverbZones(ScriptingObjectPtr self, bool value)
{
    Source(self).SetBypassReverbZones(value);
}

void AudioSourceGetOutputDataHelper(ScriptingObjectPtr self, ScriptingArrayPtr samples, int32_t channel)
{
    // Resolved before the array, so a bad source raises even when the array is null or empty.
    AudioSource& source = Source(self);
    int length = 0;
    if (float* data = FloatArrayData(samples, length))
        source.GetOutputData(data, length, channel);
}

void AudioSourceGetSpectrumDataHelper(ScriptingObjectPtr self, ScriptingArrayPtr samples, int32_t channel, int32_t window)
{
    AudioSource& source = Source(self);
    int length = 0;
    if (float* data = FloatArrayData(samples, length))
        source.GetSpectrum(data, length, channel, window);
}
} // namespace AudioBindingCalls

void RegisterAudioBindingCalls()
{
    using namespace AudioBindingCalls;
    // A new call needs a row here beside its function and declaration. The name has to match the
    // managed method's, as with INTERNAL_CALL_Pause, which differs from the plain names around it.
    static const InternalCallEntry kAudioCalls[] = {
        RADIR_ENGINE_CALL("AudioClip::get_length", AudioClipGetLength),
        RADIR_ENGINE_CALL("AudioSource::get_volume", AudioSourceGetVolume),
        RADIR_ENGINE_CALL("AudioSource::set_volume", AudioSourceSetVolume),
        RADIR_ENGINE_CALL("AudioSource::set_pitch", AudioSourceSetPitch),
        RADIR_ENGINE_CALL("AudioSource::set_time", AudioSourceSetTime),
        RADIR_ENGINE_CALL("AudioSource::get_clip", AudioSourceGetClip),
        RADIR_ENGINE_CALL("AudioSource::set_clip", AudioSourceSetClip),
        RADIR_ENGINE_CALL("AudioSource::Play", AudioSourcePlay),
        RADIR_ENGINE_CALL("AudioSource::Stop", AudioSourceStop),
        RADIR_ENGINE_CALL("AudioSource::INTERNAL_CALL_Pause", AudioSourcePause),
        RADIR_ENGINE_CALL("AudioSource::get_isPlaying", AudioSourceGetIsPlaying),
        RADIR_ENGINE_CALL("AudioSource::PlayOneShot", AudioSourcePlayOneShot),
        RADIR_ENGINE_CALL("AudioSource::set_loop", AudioSourceSetLoop),
        RADIR_ENGINE_CALL("AudioSource::set_bypassEffects", AudioSourceSetBypassEffects),
        RADIR_ENGINE_CALL("AudioSource::set_bypassListenerEffects", AudioSourceSetBypassListenerEffects),
        RADIR_ENGINE_CALL("AudioSource::set_bypassReverbZones", AudioSourceSetBypassReverbZones),
        RADIR_ENGINE_CALL("AudioSource::GetOutputDataHelper", AudioSourceGetOutputDataHelper),
        RADIR_ENGINE_CALL("AudioSource::GetSpectrumDataHelper", AudioSourceGetSpectrumDataHelper),
    };
    ScriptingAddInternalCalls(kAudioCalls);
}
