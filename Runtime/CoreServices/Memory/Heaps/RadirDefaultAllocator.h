#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/AllocationHeader.h"
#include "Runtime/CoreServices/Memory/Heaps/AllocationPageMap.h"
#include "Runtime/CoreServices/Memory/Heaps/LowLevelAllocator.h"
#include "Runtime/CoreServices/Threads/BiasedSpinLock.h"

// The general allocator over the system heap: each block carries an AllocationHeader, and the
// page map records every user pointer so that Contains answers in four indexed steps.
//
// Threads: m_Lock guards the statistics and the page map; the system calls run outside it. The
// sections are a few dozen instructions (a node allocation at most), never re-entered, so a spin
// lock serves: a system mutex (recursive, like every engine mutex) cost more than the page map.
// Most blocks of an allocator are made and freed on one thread (the main thread for the default
// label), so the lock is biased to that thread: it enters without a locked instruction.
template<class LLAllocator> class RadirDefaultAllocator final : public BaseAllocator
{
public:
    // Bookkeeping counted per block: the header and the worst-case padding.
    static constexpr size_t kBlockBookkeeping = 23;

    explicit RadirDefaultAllocator(const char* name)
        : BaseAllocator(name)
    {
    }

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) const override { return AllocationHeader::GetRequestedSize(pointer); }
    // The statistics are read under the lock too: a memory report on one thread meets blocks made
    // on another (a screenshot writer's buffers).
    size_t GetAllocatedMemorySize() const override
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        return m_TotalRequestedBytes;
    }
    size_t GetPeakAllocatedMemorySize() const override
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        return m_PeakRequestedBytes;
    }
    int GetNumberOfAllocations() const override
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        return m_NumAllocations;
    }
    // Every block adds its size plus kBlockBookkeeping to the reserved bytes and kBlockBookkeeping
    // to the bookkeeping, so both follow from the live count and bytes in use.
    size_t GetReservedMemorySize() const override
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        return m_TotalRequestedBytes + kBlockBookkeeping * static_cast<size_t>(m_NumAllocations);
    }
    size_t GetBookKeepingMemorySize() const override
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        return kBlockBookkeeping * static_cast<size_t>(m_NumAllocations) + m_PageMap.GetBookKeepingBytes();
    }

    int GetPageMapRegionCount() const { return m_PageMap.GetRegionCount(); }
    bool IsLockBiased() const { return m_Lock.IsBiased(); }

private:
    // Inlined into the calls that make and free blocks: they are the whole of those calls.
    __attribute__((always_inline)) bool RegisterAllocation(void* user, size_t size);
    // Under the lock; false when the pointer is not one of ours.
    __attribute__((always_inline)) bool UnregisterAllocation(void* user);

    AllocationPageMap m_PageMap;
    mutable BiasedSpinLock m_Lock;
    bool m_RegionOverflowReported = false;
};

// Logged once per allocator when its blocks spread over more 4 GiB regions than the page map
// holds inline; the blocks stay usable.
void ReportPageMapRegionOverflow();

template<class LLAllocator> inline bool RadirDefaultAllocator<LLAllocator>::RegisterAllocation(void* user, size_t size)
{
    bool usedOverflowRegion = false;
    bool report = false;
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        if (!m_PageMap.Set(user, usedOverflowRegion))
            return false;
        m_TotalRequestedBytes += size;
        m_NumAllocations += 1;
        UpdatePeak();
        if (usedOverflowRegion && !m_RegionOverflowReported)
            report = m_RegionOverflowReported = true;
    }
    // Outside the lock: logging may allocate from this very allocator.
    if (report)
        ReportPageMapRegionOverflow();
    return true;
}

template<class LLAllocator> inline bool RadirDefaultAllocator<LLAllocator>::UnregisterAllocation(void* user)
{
    if (!m_PageMap.Clear(user))
        return false;
    size_t size = AllocationHeader::GetRequestedSize(user);
    m_TotalRequestedBytes -= size;
    m_NumAllocations -= 1;
    return true;
}

template<class LLAllocator> inline void* RadirDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    size_t needed = AllocationHeader::CalculateNeededAllocationSize(size, alignment);
    if (needed < size)
        return nullptr;
    void* base = LLAllocator::Malloc(needed);
    if (base == nullptr)
        return nullptr;
    void* user = AllocationHeader::Initialize(base, size, alignment);
    if (!RegisterAllocation(user, size))
    {
        LLAllocator::Free(base, needed);
        return nullptr;
    }
    return user;
}

template<class LLAllocator>
void* RadirDefaultAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t needed = AllocationHeader::CalculateNeededAllocationSize(size, alignment);
    if (needed < size)
        return nullptr;

    // Unregister before the system call: once realloc returns, another thread may be handed the
    // old address and register it.
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        if (!UnregisterAllocation(pointer))
            return nullptr;
    }
    size_t oldSize = AllocationHeader::GetRequestedSize(pointer);
    size_t oldPadding = AllocationHeader::GetPadding(pointer);
    void* oldBase = AllocationHeader::GetBase(pointer);
    size_t oldNeeded = AllocationHeader::CalculateNeededAllocationSize(oldSize, alignment);
    char* base = static_cast<char*>(LLAllocator::Realloc(oldBase, needed, oldNeeded));
    if (base == nullptr)
    {
        RegisterAllocation(pointer, oldSize);
        return nullptr;
    }
    size_t newPadding = AllocationHeader::GetPadding(reinterpret_cast<uintptr_t>(base), alignment);
    if (newPadding != oldPadding)
        memmove(base + newPadding + AllocationHeader::kSize, base + oldPadding + AllocationHeader::kSize,
            oldSize < size ? oldSize : size);
    void* user = AllocationHeader::Initialize(base, size, alignment);
    if (!RegisterAllocation(user, size))
    {
        LLAllocator::Free(base, needed);
        return nullptr;
    }
    return user;
}

template<class LLAllocator> void RadirDefaultAllocator<LLAllocator>::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

template<class LLAllocator> inline bool RadirDefaultAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    {
        BiasedSpinLock::ScopedLock lock(m_Lock);
        if (!UnregisterAllocation(pointer))
            return false;
    }
    // Every block was asked with at least the size at the smallest alignment.
    LLAllocator::Free(AllocationHeader::GetBase(pointer),
        AllocationHeader::CalculateNeededAllocationSize(AllocationHeader::GetRequestedSize(pointer), 16));
    return true;
}

template<class LLAllocator> bool RadirDefaultAllocator<LLAllocator>::Contains(const void* pointer)
{
    BiasedSpinLock::ScopedLock lock(m_Lock);
    return m_PageMap.Test(pointer);
}

extern template class RadirDefaultAllocator<LowLevelAllocator>;
