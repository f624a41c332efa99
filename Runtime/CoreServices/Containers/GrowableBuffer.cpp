/*
 * Keeps one labelled heap block with its capacity and the count of bytes written. Copying, moving
 * and destruction all go through Release, which restores the empty state, and Append gets its room
 * from Reserve. A failed allocation ends the process, so callers get no error to check.
 */
#include "Runtime/CoreServices/Containers/GrowableBuffer.h"

#include "Runtime/CoreServices/Containers/ContainerAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>
#include <utility>

GrowableBuffer::GrowableBuffer(const GrowableBuffer& other)
{
    *this = other;
}

GrowableBuffer& GrowableBuffer::operator=(const GrowableBuffer& other)
{
    // Release below would otherwise free the very bytes about to be copied.
    if (this == &other)
        return *this;
    // A copy has the source's capacity and its bytes.
    Release();
    if (other.m_Capacity != 0)
    {
        m_Data = static_cast<uint8_t*>(MallocLabeled(other.m_Capacity, kAlignment, kMemUtility, 0, "", __LINE__));
        if (m_Data == nullptr)
            ContainerAllocationFailed("GrowableBuffer", other.m_Capacity);
        m_Capacity = other.m_Capacity;
        if (other.m_Size != 0)
            memcpy(m_Data, other.m_Data, other.m_Size);
    }
    m_Size = other.m_Size;
    return *this;
}

GrowableBuffer::GrowableBuffer(GrowableBuffer&& other) noexcept
{
    *this = std::move(other);
}

GrowableBuffer& GrowableBuffer::operator=(GrowableBuffer&& other) noexcept
{
    if (this != &other)
    {
        Release();
        // After Release this object is empty, so the swaps leave the source empty and reusable.
        std::swap(m_Data, other.m_Data);
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Size, other.m_Size);
    }
    return *this;
}

GrowableBuffer::~GrowableBuffer()
{
    Release();
}

void GrowableBuffer::Release()
{
    FreeLabeled(m_Data, kMemUtility);
    m_Data = nullptr;
    m_Capacity = 0;
    m_Size = 0;
}

void GrowableBuffer::Reserve(size_t capacity)
{
    // Never shrinks. Growth may move the block, so fetch GetData again afterwards.
    if (capacity <= m_Capacity)
        return;
    uint8_t* data = static_cast<uint8_t*>(ReallocLabeled(m_Data, capacity, kAlignment, kMemUtility, 0, "", __LINE__));
    if (data == nullptr)
        ContainerAllocationFailed("GrowableBuffer", capacity);
    m_Data = data;
    m_Capacity = capacity;
}

void GrowableBuffer::Append(const void* data, size_t size)
{
    size_t needed = 0;
    if (__builtin_add_overflow(m_Size, size, &needed))
        ContainerAllocationFailed("GrowableBuffer", SIZE_MAX);
    // With capacity 64 and size 60, adding 10 bytes reserves 128, while adding 200 reserves
    // exactly 260.
    if (needed > m_Capacity)
        Reserve(needed > m_Capacity * 2 ? needed : m_Capacity * 2);
    // An empty append may pass null, which memcpy must not receive.
    if (size != 0)
        memcpy(m_Data + m_Size, data, size);
    m_Size = needed;
}
