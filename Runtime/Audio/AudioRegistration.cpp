/*
 * Queues audio's classes, module callbacks and script binding calls for the engine, and points the
 * audio kit's device at a WAV file or a clock. RegisterAudio only hands over function pointers.
 * The classes and the module come into being when the engine runs those callbacks, with the module
 * created in the initialize step and destroyed in cleanup.
 */
#include "Runtime/Audio/AudioRegistration.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Audio/scripting/AudioBindingCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterAudioClasses()
{
    RegisterClassCallbacks(AudioManager::kClassID, &AudioManager::RegisterClass);
    RegisterClassCallbacks(SampleClip::kClassID, &SampleClip::RegisterClass);
    RegisterClassCallbacks(AudioClip::kClassID, &AudioClip::RegisterClass);
    RegisterClassCallbacks(AudioBehaviour::kClassID, &AudioBehaviour::RegisterClass);
    RegisterClassCallbacks(AudioListener::kClassID, &AudioListener::RegisterClass);
    RegisterClassCallbacks(AudioSource::kClassID, &AudioSource::RegisterClass);
}

void AudioModuleRegistered() { }

void RegisterAudioModuleCallbacks()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.registered.Register(&AudioModuleRegistered);
    callbacks.initialize.Register(&CreateAudioModule);
    callbacks.cleanup.Register(&DestroyAudioModule);
}
} // namespace

void RegisterAudio()
{
    AddProgramClassRegistration(&RegisterAudioClasses);
    AddProgramModuleRegistration(&RegisterAudioModuleCallbacks);
    // The static flag keeps the binding calls from being added twice when RegisterAudio runs
    // again.
    static bool callsAdded = false;
    if (!callsAdded)
        AddEngineInternalCallRegistration(&RegisterAudioBindingCalls);
    callsAdded = true;
}

void SetAudioOutput(const char* wavPath, double (*clock)())
{
    // Starts from the current profile so that fields such as sampleRate and manualMixing keep
    // their values.
    AudioKit::DeviceProfile profile = AudioKit::GetDeviceProfile();
    profile.wavPath = wavPath != nullptr ? wavPath : "";
    profile.clock = clock;
    AudioKit::SetDeviceProfile(profile);
}
