#pragma once

#include "Runtime/Audio/clip/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"

#include <cstdint>

// An audio asset: turns its stored settings into the kit's creation mode, holds a shared handle
// to the opened sound and makes playback channels for audio sources. Main thread only.
class AudioClip : public SampleClip
{
    RADIR_OBJECT_CLASS(AudioClip, SampleClip, 83)

public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER

    uint32_t CalculateKitMode() const;
    uint32_t GetSoundFlags() const;
    void LoadSound();
    bool LoadAudioData();
    bool UnloadAudioData();
    int GetLoadState() const;
    // An empty channel when the clip has no sound. A start time other than 0 is a start delay on
    // the DSP clock.
    SoundChannel CreateChannel(bool paused, uint64_t startTime);
    uint32_t GetFrequency() const;
    float GetLength() const;
    int32_t GetCompressionFormat() const { return m_CompressionFormat; }
};

// The kit's sound type for the extension of a path or URL (0 when unknown).
int32_t GetAudioTypeFromExtension(const char* path);
// Types this platform can play from a URL: known ones except Ogg Vorbis.
bool IsAudioURLTypeSupported(const char* path);
