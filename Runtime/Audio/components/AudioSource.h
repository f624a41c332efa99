#pragma once

#include "Runtime/Audio/AudioElement.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioBehaviour.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/ObjectReferenceTransfer.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <type_traits>

namespace AudioKit
{
class ChannelGroup;
}

// Plays clips on a game object: one main channel (Play) and any number of one-shots, all mixed
// through the source's own dry group (and the wet group of its filters) under one of the audio
// manager's output groups. Channels start paused; the manager's next update starts them, which
// also serves starts scheduled on the DSP clock. Main thread only.
class AudioSource : public AudioBehaviour, public AudioElement
{
    RADIR_OBJECT_CLASS(AudioSource, AudioBehaviour, 82)

public:
    enum RolloffMode : int32_t
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void AddToManager() override;
    void RemoveFromManager() override;

    // Playback.
    void Play(double time = 0.0);
    void Stop(bool stopOneShots);
    void Pause();
    void PlayOneShot(AudioClip& clip, float volumeScale);
    bool IsPlaying() const;
    void SetClip(AudioClip* clip);
    AudioClip* GetClip() const;
    void SetTime(float seconds);
    uint32_t GetSamplePosition() const { return m_SamplePosition; }

    // Parameters.
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int priority);
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetMute(bool mute);
    void SetBypassEffects(bool bypass);
    void SetBypassListenerEffects(bool bypass);
    void SetBypassReverbZones(bool bypass);
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return m_ReverbZoneMixCustomCurve; }

    void ApplyParameters();
    void CreateGroups();
    void UpdateGroupRouting();
    void UpdatePauseState();
    void ChannelEnded(SoundChannelInstance& channel) override;

    // The audio manager's calls.
    void RefreshPauseState() override { UpdatePauseState(); }
    void RefreshChannelParameters() override { }
    bool ApplyScheduledStart(uint64_t dspClock) override;
    void ReleaseKitObjects() override;

    const SoundChannel& GetMainChannel() const { return m_Channel; }
    size_t GetOneShotCount() const { return m_OneShots.size(); }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

private:
    template<class Apply> void ForEachChannel(Apply apply);
    void PlayOneShotChannel(AudioClip& clip, float volumeScale);
    bool CanPlay();
    void ReleaseGroups();

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    dynamic_array<SoundChannel> m_OneShots;
    AudioClip* m_AudioClip = nullptr;
    InstanceID m_AudioClipID = 0;
    Object* m_OutputAudioMixerGroup = nullptr;
    SoundChannel m_Channel;
    double m_ScheduledTime = 0.0;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStart = false;
    bool m_Pending = false;
    Vector3f m_LastPosition {0.0f, 0.0f, 0.0f};
    uint64_t m_PauseClock = 0;
    uint32_t m_SamplePosition = 0;
    bool m_ScriptPaused = true;
    bool m_Converted = false;
};

template<class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    TransferObjectPointer(transfer, m_OutputAudioMixerGroup, "OutputAudioMixerGroup", 0);
    m_AudioClip = GetClip();
    TransferObjectPointer(transfer, m_AudioClip, "m_audioClip", 0);
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    m_AudioClipID = m_AudioClip != nullptr ? m_AudioClip->GetInstanceID() : 0;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(3))
            m_Converted = true;
        // Older data kept the curves' key times in world units.
        if (transfer.IsStoredVersionAtMost(2) && !transfer.IsStoredVersionAtMost(1) && m_MaxDistance > 0.0f)
        {
            const float scale = 1.0f / m_MaxDistance;
            m_RolloffCustomCurve.ScaleTime(scale);
            m_PanLevelCustomCurve.ScaleTime(scale);
            m_SpreadCustomCurve.ScaleTime(scale);
        }
    }
}
