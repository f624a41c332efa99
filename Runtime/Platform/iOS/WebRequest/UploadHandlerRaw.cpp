#include "Runtime/Platform/iOS/WebRequest/UploadHandlerRaw.h"

#include <cstring>

UploadHandlerRaw::UploadHandlerRaw(const void* data, uint64_t length)
{
    if (data != nullptr && length != 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Data.assign(bytes, bytes + length);
    }
}

uint32_t UploadHandlerRaw::Read(void* destination, uint32_t elementSize, uint32_t count)
{
    if (m_Data.empty())
        return kReadFailed;
    if (m_Position >= m_Data.size())
        return 0;
    const uint64_t wanted = uint64_t(elementSize) * count;
    const uint64_t available = m_Data.size() - m_Position;
    const uint64_t copied = wanted < available ? wanted : available;
    std::memcpy(destination, m_Data.data() + m_Position, size_t(copied));
    m_Position += copied;
    return uint32_t(copied);
}

uint64_t UploadHandlerRaw::GetBytesRemaining() const
{
    return m_Position < m_Data.size() ? m_Data.size() - m_Position : 0;
}

float UploadHandlerRaw::GetProgress() const
{
    if (m_Data.empty())
        return 1.0f;
    return float(m_Position) / float(m_Data.size());
}
