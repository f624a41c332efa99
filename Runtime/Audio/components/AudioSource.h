#pragma once

#include "Runtime/Audio/AudioElement.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioBehaviour.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Serialization/AudioSourceLayout.h"

#include <cstdint>

namespace AudioKit
{
class Channel;
class ChannelGroup;
class DSP;
} // namespace AudioKit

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

    enum VelocityUpdateMode : int32_t
    {
        kVelocityUndecided = 0,
        kVelocityFixedStep = 1,
        kVelocityFrame = 2,
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;
    static void InitializeClass();

    void CleanupBeforeDestroy() override;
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
    float GetVolume() const { return m_Data.m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Data.m_Pitch; }
    void SetPriority(int priority);
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Data.m_Loop; }
    void SetMute(bool mute);
    void SetBypassEffects(bool bypass);
    void SetBypassListenerEffects(bool bypass);
    void SetBypassReverbZones(bool bypass);
    void SetPlayOnAwake(bool play) { m_Data.m_PlayOnAwake = play; }
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetSpatialize(bool spatialize);
    void SetRolloffMode(int32_t mode) { m_Data.m_RolloffMode = mode; }
    void SetPan2D(float pan) { m_Data.m_Pan2D = pan; }
    float GetMinDistance() const { return m_Data.m_MinDistance; }
    float GetMaxDistance() const { return m_Data.m_MaxDistance; }
    int32_t GetRolloffMode() const { return m_Data.m_RolloffMode; }
    AnimationCurve& GetRolloffCurve() { return m_Data.m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_Data.m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_Data.m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return m_Data.m_ReverbZoneMixCustomCurve; }
    // The stored fields (the 3D rules and the script interface read them).
    AudioSourceLayout& GetLayout() { return m_Data; }

    // 3D: every channel's position, velocity, blend, spread, pan and reverb send, and the distance
    // gain the kit's rolloff callback reads (AudioSource3D.cpp).
    void AudioUpdate() override;
    void AudioFixedUpdate() override;
    void UpdateChannels3D();
    float GetRolloffGain(float distance) const;
    float GetDistanceGain() const;
    static float RolloffCallback(AudioKit::Channel* channel, float distance);
    static void BuildLegacyRolloffCurve(AudioSourceLayout& source, float rolloffFactor, float minVolume, float maxVolume);
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    // Script filters of the game object (AudioSourceFilters.cpp): their DSPs in component order
    // (made when `create`), chained into the wet group; without a clip the first one plays.
    bool CollectFilterDSPs(bool create, dynamic_array<AudioKit::DSP*>& dsps) const;
    void ApplyFilters();
    AudioKit::DSP* GetPlayingDSP() const { return m_PlayingDSP; }

    // The group's recent output and its spectrum; zeros without a dry group.
    void GetOutputData(float* samples, int count, int channel);
    void GetSpectrum(float* samples, int count, int channel, int windowType);

    void ApplyParameters();
    void CreateGroups();
    void UpdateGroupRouting();
    void UpdatePauseState();
    void ChannelEnded(SoundChannelInstance& channel) override;

    // The audio manager's calls.
    void RefreshPauseState() override { UpdatePauseState(); }
    void RefreshChannelParameters() override { UpdateChannels3D(); }
    bool ApplyScheduledStart(uint64_t dspClock) override;
    void ReleaseKitObjects() override;

    const SoundChannel& GetMainChannel() const { return m_Channel; }
    size_t GetOneShotCount() const { return m_OneShots.size(); }
    // In the order they were played, the newest last.
    const SoundChannel& GetOneShot(size_t index) const { return m_OneShots[index]; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

private:
    template<class Apply> void ForEachChannel(Apply apply);
    void PlayOneShotChannel(AudioClip& clip, float volumeScale);
    bool CanPlay();
    void ReleaseGroups();
    void UpdateChannel3D(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity);
    float DistanceToListener(const Vector3f& position) const;
    bool PlayFilter();
    void RemoveFilterDSPs(bool release);

    AudioSourceLayout m_Data;
    dynamic_array<SoundChannel> m_OneShots;
    SoundChannel m_Channel;
    double m_ScheduledTime = 0.0;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_HasScheduledStart = false;
    bool m_Pending = false;
    Vector3f m_LastPosition {0.0f, 0.0f, 0.0f};
    uint64_t m_PauseClock = 0;
    uint32_t m_SamplePosition = 0;
    bool m_ScriptPaused = true;
    int32_t m_VelocityUpdateMode = kVelocityUndecided;
    AudioKit::DSP* m_PlayingDSP = nullptr;
};

template<class Apply> void AudioSource::ForEachChannel(Apply apply)
{
    if (SoundChannelInstance* main = m_Channel.Get())
        apply(*main, true);
    for (const SoundChannel& oneShot : m_OneShots)
    {
        if (SoundChannelInstance* channel = oneShot.Get())
            apply(*channel, false);
    }
}

template<class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_Data.Transfer(transfer);
}
