/*
 * Passes pause, update, settings and output device calls on to the audio manager, looking it up on
 * each call so that a missing manager means a no-op or false. Stream clips and script filter DSPs
 * are handled here without asking for the manager. CreateAudioModule puts the instance behind
 * GetIAudio and DestroyAudioModule takes it away again, so the first has to run before engine code
 * uses the interface.
 */
#include "Runtime/Audio/AudioModule.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/filters/AudioCustomFilter.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <new>

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
}

void AudioModule::SetPausedByPlayer(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPausedByPlayer(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    manager->Update();
    // The sounds are updated after their manager, and only while it has a sound manager.
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

AudioClip* AudioModule::CreateClipFromStream(WWW* stream, bool /*threeD*/, bool streaming, int audioType)
{
    AudioClip* clip
        = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr)
        return nullptr;
    clip->GetOrCreateLegacyData();
    clip->Reset();
    // A failed InitStream must not leave a half-built clip behind, so the new object is destroyed
    // before null goes back.
    if (!clip->InitStream(stream, nullptr, streaming, false, audioType))
    {
        DestroyObjectNow(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsURLTypeSupported(const char* path)
{
    return path != nullptr && IsAudioURLTypeSupported(path);
}

AudioKit::DSP* AudioModule::GetFilterDSP(MonoBehaviour* behaviour)
{
    AudioCustomFilter* filter = behaviour != nullptr ? behaviour->GetAudioCustomFilter() : nullptr;
    if (filter == nullptr)
        return nullptr;
    // The DSP is made on first demand: a filter without one is set up here, whereas
    // GetExistingFilterDSP reports null for it.
    if (filter->GetDSP() == nullptr)
        filter->SetupDSP();
    return filter->GetDSP();
}

AudioCustomFilter* AudioModule::CreateCustomFilter(MonoBehaviour* behaviour)
{
    // Raw labelled memory plus placement new pairs with the explicit destructor call and
    // FreeLabeled in DestroyCustomFilter; a plain delete would hand the block to the wrong
    // allocator.
    void* memory
        = MallocLabeled(sizeof(AudioCustomFilter), alignof(AudioCustomFilter), kMemAudio, 0, __FILE__, __LINE__);
    AudioCustomFilter* filter = new (memory) AudioCustomFilter(behaviour);
    filter->SetupDSP();
    return filter;
}

void AudioModule::DestroyCustomFilter(AudioCustomFilter* filter)
{
    if (filter == nullptr)
        return;
    filter->~AudioCustomFilter();
    FreeLabeled(filter, kMemAudio);
}

AudioKit::DSP* AudioModule::GetExistingFilterDSP(MonoBehaviour* behaviour)
{
    AudioCustomFilter* filter = behaviour != nullptr ? behaviour->GetAudioCustomFilter() : nullptr;
    return filter != nullptr ? filter->GetDSP() : nullptr;
}

int AudioModule::SetFilterBypass(AudioKit::DSP* dsp, bool bypass)
{
    if (dsp == nullptr)
        return AudioKit::kResultInvalidParam;
    // Bypass and owner activity are opposites: bypass true sets the owner inactive. A DSP that
    // yields no custom filter just gets its bypass flag.
    if (AudioCustomFilter* filter = GetCustomFilterOfDSP(dsp))
        filter->SetOwnerActive(!bypass);
    return dsp->setBypass(bypass);
}

void AudioModule::ApplySettings()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->ApplySettings();
}

bool AudioModule::SetOutputDevice(const uint8_t* deviceId)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->SetOutputDevice(deviceId);
}

void AudioModule::SetPreferredOutputDevice(const uint8_t* deviceId)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPreferredOutputDevice(deviceId);
}

void CreateAudioModule()
{
    void* memory = MallocLabeled(sizeof(AudioModule), alignof(AudioModule), kMemAudio, 0, __FILE__, __LINE__);
    SetIAudio(new (memory) AudioModule());
}

void DestroyAudioModule()
{
    AudioModule* module = static_cast<AudioModule*>(GetIAudio());
    // Cleared before the destructor runs, so GetIAudio can't return a module that is being torn
    // down.
    SetIAudio(nullptr);
    if (module == nullptr)
        return;
    module->~AudioModule();
    FreeLabeled(module, kMemAudio);
}
