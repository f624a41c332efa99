#pragma once

#include "Runtime/Audio/clip/AudioDownload.h"

class WWW;

// A web request as the download a clip reads while it arrives: its partial bytes under its
// partial-data lock, and its progress. Holds no reference of its own; the clip's legacy data does.
class WWWAudioDownload : public AudioDownload
{
public:
    explicit WWWAudioDownload(WWW* request = nullptr)
        : m_Request(request)
    {
    }

    WWW* GetRequest() const { return m_Request; }
    void SetRequest(WWW* request) { m_Request = request; }

    void LockDownloadedData() override;
    void UnlockDownloadedData() override;
    const uint8_t* GetDownloadedData() const override;
    size_t GetDownloadedSize() const override;
    float GetDownloadProgress() const override;

private:
    WWW* m_Request;
};
