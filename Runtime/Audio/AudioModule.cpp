#include "Runtime/Audio/AudioModule.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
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
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

bool AudioModule::IsURLTypeSupported(const char* path)
{
    return path != nullptr && IsAudioURLTypeSupported(path);
}

int AudioModule::SetFilterBypass(AudioKit::DSP* dsp, bool bypass)
{
    if (dsp == nullptr)
        return AudioKit::kResultInvalidParam;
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
    SetIAudio(nullptr);
    if (module == nullptr)
        return;
    module->~AudioModule();
    FreeLabeled(module, kMemAudio);
}
