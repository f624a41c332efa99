#pragma once

#include "Runtime/Audio/clip/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"

#include <mutex>
#include <string>

#include <cstdint>

struct LegacyClipData;
class WWW;
namespace AudioKit
{
class Sound;
}

// An audio asset: turns its stored settings into the kit's creation mode, holds a shared handle
// to the opened sound and makes playback channels for audio sources. A clip that is not an asset
// also carries LegacyClipData (its PCM queue is read by the kit's reader thread).
//
// Threads: main thread, except OnAfterLoadThreaded (the loading thread opens the sound early) and
// the kit's PCM callback, which reads the queue under the queue mutex.
class AudioClip : public SampleClip
{
    RADIR_OBJECT_CLASS(AudioClip, SampleClip, 83)

public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void OnAfterLoadThreaded() override;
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
    // A clip fed by a download (the audio type given, else the URL's) and/or by a producer of the
    // PCM queue (`movie`, opaque). False, with the reason logged, for an unknown or unplayable
    // type or a tracker module asked to stream; the clip then never gets a sound.
    bool InitStream(WWW* download, void* movie, bool stream, bool createSample, int32_t audioType);
    // Releases the sound and makes it again: the stream's sound for a clip fed by one, else the
    // asset's. True when there is a sound.
    bool ReloadSound();
    // The producer feeding the queue; null for other clips.
    void* GetMovie() const;
    // Leaves the modified-clip list and reads the clip again from its file.
    void RevertFromFile();

    // Legacy data, made on first use.
    LegacyClipData* GetLegacyData() const { return m_LegacyData; }
    LegacyClipData& GetOrCreateLegacyData();
    // The kit's reader takes `length` bytes from the front of the queue, or nothing when fewer are
    // queued.
    bool GetQueuedAudioData(void** destination, uint32_t length);
    void QueueAudioData(const void* data, uint32_t length);
    // The kit's PCM reader callback of a queue-fed sound.
    static int QueuePCMRead(AudioKit::Sound* sound, void* data, unsigned int length);
    // The kit's callbacks of a script-fed sound (AudioClipScriptFeed.cpp): on the kit's thread, the
    // clip's managed reader fills a float array of length/4 elements (the buffer pool's, under its
    // PCM mutex), which is copied into the kit's buffer; the set-position callback hands the
    // position on. A script exception is logged and nothing is copied.
    static int ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int length);
    static int ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int subSound, unsigned int position, unsigned int unit);
    // The clip whose sound instance the kit sound's user data names; null for another kind.
    static AudioClip* FromKitSound(AudioKit::Sound* sound);

    // The one mutex of every clip's queue.
    static std::mutex& GetQueueMutex();

private:
    SoundHandle CreateLegacySound();
    // Forgets the download: the request no longer names the clip and loses the clip's reference.
    void ReleaseDownload();

    LegacyClipData* m_LegacyData = nullptr;
    SoundHandle::Instance* m_ThreadedSound = nullptr;
};

// The extension of a path's or URL's last element, lower-cased (ASCII); empty without one.
std::string GetAudioURLExtension(const char* path);
// The kit's sound type for the extension of a path or URL (0 when unknown).
int32_t GetAudioTypeFromExtension(const char* path);
// Types this platform can play from a URL: known ones except Ogg Vorbis.
bool IsAudioURLTypeSupported(const char* path);
