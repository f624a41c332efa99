#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>

namespace animrt::memory
{
// Carves allocations out of large blocks and gives memory back only all at once (Reset), for
// data that lives exactly as long as its owning asset. Single blocks are never freed.
//
//   block: [next | data start | usable size] pad to 16 [ usable size bytes ... ]
//   head -> block -> block -> tail (cursor inside the tail)
class ChainedAllocator final : public Allocator
{
public:
    struct Block
    {
        Block* next;
        uint8_t* dataStart;
        size_t usableSize;
    };
    static_assert(sizeof(Block) == 24);
    // Header plus the worst alignment padding of the data start.
    static constexpr size_t kBlockOverhead = sizeof(Block) + 15;
    static constexpr size_t kDefaultBlockSize = 4096;

    ChainedAllocator() = default;
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override { }

    // Starts a block of exactly size usable bytes behind the chain (nothing for 0), so that a
    // blob of known size lands in one block. Null, chain unchanged, when no memory can be had.
    Block* Reserve(size_t size);
    void Reset();
    // Reset, and the next chain starts with one block of what this one held: records made again
    // in the same order and sizes then lie together in it.
    void ResetKeepingSize();

    Block* GetHead() const { return m_Head; }
    Block* GetTail() const { return m_Tail; }
    uint8_t* GetCursor() const { return m_Cursor; }
    size_t GetBlockSize() const { return m_BlockSize; }
    size_t CountBlocks() const;
    // What the chain holds up to the cursor, alignment padding included.
    size_t GetUsedBytes() const;

private:
    Block* AppendBlock(size_t payload);

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uint8_t* m_Cursor = nullptr;
    size_t m_BlockSize = kDefaultBlockSize;
    size_t m_FirstBlockSize = 0; // 0: m_BlockSize
};
} // namespace animrt::memory
