#pragma once

#include "Runtime/Player/Modules/IAudio.h"

// The audio module as the core sees it (GetIAudio): every slot forwards to the audio manager when
// one exists. Slots 4-8 walk a registry nothing fills here, so they keep the empty defaults.
class AudioModule : public IAudio
{
public:
    void SetPause(bool paused) override;
    void SetPausedByPlayer(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    AudioClip* CreateClipFromStream(WWW* stream, bool threeD, bool streaming, int audioType) override;
    bool IsURLTypeSupported(const char* path) override;
    AudioKit::DSP* GetFilterDSP(MonoBehaviour* behaviour) override;
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour* behaviour) override;
    void DestroyCustomFilter(AudioCustomFilter* filter) override;
    AudioKit::DSP* GetExistingFilterDSP(MonoBehaviour* behaviour) override;
    int SetFilterBypass(AudioKit::DSP* dsp, bool bypass) override;
    void ApplySettings() override;
    bool SetOutputDevice(const uint8_t* deviceId) override;
    void SetPreferredOutputDevice(const uint8_t* deviceId) override;
};

// Engine initialisation and clean-up steps of the module (module callback arrays 0 and 2).
void CreateAudioModule();
void DestroyAudioModule();
