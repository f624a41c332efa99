#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"

// A thread's LIFO arena for temporary memory: a pointer bump on one system block, no lock. What
// does not fit goes to the overflow label's allocator, and the block grows at the next frame
// maintenance after a spill.
//
// Each allocation has a 16-byte header before its user pointer (more when the alignment is
// larger): the user pointer of the allocation below it, then size << 1 | freed bit. A block freed
// out of order is only marked; its space returns once everything above it is freed.
//
// Threads: used only by the thread that owns it.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override { TryDeallocate(pointer); }
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) const override;
    void FrameMaintenance(bool cleanup) override;

    // Resizes the block; only while nothing is allocated from it. False when refused or out of
    // memory (the old block is kept then).
    bool SetBlockSize(size_t blockSize);

    size_t GetBlockSize() const { return m_BlockSize; }
    MemoryLabel GetOverflowLabel() const { return m_OverflowLabel; }
    size_t GetOverflowBytes() const { return m_OverflowBytes; }
    size_t GetOverflowPeak() const { return m_OverflowPeak; }
    bool IsEmpty() const { return m_Top == nullptr; }

    // The block size frame maintenance picks after a spill of `overflowPeak` bytes.
    static size_t GrownBlockSize(size_t blockSize, size_t overflowPeak);

private:
    struct Header
    {
        char* previous;
        uint32_t sizeAndFreed;
        uint32_t unused;
    };
    static_assert(sizeof(Header) == 16, "stack allocation header");

    static Header* HeaderOf(const void* pointer)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(Header));
    }
    static size_t SizeOf(const void* pointer) { return HeaderOf(pointer)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* pointer) { return (HeaderOf(pointer)->sizeAndFreed & 1) != 0; }
    static size_t HeaderSize(size_t alignment);

    bool InBlock(const void* pointer) const
    {
        const char* address = static_cast<const char*>(pointer);
        return address >= m_Block && address < m_Block + m_BlockSize;
    }
    char* FreePosition() const { return m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Block; }
    BaseAllocator* OverflowAllocator() const;
    void ReleaseInBlock(char* pointer);

    char* m_Block = nullptr;
    size_t m_BlockSize = 0;
    MemoryLabel m_OverflowLabel;
    char* m_Top = nullptr;
    size_t m_OverflowBytes = 0;
    size_t m_OverflowPeak = 0;
};
