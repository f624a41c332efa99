/*
 * Forwards the lock pair and the download queries to the web request. A request must be set before
 * any of them runs, since each dereferences it.
 */
#include "Runtime/Audio/clip/WWWAudioDownload.h"

#include "Runtime/Serialization/WWW/WWW.h"

void WWWAudioDownload::LockDownloadedData()
{
    m_Request->LockPartialData();
}

void WWWAudioDownload::UnlockDownloadedData()
{
    m_Request->UnlockPartialData();
}

const uint8_t* WWWAudioDownload::GetDownloadedData() const
{
    return m_Request->GetPartialData();
}

size_t WWWAudioDownload::GetDownloadedSize() const
{
    return m_Request->GetPartialSize();
}

float WWWAudioDownload::GetDownloadProgress() const
{
    return m_Request->GetProgress();
}
