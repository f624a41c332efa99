#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/sound/AudioBlockPool.h"
#include "Runtime/Audio/sound/AudioWeakPtr.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <atomic>
#include <cstdint>

class AudioElement;

// The engine's side of one playing or about-to-play kit channel. Until the kit channel exists
// every parameter waits in the buffer, and is applied in a fixed order when the channel arrives,
// followed by volume, pitch and pause. Main thread only; the kit's end callback destroys it.
class SoundChannelInstance
{
public:
    struct ParameterBuffer
    {
        AudioKit::Vector3 position {};
        AudioKit::Vector3 velocity {};
        AudioKit::Vector3 coneOrientation {};
        float coneInsideAngle = 0.0f;
        float coneOutsideAngle = 0.0f;
        float coneOutsideVolume = 0.0f;
        float dopplerLevel = 0.0f;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        float panLevel = 0.0f;
        float spread = 0.0f;
        AudioKit::ChannelCallback callback = nullptr;
        AudioKit::ChannelGroup* group = nullptr;
        uint32_t delayHigh[4] = {};
        uint32_t delayLow[4] = {};
        float pan = 0.0f;
        uint32_t positionPCM = 0;
        uint32_t positionMS = 0;
        int32_t priority = 0;
        AudioKit::ReverbChannelProperties reverb {};
        bool mute = false;
        bool loop = false;
        uint16_t dirtyA = 0;
        uint16_t dirtyB = 0;

        // Passes every dirty field to the channel in the fixed order; nothing unless bit 15 of B.
        void Apply(AudioKit::Channel* channel);
    };

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    int setMute(bool mute);
    int setPan(float pan);
    int setPriority(int priority);
    int setChannelGroup(AudioKit::ChannelGroup* group);
    int setReverbProperties(const AudioKit::ReverbChannelProperties* properties);
    int getReverbProperties(AudioKit::ReverbChannelProperties* properties) const;
    int set3DAttributes(const AudioKit::Vector3* position, const AudioKit::Vector3* velocity);
    int set3DDopplerLevel(float level);
    int set3DMinMaxDistance(float minDistance, float maxDistance);
    int set3DPanLevel(float level);
    int set3DSpread(float spread);
    int setDelay(int type, unsigned int high, unsigned int low);
    int getDelay(int type, unsigned int* high, unsigned int* low) const;
    int SetLoop(bool loop);
    // The kit's answer; another error than "not ready" is logged, "not ready" retries every update.
    int SetPositionPCM(uint32_t position);
    int isPlaying(bool* playing);

    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    void SetKitChannel(AudioKit::Channel* channel);
    void ApplyBufferedParameters();
    // Retries of seeks the kit was not ready for.
    void Update();

    static int KitChannelCallback(AudioKit::Channel* channel, int type, void* data1, void* data2);

    // Channel objects come from a pool (AudioBlockPool): made and ended every frame.
    static SoundChannelInstance* New(const SoundHandle& sound, bool paused);
    static void Delete(SoundChannelInstance* instance);
    static AudioBlockPool& GetBlockPool();

    AudioKit::Channel* GetKitChannel() const { return m_KitChannel; }
    bool WasStoppedWhilePending() const { return m_StoppedWhilePending; }
    const ParameterBuffer& GetBuffer() const { return m_Buffer; }

    float volume = 1.0f;
    float oneShotVolumeScale = 1.0f;
    float pitch = 1.0f;
    bool paused;
    bool isOneShot = false;
    AudioElement* owner = nullptr;
    // The owner's distance gain, set on the main thread at each 3D update and read by the kit's
    // rolloff callback on the mixer thread (which so never reads the owner); 1 without an owner.
    std::atomic<float> distanceGain {1.0f};

    ListNode<SoundChannelInstance> instanceNode {this}; // the sound's channel list
    ListNode<SoundChannelInstance> pendingNode {this}; // the sound's pending list
    ListNode<SoundChannelInstance> managerNode {this}; // the manager's list of all channels
    AudioWeakPtr<SoundChannelInstance>::SharedData* sharedData;

private:
    ParameterBuffer m_Buffer;
    SoundUserData m_UserData;
    AudioKit::Channel* m_KitChannel = nullptr;
    SoundHandle m_Sound;
    float m_BaseFrequency = 1.0f;
    bool m_StoppedWhilePending = false;
};

// A weak pointer to a channel instance: empty once the channel ended.
class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance);
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* Get() const { return m_Ptr.Get(); }
    bool IsNull() const { return m_Ptr.Get() == nullptr; }
    static SoundChannel Create(const SoundHandle& sound, bool paused);

private:
    AudioWeakPtr<SoundChannelInstance> m_Ptr;
};
