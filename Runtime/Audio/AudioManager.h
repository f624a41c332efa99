#pragma once

#include "Runtime/Audio/AudioElement.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstdint>

class AudioClip;
class AudioDownload;
class NativeEffect;
class ScriptFilterBufferPool;
class SoundManager;
namespace AudioKit
{
class System;
class ChannelGroup;
class DSP;
} // namespace AudioKit

// The audio settings and everything that hangs off the audio kit: the kit system, the master
// group and the four engine groups, the master unit that counts output frames, the lists of
// active audio components, the pause state and the registered native effects. Starts the kit with
// its settings at the first after-load, restarts it when they change, stops it at clean-up.
//
// States of the kit here: not started (no system), running, disabled ("m_DisableAudio", by the
// file or by a failed output configuration; final for the run). Without a running kit every
// operation answers at once (null, zero).
//
// Threads: main thread only. The kit's mixer thread runs the master unit, which writes only the
// DSP clock of the DSP state record (AudioDSPState.h).
class AudioManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(AudioManager, GlobalGameManager, 11)

public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // The kit.
    AudioKit::System* GetAudioKitSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetChannelGroup_Master() const { return m_ChannelGroup_Master; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVol; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVol; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVol; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVol; }
    AudioKit::DSP* GetMasterDSP() const { return m_MasterDSP; }
    // Exists while the kit runs.
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    // The kit's DSP clock (output frames); 0 while the kit is not running.
    uint64_t GetDSPClock() const;
    // The clock value a scheduled start time stands for: t > 0 is t x rate plus the time spent
    // paused, t < 0 is now plus -t x rate.
    uint64_t GetScheduledStartClock(double time) const;

    // A kit sound over a download still arriving (DownloadFileCallbacks: `download` is the kit's
    // file) or over a clip's PCM queue, made by the sound manager; null on failure, whose kit text
    // and code become the last error.
    SoundHandle::Instance* CreateSoundFromStream(AudioDownload* download, int audioType, int format, int frequency,
        int channels, bool stream, bool compressed, AudioClip* clip);
    SoundHandle::Instance* CreateSoundFromMovie(AudioClip* clip);

    // Logs `message` followed by the kit's text for a failure and keeps it as the last error;
    // true for success.
    bool CheckKitResult(int result, const char* message);
    const CoreString& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    // Per-frame and fixed-step work (IAudio slots 3 and 2); the sound manager's update follows.
    void Update();
    void FixedUpdate();

    // Pause: the scripts' flag and the player's flag.
    void SetPause(bool paused);
    void SetPausedByPlayer(bool paused);
    bool IsAudioPaused(bool ignoreListenerPause) const;
    uint64_t GetPausedDSPTime() const { return m_PausedDSPTotal; }

    // Component lists; adding an element already listed moves it to the front.
    void AddAudioSource(AudioElement& source);
    void RemoveAudioSource(AudioElement& source);
    void ScheduleSource(AudioElement& source, double time);
    void UnscheduleSource(AudioElement& source);
    bool IsSourceScheduled(const AudioElement& source) const;
    void AddAudioListener(AudioElement& listener);
    void RemoveAudioListener(AudioElement& listener);
    AudioElement* GetAudioListener() const;
    void UpdateOutputRouting();
    // 1 (velocity from the fixed step) when the game object or an ancestor has a Rigidbody
    // (class 54), else 2 (velocity per frame).
    static int GetAutomaticUpdateMode(Object* gameObject);

    void SetListenerAttributes(const float position[3], const float velocity[3], const float up[3],
        const float forward[3]);

    // Native effects registered by plug-ins (reserved for 1024 on first use) and the spatializer
    // named by the settings.
    dynamic_array<NativeEffect*>& GetNativeEffectList();
    NativeEffect* GetSpatializerPlugin();

    // The managed arrays lent to script filters and script PCM readers; made when the kit first
    // starts (set up again at each start), freed at clean-up. Null before.
    ScriptFilterBufferPool* GetScriptBufferPool() const { return m_ScriptBufferPool; }

    // IAudio slots 16-18.
    void ApplySettings() { OnAfterLoad(kAwakeDefault); }
    bool SetOutputDevice(const uint8_t* deviceId);
    void SetPreferredOutputDevice(const uint8_t* deviceId);

    // The kit's device-list callback asks for these; the next update acts on them.
    void MarkConfigurationChanged(bool deviceWasChanged);
    void RequestReset() { m_ResetRequested = true; }
    // Delivers a pending configuration-changed notification to scripts.
    void DeliverConfigurationChanged();

    // The scripts' notification handler, (deviceWasChanged). By default the managed
    // AudioSettings.InvokeOnAudioConfigurationChanged; the script interface or a test may replace it.
    using ConfigurationChangedHandler = void (*)(bool deviceWasChanged);
    static void SetConfigurationChangedHandler(ConfigurationChangedHandler handler);

    // Settings, as stored.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    int GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(int rate) { m_SampleRate = rate; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    int GetVirtualVoiceCount() const { return m_VirtualVoiceCount; }
    void SetVirtualVoiceCount(int count) { m_VirtualVoiceCount = count; }
    int GetRealVoiceCount() const { return m_RealVoiceCount; }
    void SetRealVoiceCount(int count) { m_RealVoiceCount = count; }
    const CoreString& GetSpatializerPluginName() const { return m_SpatializerPlugin; }
    void SetSpatializerPluginName(const char* name) { m_SpatializerPlugin = name; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    // What the running kit was started with.
    int GetAppliedSpeakerMode() const { return m_AppliedSpeakerMode; }

private:
    bool InitAudioKit();
    bool ConfigureOutput();
    bool CreateChannelGroups();
    void RerouteReverbUnits();
    void ShutdownAudioKit();
    void RestartAudioKit();
    void ReleaseSystem();
    bool SettingsDifferFromApplied() const;
    void RecordAppliedSettings();
    void ApplyVolumeAnd3DSettings();
    void StartScheduledSources();
    void UpdatePauseState();
    void ForEachAudioObject(int classID, void (*visit)(Object& object));
    void SetUpScriptBufferPool();
    void DestroyScriptBufferPool();

    // Settings, in transfer order.
    float m_Volume;
    float m_RolloffScale;
    float m_DopplerFactor;
    int m_DefaultSpeakerMode;
    int m_SampleRate;
    int m_DSPBufferSize;
    int m_VirtualVoiceCount;
    int m_RealVoiceCount;
    CoreString m_SpatializerPlugin;
    bool m_DisableAudio;

    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_Master = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_IgnoreVol = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_UseVol = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVol = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_UseVol = nullptr;
    AudioKit::DSP* m_MasterDSP = nullptr;
    NativeEffect* m_MasterEffect = nullptr;
    SoundManager* m_SoundManager = nullptr;
    unsigned int m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;

    int m_AppliedSpeakerMode = 2;
    int m_AppliedSampleRate = 0;
    int m_AppliedDSPBufferSize = 0;
    int m_AppliedVirtualVoiceCount = 512;
    int m_AppliedRealVoiceCount = 32;
    float m_AppliedVolume = 1.0f;

    bool m_ScriptPause = false;
    bool m_PlayerPause = false;
    uint64_t m_PauseStartDSPClock = 0;
    bool m_PauseClockRecorded = false;
    uint64_t m_PausedDSPTotal = 0;

    struct ScheduledStart
    {
        AudioElement* source;
        double time;
    };
    List<AudioElement> m_Sources;
    List<AudioElement> m_Listeners;
    List<AudioElement> m_ReverbZones;
    List<AudioElement> m_Mixers;
    dynamic_array<ScheduledStart> m_ScheduledSources;

    CoreString m_LastErrorText;
    int m_LastErrorCode = 0;

    bool m_ConfigurationChangedPending = false;
    bool m_DeviceWasChanged = false;
    bool m_ResetRequested = false;
    int m_ConfigurationChangedDepth = 0;

    dynamic_array<NativeEffect*> m_NativeEffects;
    ScriptFilterBufferPool* m_ScriptBufferPool = nullptr;
    uint8_t m_PreferredOutputDevice[16] = {};
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();

template<class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Align();
}
