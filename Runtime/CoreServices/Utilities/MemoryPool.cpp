/*
 * Serves fixed-size blocks from a free list threaded through the blocks themselves, and adds a
 * whole bubble when that list runs empty. Freed blocks go to the front of the list, so the last
 * one returned is the next one handed out. A separate list holds the registered pools, and its
 * shut-down callback destroys them together with the list.
 */
#include "Runtime/CoreServices/Utilities/MemoryPool.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <new>

namespace
{
constexpr int kPageSize = 4096;

// Whole multiples stay as they are: 4096 gives 4096, 4097 gives 8192.
int RoundUpToPages(int size)
{
    return (size + kPageSize - 1) / kPageSize * kPageSize;
}
} // namespace

MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label, int alignment)
    : m_BlockSize(blockSize < 8 ? 8 : blockSize)
    , m_Bubbles(label)
    , m_Alignment(alignment)
    , m_Label(label)
{
    // A bubble smaller than one block would hand out blocks that overrun it.
    m_BubbleSize = RoundUpToPages(bubbleSize < m_BlockSize ? m_BlockSize : bubbleSize);
    // Bytes after the last whole block stay unused: 24-byte blocks in a 4096-byte bubble give 170
    // blocks and leave 16 bytes.
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
}

MemoryPool::~MemoryPool()
{
    // Frees the memory under every block, handed out or not, without running destructors for
    // objects still placed in them.
    for (void* bubble : m_Bubbles)
        FreeLabeled(bubble, m_Label);
}

void* MemoryPool::Allocate()
{
    return Allocate(size_t(m_BlockSize));
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > size_t(m_BlockSize))
    {
        WriteLogEntry(FormatString("requested larger amount than block size! requested: %d, blocksize: %d", int(size),
                          m_BlockSize)
                          .c_str(),
            0, __FILE_NAME__, __LINE__, kLogModeError, 0);
        return nullptr;
    }
    if (m_FreeList == nullptr && m_AllocNewPages)
        AddBubble();
    // AddBubble leaves the list empty when it gets no memory, so the list is tested a second time.
    if (m_FreeList == nullptr)
    {
        WriteLogEntry("out of memory!", 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
        return nullptr;
    }
    void* block = m_FreeList;
    // The link to the next free block sits in this block's first word, and the caller receives it
    // uncleared.
    m_FreeList = *static_cast<void**>(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    *static_cast<void**>(block) = m_FreeList;
    m_FreeList = block;
}

void MemoryPool::AddBubble()
{
    char* bubble = static_cast<char*>(MallocLabeled(size_t(m_BubbleSize), size_t(m_Alignment), m_Label,
        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (bubble == nullptr)
        return;
    m_Bubbles.push_back(bubble);
    // Links the blocks in address order, so a new bubble is handed out from its start upwards; the
    // last block then points to the previous list.
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i)
        *reinterpret_cast<void**>(bubble + size_t(i) * size_t(m_BlockSize))
            = bubble + size_t(i + 1) * size_t(m_BlockSize);
    *reinterpret_cast<void**>(bubble + size_t(m_BlocksPerBubble - 1) * size_t(m_BlockSize)) = m_FreeList;
    m_FreeList = bubble;
}

namespace
{
// A plain pointer that is null at load time, so a static initialiser of another unit can register
// a pool before this unit's own have run.
dynamic_array<MemoryPool*>* gRegisteredPools = nullptr;

void CreateRegisteredPoolList(void*)
{
    if (gRegisteredPools != nullptr)
        return;
    void* memory = AllocateForNew(sizeof(dynamic_array<MemoryPool*>), kMemPoolAlloc, 16, __FILE__, __LINE__);
    gRegisteredPools = new (memory) dynamic_array<MemoryPool*>(kMemPoolAlloc);
}

void DestroyRegisteredPools(void*)
{
    if (gRegisteredPools == nullptr)
        return;
    for (MemoryPool* pool : *gRegisteredPools)
    {
        pool->~MemoryPool();
        FreeLabeled(pool, kMemPoolAlloc);
    }
    gRegisteredPools->~dynamic_array<MemoryPool*>();
    FreeLabeled(gRegisteredPools, kMemPoolAlloc);
    gRegisteredPools = nullptr;
}

StartupShutdownRegistration gRegisteredPoolsRegistration(&CreateRegisteredPoolList, &DestroyRegisteredPools, 0);
} // namespace

void RegisterMemoryPool(MemoryPool* pool)
{
    // A pool registered before the start-up callbacks still gets destroyed at shut-down.
    CreateRegisteredPoolList(nullptr);
    gRegisteredPools->push_back(pool);
}
