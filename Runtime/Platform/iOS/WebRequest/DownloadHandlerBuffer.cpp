/*
 * Appends body bytes to m_Data, reserves room from the announced length, and measures progress
 * against the larger of that length and the array's capacity.
 */
#include "Runtime/Platform/iOS/WebRequest/DownloadHandlerBuffer.h"

size_t DownloadHandlerBuffer::OnReceiveData(const uint8_t* bytes, size_t length)
{
    m_Data.insert(m_Data.end(), bytes, bytes + length);
    m_TotalBytesReceived += length;
    return length;
}

void DownloadHandlerBuffer::OnReceiveContentLength(uint64_t length)
{
    if (length > m_AnnouncedLength)
        m_AnnouncedLength = length;
    // An announced 100 MB reserves 16 MB; a smaller later announcement changes nothing.
    const uint64_t reservation = length < kMaxReservation ? length : kMaxReservation;
    if (reservation > m_Data.capacity())
        m_Data.reserve(size_t(reservation));
}

uint64_t DownloadHandlerBuffer::GetExpectedLength() const
{
    return m_AnnouncedLength > m_Data.capacity() ? m_AnnouncedLength : m_Data.capacity();
}

float DownloadHandlerBuffer::GetProgress() const
{
    // Checked first because spare capacity can keep the ratio below 1 after the last byte.
    if (m_Complete)
        return 1.0f;
    const uint64_t expected = GetExpectedLength();
    if (expected != 0)
        return float(double(m_Data.size()) / double(expected));
    return 0.5f;
}
