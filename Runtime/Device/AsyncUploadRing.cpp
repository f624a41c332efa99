#include "Runtime/Device/AsyncUploadRing.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>

AsyncUploadRing::AsyncUploadRing(uint32_t capacity)
    : m_Data(static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemGfxDevice, capacity, 16)))
    , m_Capacity(capacity)
{
}

AsyncUploadRing::~AsyncUploadRing()
{
    RADIR_FREE(kMemGfxDevice, m_Data);
}

uint8_t* AsyncUploadRing::Allocate(uint32_t n)
{
    uint32_t start = 0;
    if (!m_Wrapped)
    {
        if (m_Capacity - m_Write >= n)
            start = m_Write;
        else
        {
            // Wrapping: the bytes before the read position (all of them when the ring is empty).
            if ((m_Read == m_Write ? m_Capacity : m_Read) < n)
                return nullptr;
            m_EndMark = m_Write;
            m_Write = 0;
            m_Wrapped = true;
        }
    }
    else
    {
        // One byte stays free so that a full ring never looks empty. An empty ring that wrapped
        // leaves its read position behind the block at 0: nothing fits until that is released.
        if (uint64_t(m_Read) < uint64_t(m_Write) + n + 1)
            return nullptr;
        start = m_Write;
    }
    m_Write = start + n;
    return m_Data + start;
}

void AsyncUploadRing::Release(uint32_t n)
{
    if (m_Wrapped && m_Read >= m_EndMark && m_Write != 0)
    {
        m_Read = 0;
        m_Wrapped = false;
    }
    m_Read = std::min(m_Read + n, m_Wrapped ? m_EndMark : m_Write);
}
