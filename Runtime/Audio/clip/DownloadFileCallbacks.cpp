/*
 * Lets the audio kit read a partly arrived download as if it were a file. Opening turns the name
 * back into the download and allocates a record holding the read position; the kit passes that
 * record to the later calls as user data, and closing frees it. Read and seek work from the record
 * alone and ignore the handle. Open, read and seek hold the download's lock until they return.
 */
#include "Runtime/Audio/clip/DownloadFileCallbacks.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/clip/AudioDownload.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int kDownloadCouldNotSeek = 20;

struct DownloadFileHandle
{
    uint64_t position;
    AudioDownload* download;
    // Fixed at open and not refined as more arrives; seeks are held to it as well as to the bytes
    // present.
    uint64_t estimatedSize;
};

class DownloadLock
{
public:
    explicit DownloadLock(AudioDownload& download)
        : m_Download(download)
    {
        m_Download.LockDownloadedData();
    }
    ~DownloadLock() { m_Download.UnlockDownloadedData(); }
    DownloadLock(const DownloadLock&) = delete;
    DownloadLock& operator=(const DownloadLock&) = delete;

private:
    AudioDownload& m_Download;
};
} // namespace

int DownloadFileOpen(const char* name, int /*unicode*/, unsigned int* fileSize, void** handle, void** userData)
{
    if (name == nullptr)
        return AudioKit::kResultInvalidParam;
    // The name is not text but the pointer that DownloadFileName cast, so a real path must not be
    // passed here.
    AudioDownload* download = reinterpret_cast<AudioDownload*>(const_cast<char*>(name));
    DownloadLock lock(*download);
    const size_t downloaded = download->GetDownloadedSize();
    const float progress = download->GetDownloadProgress();
    // Bytes may arrive before the first progress report: dividing by 0 would make the size up.
    if (downloaded == 0 || !(progress > 0.0f))
        return AudioKit::kResultNotReady;
    // For example, 300000 bytes at progress 0.25 give 1200000. Capping the progress at 1 keeps the
    // estimate from falling below what has already arrived.
    const uint64_t estimated = uint64_t(double(downloaded) / double(std::min(progress, 1.0f)));
    void* memory = MallocLabeled(sizeof(DownloadFileHandle), alignof(DownloadFileHandle), kMemAudio, 0, __FILE__, __LINE__);
    DownloadFileHandle* record = new (memory) DownloadFileHandle {0, download, estimated};
    *fileSize = unsigned(std::min<uint64_t>(estimated, 0xFFFFFFFFu));
    *handle = download;
    *userData = record;
    return AudioKit::kResultOK;
}

int DownloadFileClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return AudioKit::kResultInvalidParam;
    // The record has no destructor to run, so its memory is just freed, under the label it was
    // allocated with.
    FreeLabeled(userData, kMemAudio);
    return AudioKit::kResultOK;
}

int DownloadFileRead(void* /*handle*/, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData)
{
    DownloadFileHandle* record = static_cast<DownloadFileHandle*>(userData);
    *bytesRead = 0;
    if (record == nullptr)
        return AudioKit::kResultInvalidParam;
    DownloadLock lock(*record->download);
    const size_t downloaded = record->download->GetDownloadedSize();
    if (downloaded < record->position)
        return AudioKit::kResultNotReady;
    // With 1000 bytes present, the position at 900 and 256 asked for, 100 are copied, the position
    // becomes 1000 and the short read answers end-of-file.
    const size_t copied = std::min<size_t>(downloaded - record->position, size);
    if (copied != 0)
        std::memcpy(buffer, record->download->GetDownloadedData() + record->position, copied);
    record->position += copied;
    *bytesRead = unsigned(copied);
    return copied < size ? AudioKit::kResultFileEOF : AudioKit::kResultOK;
}

int DownloadFileSeek(void* /*handle*/, unsigned int position, void* userData)
{
    DownloadFileHandle* record = static_cast<DownloadFileHandle*>(userData);
    if (record == nullptr)
        return AudioKit::kResultInvalidParam;
    DownloadLock lock(*record->download);
    // Seeking exactly to the end of the arrived bytes is allowed; a read there copies nothing
    // until more has come.
    if (position > record->download->GetDownloadedSize() || position > record->estimatedSize)
        return kDownloadCouldNotSeek;
    record->position = position;
    return AudioKit::kResultOK;
}
