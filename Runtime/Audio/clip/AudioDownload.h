#pragma once

#include <cstddef>
#include <cstdint>

// What a clip fed by a download reads of it while it arrives: the bytes so far, bracketed by the
// download's lock, and its progress (exactly 1 once complete). The download keeps the lock cheap:
// the kit's file thread takes it for every read.
class AudioDownload
{
public:
    virtual ~AudioDownload() = default;
    virtual void LockDownloadedData() = 0;
    virtual void UnlockDownloadedData() = 0;
    virtual const uint8_t* GetDownloadedData() const = 0;
    virtual size_t GetDownloadedSize() const = 0;
    virtual float GetDownloadProgress() const = 0;
};
