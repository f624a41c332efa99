#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"

// A pool of fixed-size blocks carved from "bubbles" (page-multiple allocations) that are
// allocated on demand and returned to the system only when the pool is destroyed. Free blocks
// form a list through their first word. Not locked: one owner thread.
class MemoryPool
{
public:
    // The flag and the name are accepted for the callers' sake and not kept. The block size is
    // raised to 8, the bubble size to the block size and then to a multiple of 4096.
    MemoryPool(
        bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label, int alignment = 16);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (with an error logged) when size exceeds the block size or memory runs out.
    void* Allocate();
    void* Allocate(size_t size);
    // Pushes the block on the free list; null is ignored. The block's origin is not checked.
    void Deallocate(void* block);

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

private:
    void AddBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_FreeList = nullptr;
    bool m_AllocNewPages = true;
    int m_Alignment;
    MemoryLabel m_Label;
};

// Adds a pool (allocated with label PoolAlloc) to the list that the shut-down callbacks destroy.
void RegisterMemoryPool(MemoryPool* pool);
