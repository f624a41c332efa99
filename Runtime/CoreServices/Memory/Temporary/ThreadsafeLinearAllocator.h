#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <atomic>
#include <cstdint>

// A lock-free bump allocator over a few large blocks shared by all threads, for memory handed
// between jobs within a few frames. A block is reused once all of its allocations are freed;
// requests that no block can take go to label "TempOverflow".
//
// Each allocation has a 16-byte header before its user pointer: the requested size, then a tag:
//
//   bits 0-7 block index | 8 from TempOverflow | 9-31 distance from the range start to the user
//   pointer | 32-59 0xD06F00D live, 0xDCDCDCD freed | 60-63 frame index
//
// Threads: allocation and free are one atomic add each on the current block; m_Mutex is taken
// only to change the current block. A block's live count is raised before its offset is claimed,
// so a block is never reset while an allocation in it is being made.
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    struct Block
    {
        char* memory;
        std::atomic<uint32_t> usedOffset;
        std::atomic<int32_t> allocationCount;
    };

    ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    void FrameMaintenance(bool cleanup) override;

    int GetBlockCount() const { return m_BlockCount.load(std::memory_order_acquire); }
    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(std::memory_order_acquire); }
    int GetOverflowAllocationCount() const { return m_OverflowCount.load(std::memory_order_acquire); }
    // The tag of a live allocation, for tests and diagnostics.
    static uint64_t GetTag(const void* pointer);

private:
    struct Header
    {
        uint64_t size;
        uint64_t tag;
    };
    static_assert(sizeof(Header) == 16, "linear allocation header");

    static Header* HeaderOf(const void* pointer)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(Header));
    }
    // Under m_Mutex: makes another block current; false when none can be had.
    bool SelectNewBlock(int current);
    void* AllocateOverflow(size_t needed, size_t size, size_t alignment);
    void* Finish(char* rangeStart, size_t size, size_t alignment, uint64_t blockBits);

    Block* m_Blocks = nullptr;
    uint32_t m_BlockSize;
    uint32_t m_MaxBlockCount;
    std::atomic<int> m_BlockCount {0};
    std::atomic<int> m_CurrentBlock {-1};
    std::atomic<int> m_OverflowCount {0};
    Mutex m_Mutex;
    std::atomic<int> m_FrameIndex {0};
};
