/*
 * Holds the whole content in one buffer that is either borrowed from the caller or owned. Writes
 * to a borrowed buffer stop at its capacity, while an owned one grows through Reallocate. Growing
 * a borrowed buffer with SetLength moves the content to an owned copy, and later writes no longer
 * reach the caller's memory.
 */
#include "Runtime/Serialization/Files/SingleBlockMemoryFileData.h"

#include <cstring>

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* buffer, uint64_t length, bool owns)
    : MemoryFileData(label)
    , m_Data(nullptr)
    , m_Length(0)
    , m_Capacity(0)
    , m_Borrowed(false)
    , m_Owned(false)
{
    if (buffer != nullptr)
    {
        m_Data = static_cast<uint8_t*>(buffer);
        m_Length = length;
        m_Capacity = length;
        m_Borrowed = !owns;
        m_Owned = owns;
    }
    else if (length != 0)
    {
        // Without a buffer, the length only reserves room; the file itself starts empty.
        Reallocate(length);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned && m_Data != nullptr)
        FreeLabeled(m_Data, m_Label);
}

// The capacity must be at least m_Length, which is what gets copied. Bytes beyond that are left
// unset, so callers clear any they expose.
void SingleBlockMemoryFileData::Reallocate(uint64_t capacity)
{
    uint8_t* data = static_cast<uint8_t*>(RADIR_MALLOC(m_Label, size_t(capacity)));
    if (m_Data != nullptr)
        memcpy(data, m_Data, size_t(m_Length));
    if (m_Owned && m_Data != nullptr)
        FreeLabeled(m_Data, m_Label);
    m_Data = data;
    m_Capacity = capacity;
    m_Borrowed = false;
    m_Owned = true;
}

bool SingleBlockMemoryFileData::LockData(void*& data)
{
    m_Mutex.Lock();
    // The pointer is the live buffer; holding m_Mutex until UnlockData keeps other threads from
    // reallocating it.
    data = m_Length != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::UnlockData(void*)
{
    m_Mutex.Unlock();
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t length, void* buffer)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (position >= m_Length)
        return 0;
    if (length > m_Length - position)
        length = m_Length - position;
    memcpy(buffer, m_Data + position, size_t(length));
    return length;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t length, const void* data)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (position + length < position)
        return 0;
    if (m_Borrowed)
    {
        if (position >= m_Capacity)
            return 0;
        // A borrowed buffer of 100 bytes takes only 10 of 20 bytes written at 90.
        if (length > m_Capacity - position)
            length = m_Capacity - position;
    }
    else if (position + length > m_Capacity)
    {
        // From capacity 100, writing 10 bytes at 100 reserves 200, and writing 500 there reserves
        // 600.
        uint64_t doubled = 2 * m_Capacity;
        Reallocate(doubled > position + length ? doubled : position + length);
    }
    if (length == 0)
        return 0;
    // A gap between the old end and the write reads as zeros.
    if (position > m_Length)
        memset(m_Data + m_Length, 0, size_t(position - m_Length));
    memcpy(m_Data + position, data, size_t(length));
    if (position + length > m_Length)
        m_Length = position + length;
    return length;
}

void SingleBlockMemoryFileData::SetLength(uint64_t length)
{
    Mutex::ScopedLock lock(m_Mutex);
    // A borrowed buffer of 100 bytes cut to 40 and then set to 60 is copied first, so that
    // clearing bytes 40 to 59 leaves the caller's memory alone.
    if (length > m_Capacity || (m_Borrowed && length > m_Length))
        Reallocate(length > m_Capacity ? length : m_Capacity);
    // Shrinking leaves old bytes behind in the buffer, so they are cleared when the file grows
    // over them.
    if (length > m_Length)
        memset(m_Data + m_Length, 0, size_t(length - m_Length));
    m_Length = length;
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Length;
}
