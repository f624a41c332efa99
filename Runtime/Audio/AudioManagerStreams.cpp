// Kit sounds of clips that are not assets: a download still arriving and a PCM queue.
#include "Runtime/Audio/AudioManager.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/clip/DownloadFileCallbacks.h"
#include "Runtime/Audio/clip/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"

#include <mutex>

namespace
{
constexpr int kStreamInfoSize = 216;
constexpr uint32_t kStreamModeBase = 0x2000051;     // low memory, software, 3D, loop off
// Shares the low bits 0x51 with the other base but has 0x8000 in place of 0x2000000.
constexpr uint32_t kStreamModeMpegBase = 0x8051;    // MPEG: the base with accurate seeking
// This is kStreamModeBase plus 0x480, the bits that make it a user stream, so CreateSoundFromMovie
// passes it on with nothing added.
constexpr uint32_t kMovieMode = 0x20004D1;          // low memory, user stream, software, 3D, loop off
constexpr int kStreamSoundTypeMpeg = 13;
constexpr int kStreamSoundTypeRaw = 16;
} // namespace

// A missing manager or download gives null and leaves the last error untouched; only a failure in
// CreateSound records its text and code.
SoundHandle::Instance* AudioManager::CreateSoundFromStream(AudioDownload* download, int audioType, int format,
    int frequency, int channels, bool stream, bool compressed, AudioClip* clip)
{
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr || download == nullptr)
        return nullptr;
    AudioKit::CreateSoundInfo info {};
    info.cbsize = kStreamInfoSize;
    info.decodeBufferSize = 16384;
    info.suggestedSoundType = audioType;
    info.defaultFrequency = frequency;
    info.format = format;
    info.numChannels = channels;
    // These callbacks make the kit read through the download instead of the file system. The name
    // passed to CreateSound is what DownloadFileOpen is given.
    info.fileOpen = DownloadFileOpen;
    info.fileClose = DownloadFileClose;
    info.fileRead = DownloadFileRead;
    info.fileSeek = DownloadFileSeek;
    uint32_t mode = audioType == kStreamSoundTypeMpeg ? kStreamModeMpegBase : kStreamModeBase;
    // Exactly one creation mode is added, and stream wins when compressed is set too.
    if (stream)
        mode |= AudioKit::kModeCreateStream;
    else if (compressed)
        mode |= AudioKit::kModeCreateCompressedSample;
    else
        mode |= AudioKit::kModeCreateSample;
    // Raw data has no header, so the kit depends on the format, frequency and channel count filled
    // in above.
    if (audioType == kStreamSoundTypeRaw)
        mode |= AudioKit::kModeOpenRaw;
    SoundHandle::Instance* instance = nullptr;
    const int result = sounds->CreateSound(DownloadFileName(download), mode, &info, 0, 0, clip, &instance);
    if (result != AudioKit::kResultOK)
    {
        m_LastErrorText = AudioKit::ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    return instance;
}

SoundHandle::Instance* AudioManager::CreateSoundFromMovie(AudioClip* clip)
{
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr || clip == nullptr)
        return nullptr;
    {
        // A new sound starts from an empty queue.
        std::lock_guard lock(AudioClip::GetQueueMutex());
        // The queue is emptied before CreateSound because the kit may already pull data through
        // QueuePCMRead while creating the stream. The block ends the lock before that call.
        clip->GetOrCreateLegacyData().queuedAudioData.clear();
    }
    AudioKit::CreateSoundInfo info {};
    info.cbsize = kStreamInfoSize;
    // The largest length stands in for a queue with no known end: at 22050 Hz, mono, 2 bytes a
    // sample, that many bytes last about 27 hours.
    info.length = 0xFFFFFFFFu;
    info.decodeBufferSize = 4096;
    info.format = AudioKit::kFormatPCM16;
    info.defaultFrequency = 22050;
    info.numChannels = 1;
    info.pcmReadCallback = AudioClip::QueuePCMRead;
    SoundHandle::Instance* instance = nullptr;
    // There is no name to open, as all data comes from QueuePCMRead.
    const int result = sounds->CreateSound(nullptr, kMovieMode, &info, 0, 0, clip, &instance);
    if (result != AudioKit::kResultOK)
    {
        m_LastErrorText = AudioKit::ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    return instance;
}
