#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <atomic>
#include <cstdint>

// A first-in first-out queue of fixed-size records between exactly one producer thread and one
// consumer thread, without locks. Records live in a chain of power-of-two blocks; a record never
// spans two blocks, so the tail of a block too short for one more record is counted as written
// and skipped by both sides:
//
//   head                      tail
//   [r r r r . .skip] -> [r r r . . . .]
//    ^read      ^write=size   ^read ^write
//
// The producer owns the tail pointer and the write positions; the consumer owns the head pointer
// and the read positions. Write positions and block links are published with release stores, so
// the consumer sees a record's bytes once it sees the position past them.
class BlockRecordQueue
{
public:
    static constexpr uint32_t kUnlimited = 0xFFFFFFFFu;

    BlockRecordQueue(uint32_t recordSize, uint32_t blockSize, MemoryLabel label, uint32_t byteLimit = kUnlimited);
    ~BlockRecordQueue();
    BlockRecordQueue(const BlockRecordQueue&) = delete;
    BlockRecordQueue& operator=(const BlockRecordQueue&) = delete;

    // Producer. False only when the byte limit would be exceeded.
    bool Push(const void* record);

    // Consumer. The oldest record, or null when none is visible yet; valid until PopFront.
    const void* Front();
    void PopFront();
    bool IsEmpty() { return Front() == nullptr; }

    // Bytes written and not yet read, skipped tails included; any thread, a snapshot.
    int32_t GetByteCount() const { return m_ByteCount.load(std::memory_order_acquire); }
    uint32_t GetRecordSize() const { return m_RecordSize; }
    // The size every new block gets: the block size rounded up to a power of two.
    uint32_t GetBlockAllocationSize() const { return m_BlockAllocationSize; }
    int GetBlockCount() const;

    // Frees every block and drops what was unread. Only while no producer can push; the next
    // push starts a new chain.
    void FreeBlocks();

private:
    struct Block
    {
        uint8_t* data;
        uint32_t size;
        std::atomic<int32_t> readPosition;
        std::atomic<int32_t> writePosition;
        bool ownsData;
        MemoryLabel label;
        std::atomic<Block*> next;
    };

    Block* CreateBlock();
    void DestroyBlock(Block* block);

    const uint32_t m_RecordSize;
    const uint32_t m_BlockAllocationSize;
    const MemoryLabel m_Label;
    const uint32_t m_ByteLimit;
    std::atomic<int32_t> m_ByteCount {0};
    std::atomic<Block*> m_Head {nullptr}; // consumer side
    Block* m_Tail = nullptr; // producer side
};
