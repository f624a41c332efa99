#include "Runtime/Serialization/Files/RingBufferMemoryFileData.h"

#include <cstring>

RingBufferMemoryFileData::RingBufferMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label)
    , m_Base(0)
    , m_Held(label)
    , m_Free(label)
    , m_HeldBytes(0)
    , m_BlockSize(blockSize != 0 ? blockSize : 65536)
    , m_Closed(false)
    , m_NonBlocking(true)
{
    m_Held.reserve(8);
    m_Free.reserve(8);
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    {
        Mutex::ScopedLock lock(m_Mutex);
        m_Closed = true;
        m_NonBlocking = true;
    }
    m_Semaphore.Signal();
    for (uint8_t* block : m_Held)
        FreeLabeled(block, m_Label);
    for (uint8_t* block : m_Free)
        FreeLabeled(block, m_Label);
}

bool RingBufferMemoryFileData::LockData(void*& data)
{
    data = nullptr;
    return false;
}

void RingBufferMemoryFileData::UnlockData(void*) { }

uint64_t RingBufferMemoryFileData::Read(uint64_t position, uint64_t length, void* buffer)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (position < m_Base || length == 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t end = m_Base + m_HeldBytes;
    uint64_t done = 0;
    while (done < length && position + done < end)
    {
        uint64_t at = position + done;
        size_t blockIndex = size_t((at - m_Base) / m_BlockSize);
        if (blockIndex >= m_Held.size())
            break;
        uint64_t offset = (at - m_Base) % m_BlockSize;
        uint64_t piece = m_BlockSize - offset;
        if (piece > length - done)
            piece = length - done;
        if (piece > end - at)
            piece = end - at;
        memcpy(out + done, m_Held[blockIndex] + offset, size_t(piece));
        done += piece;
    }
    return done;
}

uint64_t RingBufferMemoryFileData::Write(uint64_t position, uint64_t length, const void* data)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint64_t done = 0;
    while (done < length)
    {
        m_Mutex.Lock();
        // A release, throttling switched off or destruction wakes the producer. Releases signal
        // whether or not it waits, so a wake is only a reason to look again at what is held.
        while (!m_NonBlocking && m_HeldBytes > kMaxBlocksAhead * m_BlockSize)
        {
            m_Mutex.Unlock();
            m_Semaphore.Wait();
            m_Mutex.Lock();
        }
        uint64_t at = position + done;
        if (at < m_Base || at != m_Base + m_HeldBytes)
        {
            m_Mutex.Unlock();
            break;
        }
        size_t blockIndex = size_t((at - m_Base) / m_BlockSize);
        uint64_t offset = (at - m_Base) % m_BlockSize;
        if (blockIndex >= m_Held.size())
        {
            uint8_t* block;
            if (!m_Free.empty())
            {
                block = m_Free.back();
                m_Free.pop_back();
            }
            else
            {
                block = static_cast<uint8_t*>(RADIR_MALLOC(m_Label, size_t(m_BlockSize)));
            }
            m_Held.push_back(block);
        }
        uint8_t* target = m_Held[blockIndex] + offset;
        m_Mutex.Unlock();

        uint64_t piece = m_BlockSize - offset;
        if (piece > length - done)
            piece = length - done;
        // The consumer only reads below the held end and never frees the block being filled.
        memcpy(target, in + done, size_t(piece));

        m_Mutex.Lock();
        m_HeldBytes += piece;
        m_Mutex.Unlock();
        done += piece;
    }
    return done;
}

void RingBufferMemoryFileData::SetLength(uint64_t) { }

uint64_t RingBufferMemoryFileData::GetSize()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Base + m_HeldBytes;
}

uint64_t RingBufferMemoryFileData::GetHeldBytes()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_HeldBytes;
}

uint64_t RingBufferMemoryFileData::GetBase()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Base;
}

void RingBufferMemoryFileData::SetBlocking(bool on)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (on)
    {
        // No reset of the semaphore: a waiting producer looks again at what is held after every
        // wake, so a stale signal costs one look while a lost one would strand it.
        if (!m_Closed)
            m_NonBlocking = false;
    }
    else
    {
        m_NonBlocking = true;
        m_Semaphore.Signal();
    }
}

void RingBufferMemoryFileData::Release(uint64_t position)
{
    Mutex::ScopedLock lock(m_Mutex);
    size_t released = 0;
    // Only whole blocks go: the producer may be filling the one after the last full block.
    while (released < m_Held.size() && m_Base + m_BlockSize < position && m_HeldBytes >= m_BlockSize)
    {
        m_Free.push_back(m_Held[released]);
        m_Base += m_BlockSize;
        m_HeldBytes -= m_BlockSize;
        ++released;
    }
    if (released == 0)
        return;
    m_Held.erase(m_Held.begin(), m_Held.begin() + released);
    if (!m_NonBlocking)
        m_Semaphore.Signal();
}
