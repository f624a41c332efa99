/*
 * Hands out texture entries from fixed-size blocks, so an entry keeps its address until it is
 * freed. Blocks form a linked list, and each chains its free slots by index. Allocate and Free try
 * the block they last used before walking the list. Blocks are returned to the memory manager only
 * when the pool is destroyed.
 */
#include "Runtime/Device/Metal/MetalTextureEntryPool.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

// The first byte of a free slot holds the index of the next free one. Indices and the count are
// bytes, so a block can have at most 255 entries.
struct MetalTextureEntryPool::Block
{
    alignas(MetalTextureEntry) unsigned char slots[kEntriesPerBlock][sizeof(MetalTextureEntry)];
    Block* next;
    uint8_t freeHead; // index of the first free slot
    uint8_t freeCount;

    MetalTextureEntry* Slot(int index) { return reinterpret_cast<MetalTextureEntry*>(slots[index]); }
    bool Contains(const MetalTextureEntry* entry) const
    {
        const unsigned char* at = reinterpret_cast<const unsigned char*>(entry);
        return at >= slots[0] && at < slots[0] + sizeof(slots);
    }
};

MetalTextureEntryPool::~MetalTextureEntryPool()
{
    // Entries still live at exit hold textures; their slots are not on the free list.
    for (Block* block = m_First; block != nullptr;)
    {
        bool isFree[kEntriesPerBlock] = {};
        // Bounded by the count, because the chain has no end marker: the initial last link points
        // one past the block.
        for (int i = block->freeHead, n = 0; n < block->freeCount; ++n)
        {
            isFree[i] = true;
            i = block->slots[i][0];
        }
        for (int i = 0; i < kEntriesPerBlock; ++i)
        {
            if (!isFree[i])
                block->Slot(i)->~MetalTextureEntry();
        }
        Block* next = block->next;
        block->~Block();
        RADIR_FREE(kMemGfxDevice, block);
        block = next;
    }
}

MetalTextureEntry* MetalTextureEntryPool::Allocate()
{
    Block* block = m_LastAllocated != nullptr && m_LastAllocated->freeCount != 0 ? m_LastAllocated : nullptr;
    Block* last = nullptr;
    for (Block* candidate = m_First; block == nullptr && candidate != nullptr; candidate = candidate->next)
    {
        if (candidate->freeCount != 0)
            block = candidate;
        // When no block has room, this ends as the tail, where the new block is appended.
        last = candidate;
    }
    if (block == nullptr)
    {
        void* memory = RADIR_MALLOC(kMemGfxDevice, sizeof(Block));
        block = new (memory) Block;
        block->next = nullptr;
        for (int i = 0; i < kEntriesPerBlock; ++i)
            block->slots[i][0] = uint8_t(i + 1);
        block->freeHead = 0;
        block->freeCount = kEntriesPerBlock;
        (last != nullptr ? last->next : m_First) = block;
    }
    m_LastAllocated = block;
    const int index = block->freeHead;
    // The link must be read before the constructor below overwrites that byte.
    block->freeHead = block->slots[index][0];
    block->freeCount -= 1;
    return new (block->slots[index]) MetalTextureEntry();
}

MetalTextureEntryPool::Block* MetalTextureEntryPool::BlockOf(const MetalTextureEntry* entry) const
{
    if (m_LastFreed != nullptr && m_LastFreed->Contains(entry))
        return m_LastFreed;
    for (Block* block = m_First; block != nullptr; block = block->next)
    {
        if (block->Contains(entry))
            return block;
    }
    return nullptr;
}

void MetalTextureEntryPool::Free(MetalTextureEntry* entry)
{
    Block* block = entry != nullptr ? BlockOf(entry) : nullptr;
    if (block == nullptr)
        return;
    entry->~MetalTextureEntry();
    const int index = int(reinterpret_cast<unsigned char*>(entry) - block->slots[0]) / int(sizeof(MetalTextureEntry));
    // Written after the destructor, as the link shares the entry's memory. Freeing slot 5 with
    // head 9 stores 9 in slot 5 and makes 5 the head, so it is reused first.
    block->slots[index][0] = block->freeHead;
    block->freeHead = uint8_t(index);
    block->freeCount += 1;
    m_LastFreed = block;
}

int MetalTextureEntryPool::GetBlockCount() const
{
    int count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

MetalTextureEntryPool& GetMetalTextureEntryPool()
{
    static MetalTextureEntryPool s_Pool;
    return s_Pool;
}
