/*
 * Hands out equal-sized blocks from a mutex-guarded free list and turns to the heap when the list
 * is empty.
 */
#include "Runtime/Audio/sound/AudioBlockPool.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>

// A kept block stores the list link in its own memory, so a size of 1 grows to the size of a
// pointer.
AudioBlockPool::AudioBlockPool(size_t size, size_t alignment)
    : m_Size(std::max(size, sizeof(FreeBlock)))
    , m_Alignment(std::max(alignment, alignof(FreeBlock)))
{
}

void* AudioBlockPool::Allocate()
{
    {
        Mutex::ScopedLock lock(m_Mutex);
        if (FreeBlock* block = m_Free)
        {
            m_Free = block->next;
            return block;
        }
        ++m_HeapAllocations;
    }
    return MallocLabeled(m_Size, m_Alignment, kMemAudio, 0, __FILE__, __LINE__);
}

void AudioBlockPool::Free(void* block)
{
    if (block == nullptr)
        return;
    {
        Mutex::ScopedLock lock(m_Mutex);
        if (m_Retain)
        {
            // The link overwrites the dead object's bytes; the block freed last is reused first.
            m_Free = new (block) FreeBlock {m_Free};
            return;
        }
    }
    FreeLabeled(block, kMemAudio);
}

void AudioBlockPool::SetRetaining(bool retain)
{
    FreeBlock* kept = nullptr;
    {
        Mutex::ScopedLock lock(m_Mutex);
        m_Retain = retain;
        if (!retain)
        {
            // The list is detached under the lock, then freed outside it.
            kept = m_Free;
            m_Free = nullptr;
        }
    }
    while (kept != nullptr)
    {
        FreeBlock* next = kept->next;
        FreeLabeled(kept, kMemAudio);
        kept = next;
    }
}

size_t AudioBlockPool::GetHeapAllocationCount() const
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_HeapAllocations;
}
