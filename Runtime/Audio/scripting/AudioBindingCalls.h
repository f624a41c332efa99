#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// The audio script interface: the 18 internal calls of RadirEngine.AudioClip and
// RadirEngine.AudioSource. Each turns its first argument into the native object (a null or
// destroyed one raises System.NullReferenceException and changes nothing) and forwards to the
// source or the clip. Main thread.
namespace AudioBindingCalls
{
float AudioClipGetLength(ScriptingObjectPtr self);
float AudioSourceGetVolume(ScriptingObjectPtr self);
void AudioSourceSetVolume(ScriptingObjectPtr self, float value);
void AudioSourceSetPitch(ScriptingObjectPtr self, float value);
void AudioSourceSetTime(ScriptingObjectPtr self, float seconds);
ScriptingObjectPtr AudioSourceGetClip(ScriptingObjectPtr self);
void AudioSourceSetClip(ScriptingObjectPtr self, ScriptingObjectPtr clip);
void AudioSourcePlay(ScriptingObjectPtr self, uint64_t delay);
void AudioSourceStop(ScriptingObjectPtr self);
void AudioSourcePause(ScriptingObjectPtr self);
bool AudioSourceGetIsPlaying(ScriptingObjectPtr self);
void AudioSourcePlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale);
void AudioSourceSetLoop(ScriptingObjectPtr self, bool value);
void AudioSourceSetBypassEffects(ScriptingObjectPtr self, bool value);
void AudioSourceSetBypassListenerEffects(ScriptingObjectPtr self, bool value);
void AudioSourceSetBypassReverbZones(ScriptingObjectPtr self, bool value);
void AudioSourceGetOutputDataHelper(ScriptingObjectPtr self, ScriptingArrayPtr samples, int32_t channel);
void AudioSourceGetSpectrumDataHelper(ScriptingObjectPtr self, ScriptingArrayPtr samples, int32_t channel, int32_t window);
} // namespace AudioBindingCalls

// The registration the program's list of internal calls runs (RegisterAudio adds it).
void RegisterAudioBindingCalls();
