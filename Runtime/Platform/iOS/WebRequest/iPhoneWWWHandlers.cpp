/*
 * Turns the transport's callbacks into updates on the owning request, while the base classes keep
 * the bytes themselves. Sent bytes become an upload fraction; received bytes refresh the estimate
 * and feed the archive stream.
 */
#include "Runtime/Platform/iOS/WebRequest/iPhoneWWWHandlers.h"

#include "Runtime/Platform/iOS/WebRequest/iPhoneWWW.h"

iPhoneWWWUploadHandler::iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* data, uint64_t length)
    : UploadHandlerRaw(data, length), m_Owner(owner)
{
}

void iPhoneWWWUploadHandler::OnBodySent(uint64_t totalBytesWritten)
{
    const uint64_t length = GetLength();
    // 50 of 200 bytes gives 0.25; an empty body counts as fully sent instead of dividing by zero.
    m_Owner.SetUploadProgress(length != 0 ? double(float(totalBytesWritten) / float(length)) : 1.0);
}

size_t iPhoneWWWDownloadBuffer::OnReceiveData(const uint8_t* bytes, size_t length)
{
    m_Owner.OnDataStarted();
    // Storing comes first so that the length used for the estimate already includes this chunk.
    const size_t accepted = DownloadHandlerBuffer::OnReceiveData(bytes, length);
    m_Owner.UpdateETA(GetDataLength(), GetExpectedLength());
    m_Owner.DataArrived(false);
    return accepted;
}

void iPhoneWWWDownloadBuffer::OnReceiveContentLength(uint64_t length)
{
    if (length == 0)
        length = m_Owner.GetArchiveStreamSize();
    m_ExpectedLength = length;
    DownloadHandlerBuffer::OnReceiveContentLength(length);
}

void iPhoneWWWDownloadBuffer::OnCompleteContent()
{
    m_Owner.DataArrived(true);
    DownloadHandlerBuffer::OnCompleteContent();
}
