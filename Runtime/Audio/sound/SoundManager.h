#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundHandle.h"

// Owns every kit sound the engine opens: hands out handles to sounds of resources (a range of a
// sound bank) or to sounds made elsewhere, follows non-blocking opens every frame, starts the
// channels asked for before their sound was ready, and destroys sounds nobody holds any more.
// Created by the audio manager when the kit starts, destroyed when it stops.
//
// Main thread only (checked), except CreateSound, which the loading thread may run.
class SampleClip;

class SoundManager
{
public:
    explicit SoundManager(AudioKit::System* system);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(
        const SoundResource& resource, int subsoundIndex, uint32_t mode, uint32_t flags, Object* clip, bool forceNew);
    int CreateSoundInternal(const char* name, uint32_t mode, AudioKit::CreateSoundInfo* info, SoundHandle& handle,
        uint32_t flags, Object* clip);
    SoundHandle GetHandleFromKitSound(SoundHandle::Instance* instance, uint32_t flags, Object* clip);
    SoundHandle IntegrateKitSound(SoundHandle::Instance* instance, const SoundResource& resource, uint32_t flags,
        int subsoundIndex, int state);

    // Creates the kit sound into a new instance (state 1 non-blocking, else 2); a refusal of the
    // suggested type is tried once more without it. Kit result; 37 without `instance`.
    int CreateSound(const char* name, uint32_t mode, AudioKit::CreateSoundInfo* info, unsigned int length,
        unsigned int offset, Object* clip, SoundHandle::Instance** instance);

    void Update();
    void UpdateChannels();
    void DisposeSound(SoundHandle::Instance* instance);
    void FlushDisposedSounds();
    void DynamicUnload(SoundHandle::Instance* instance);
    // A loaded sound with channels waiting for the kit: the updates try them again.
    void MarkDeferred(SoundHandle::Instance& instance);

    // Clips whose audio data a script loaded; leaving play mode reverts or unloads them.
    void RegisterModifiedClip(SampleClip& clip);
    void UnloadDynamicClip(SampleClip* clip);
    void OnExitPlayMode();
    bool IsModifiedClip(const SampleClip& clip) const;

    AudioKit::System* GetSystem() const { return m_System; }
    List<SoundChannelInstance>& GetAllChannels() { return m_AllChannels; }
    size_t CountLoading() const { return m_Loading.size(); }
    size_t CountLive() const { return m_Live.size(); }
    size_t CountDisposed() const { return m_Disposed.size(); }

private:
    void MoveTo(List<SoundHandle::Instance>& list, SoundHandle::Instance& instance);
    void FinishLoading(SoundHandle::Instance& instance);

    AudioKit::System* m_System;
    List<SoundChannelInstance> m_AllChannels;
    List<SoundHandle::Instance> m_Loading;
    List<SoundHandle::Instance> m_Live;
    List<SoundHandle::Instance> m_Disposed;
    List<SoundHandle::Instance> m_Deferred; // by deferredNode
    List<SampleClip> m_ModifiedClips;
};

// The running audio manager's sound manager, or null.
SoundManager* GetSoundManagerPtr();

// Reports a failed start of a channel on a loaded sound, as creating and starting channels do.
void ReportChannelStartFailure(int result, Object* clip);
