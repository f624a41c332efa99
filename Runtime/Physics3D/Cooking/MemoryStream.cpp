/*
 * Keeps one contiguous buffer with separate write and read positions, so bytes cooked into it can
 * be read back from the start. Writing moves the contents to a larger buffer when needed, which
 * invalidates pointers obtained earlier from GetData.
 */
#include "Runtime/Physics3D/Cooking/MemoryStream.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

namespace
{
uint8_t* AllocateStreamBytes(uint32_t count)
{
    return static_cast<uint8_t*>(MallocLabeled(count != 0 ? count : 16, 16, kMemPhysics, 0, __FILE__, __LINE__));
}
} // namespace

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t byteCount)
    : m_OwnsBuffer(buffer == nullptr)
    , m_Capacity(byteCount)
    , m_Buffer(buffer != nullptr ? buffer : AllocateStreamBytes(byteCount))
{
    // A caller's buffer is there to be read: all of it counts as written.
    if (!m_OwnsBuffer)
        m_Size = byteCount;
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        FreeLabeled(m_Buffer, kMemPhysics);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    // Also grows when the bytes would exactly fill the buffer: 4000 written plus 96 reaches a
    // capacity of 4096, which becomes 8192. A write of 5000 bytes would add 10000 instead. The sum
    // is 64-bit so that it can't wrap.
    if (uint64_t(m_Size) + count >= m_Capacity)
    {
        const uint32_t capacity = m_Capacity + (count <= kGrowth ? kGrowth : 2 * count);
        uint8_t* grown = AllocateStreamBytes(capacity);
        if (m_Size != 0)
            std::memcpy(grown, m_Buffer, m_Size);
        // A caller's buffer stays the caller's to free; from here on the stream owns its copy.
        if (m_OwnsBuffer)
            FreeLabeled(m_Buffer, kMemPhysics);
        m_Buffer = grown;
        m_Capacity = capacity;
        m_OwnsBuffer = true;
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_Size, source, count);
    m_Size += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    const uint32_t available = m_Size > m_ReadPosition ? m_Size - m_ReadPosition : 0;
    const uint32_t copied = count < available ? count : available;
    if (copied != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, copied);
    m_ReadPosition += copied;
    return copied;
}
