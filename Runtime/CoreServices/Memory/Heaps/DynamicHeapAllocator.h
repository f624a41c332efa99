/*
 * Serves memory from TLSF pools that it creates on demand, and falls back to single system blocks.
 * Allocate tries the front pool, then older pools for small requests, then a new pool, and last a
 * large block with its own header. Freeing and resizing first search the pools by address range
 * and then the large blocks by exact user pointer, so a pointer needs no owner tag. Pool blocks
 * are accounted by their TLSF block size and large blocks by the requested size, and each release
 * must subtract the same measure that was added.
 */
#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/AllocationHeader.h"
#include "Runtime/CoreServices/Memory/Heaps/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/Tlsf.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

// A heap of pools, each managed by a TLSF heap, plus system blocks for requests a pool cannot
// take. The front of a pool list is its most recently successful pool. A pool goes back to the
// system as soon as its last block is freed.
//
// Threads: with locking on, m_Mutex (recursive) guards the lists and the statistics; Contains and
// GetPtrSize also take it on any thread but the main thread.
template<class LLAllocator> class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Describes one pool. The element is a system block of its own, outside the memory that the
    // TLSF heap manages.
    struct PoolElement
    {
        PoolElement* previous;
        PoolElement* next;
        tlsf_t tlsf;
        void* memory;
        // The pool size is kept in 32 bits, so the pool increment has to be below 4 GiB.
        uint32_t size;
        // Live blocks in the pool; reaching zero in TryDeallocate destroys the pool.
        uint32_t allocationCount;
    };
    struct PoolList
    {
        PoolElement* front = nullptr;
        PoolElement* back = nullptr;
    };
    // Record of one system block, allocated apart from the block and kept in a singly linked list
    // with the newest first.
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* block;
        // The address the caller holds. It lies past the header and padding, so it differs from
        // `block`, which is what the system must get back.
        void* user;
        size_t blockSize;
        size_t size;
    };

    DynamicHeapAllocator(size_t poolIncrementSize, size_t splitSize, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override { TryDeallocate(pointer); }
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) const override;
    bool CheckIntegrity() override;

    int GetPoolCount() const;
    int GetLargeAllocationCount() const;

private:
    // Locks for its scope, or does nothing when `lock` is false, so each method reads the same
    // with locking on or off.
    class OptionalLock
    {
    public:
        OptionalLock(Mutex& mutex, bool lock)
            : m_Mutex(lock ? &mutex : nullptr)
        {
            if (m_Mutex != nullptr)
                m_Mutex->Lock();
        }
        ~OptionalLock()
        {
            if (m_Mutex != nullptr)
                m_Mutex->Unlock();
        }

    private:
        Mutex* m_Mutex;
    };

    bool LockForQueries() const;
    // The split keeps small and large requests in separate pools. It compares the class-rounded
    // size, so a request just below the split size can land in the large list.
    PoolList& ListFor(size_t roundedSize) { return roundedSize < m_SplitSize ? m_SmallPools : m_LargePools; }
    PoolElement* FindPool(const void* pointer, PoolList** list = nullptr) const;
    void* AllocateFromPool(PoolElement* pool, size_t size, size_t alignment);
    PoolElement* CreatePool(PoolList& list, size_t size);
    void DestroyPool(PoolList& list, PoolElement* pool);
    void* AllocateLarge(size_t size, size_t alignment);
    LargeAllocation* FindLarge(const void* pointer, LargeAllocation*** link) const;
    static void Unlink(PoolList& list, PoolElement* pool);
    static void LinkFront(PoolList& list, PoolElement* pool);

    PoolList m_SmallPools;
    PoolList m_LargePools;
    LargeAllocation* m_LargeAllocations = nullptr;
    // Mutable because the const queries lock it too.
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolIncrementSize;
    size_t m_SplitSize;
};

// Console and log texts of the heap, shared by every instantiation.
void ReportHeapSizeOverflow();
void ReportLargeAllocationProbeFailed(int attempt, size_t size);
void ReportLargeAllocationOutOfMemory(size_t size);
void SleepBeforeLargeAllocationRetry(int attempt);
bool HeapCallerIsMainThread();

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(
    size_t poolIncrementSize, size_t splitSize, bool useLocking, const char* name)
    : BaseAllocator(name)
    , m_UseLocking(useLocking)
    , m_PoolIncrementSize(poolIncrementSize)
    , m_SplitSize(splitSize)
{
}

// Releases everything, including blocks that were never freed: those in pools go with their pool's
// memory.
template<class LLAllocator> DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
        while (list->front != nullptr)
            DestroyPool(*list, list->front);
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* large = m_LargeAllocations;
        // The list moves on before the record that holds `next` is freed.
        m_LargeAllocations = large->next;
        LLAllocator::Free(large->block, large->blockSize);
        LLAllocator::Free(large, sizeof(LargeAllocation));
    }
}

// A missing neighbour means the pool is at that end of the list, so the list's own front or back
// pointer is updated in its place.
template<class LLAllocator> void DynamicHeapAllocator<LLAllocator>::Unlink(PoolList& list, PoolElement* pool)
{
    (pool->previous != nullptr ? pool->previous->next : list.front) = pool->next;
    (pool->next != nullptr ? pool->next->previous : list.back) = pool->previous;
    pool->previous = pool->next = nullptr;
}

// The pool must not be linked anywhere, since its old links are overwritten. In an empty list it
// becomes the back as well as the front.
template<class LLAllocator> void DynamicHeapAllocator<LLAllocator>::LinkFront(PoolList& list, PoolElement* pool)
{
    pool->previous = nullptr;
    pool->next = list.front;
    (list.front != nullptr ? list.front->previous : list.back) = pool;
    list.front = pool;
}

// Counts the block in the pool and in the byte totals. The heap-wide number of allocations is left
// to Allocate, which raises it once for pool and large blocks alike.
template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPool(PoolElement* pool, size_t size, size_t alignment)
{
    void* pointer = tlsf_memalign(pool->tlsf, alignment, size);
    if (pointer == nullptr)
        return nullptr;
    pool->allocationCount += 1;
    // The block size can exceed the request. TryDeallocate subtracts the same measure, so the
    // total returns to its earlier value.
    m_TotalRequestedBytes += tlsf_block_size(pointer);
    UpdatePeak();
    return pointer;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::CreatePool(
    PoolList& list, size_t size)
{
    size_t poolSize = m_PoolIncrementSize;
    void* memory = nullptr;
    // Halves the pool size when the system refuses, as long as half the pool still exceeds the
    // request. With a 1 MiB increment and a request of 100000 bytes it tries 1048576, 524288 and
    // 262144; 131072 is out because its half is only 65536. The minimum pool size can end the loop
    // sooner.
    while (poolSize >= kTlsfMinimumPoolBytes && poolSize / 2 > size)
    {
        memory = LLAllocator::Malloc(poolSize);
        if (memory != nullptr)
            break;
        poolSize /= 2;
    }
    if (memory == nullptr)
        return nullptr;
    PoolElement* pool = static_cast<PoolElement*>(LLAllocator::Malloc(sizeof(PoolElement)));
    tlsf_t tlsf = pool != nullptr ? tlsf_create(memory, poolSize) : nullptr;
    if (tlsf == nullptr)
    {
        LLAllocator::Free(pool, sizeof(PoolElement));
        LLAllocator::Free(memory, poolSize);
        return nullptr;
    }
    *pool = PoolElement {nullptr, nullptr, tlsf, memory, static_cast<uint32_t>(poolSize), 0};
    m_TotalReservedBytes += poolSize;
    // The new pool becomes the front, the first one the next request tries.
    LinkFront(list, pool);
    return pool;
}

template<class LLAllocator> void DynamicHeapAllocator<LLAllocator>::DestroyPool(PoolList& list, PoolElement* pool)
{
    // Unlinking comes first, since it writes to the neighbours through the element's own links.
    Unlink(list, pool);
    m_TotalReservedBytes -= pool->size;
    // The TLSF heap was created inside the pool's memory, so it is shut down before that memory
    // goes. The element goes last because its fields are still read.
    tlsf_destroy(pool->tlsf);
    LLAllocator::Free(pool->memory, pool->size);
    LLAllocator::Free(pool, sizeof(PoolElement));
}

template<class LLAllocator> void* DynamicHeapAllocator<LLAllocator>::AllocateLarge(size_t size, size_t alignment)
{
    // The extra bytes cover the header and the worst padding: 1000 bytes at alignment 16 ask for
    // 1000 + 15 + 8 = 1023. A sum that wraps around comes out smaller than `size` and is refused.
    size_t blockSize = AllocationHeader::CalculateNeededAllocationSize(size, alignment);
    if (blockSize < size)
        return nullptr;
    void* block = nullptr;
    for (int attempt = 1; attempt <= 5; ++attempt)
    {
        block = LLAllocator::Malloc(blockSize);
        if (block != nullptr)
            break;
        // Four failures are reported and waited out; the fifth ends the request with null.
        if (attempt == 5)
        {
            ReportLargeAllocationOutOfMemory(size);
            return nullptr;
        }
        ReportLargeAllocationProbeFailed(attempt, size);
        SleepBeforeLargeAllocationRetry(attempt);
    }
    LargeAllocation* large = static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation)));
    if (large == nullptr)
    {
        // Without a record the block could never be found again, so it is given back at once.
        LLAllocator::Free(block, blockSize);
        return nullptr;
    }
    void* user = AllocationHeader::Initialize(block, size, alignment);
    *large = LargeAllocation {m_LargeAllocations, block, user, blockSize, size};
    m_LargeAllocations = large;
    // Only the user bytes count as reserved and requested. Header and padding go to bookkeeping,
    // 23 bytes in the example of 1000 at alignment 16.
    m_TotalReservedBytes += size;
    m_TotalRequestedBytes += size;
    m_BookKeepingMemoryUsage += blockSize - size;
    UpdatePeak();
    return user;
}

template<class LLAllocator> void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    // The heap's size-class granularity: 32 steps per power of two. Worked out before locking, so
    // that the report never runs under the heap's mutex.
    size_t rounded = AlignSizeUp(size, alignment);
    // A sum that wraps around comes out smaller than what went in, which is how both rounding
    // steps detect overflow.
    bool overflow = rounded < size;
    if (!overflow && rounded > 32)
    {
        // The granule is 1/32 of the highest power of two in the size. For 1100 bytes at alignment
        // 16, `rounded` is 1104, the power is 1024 and the granule 32, so the class size is 1120.
        // Up to 32 bytes the shift would be zero or negative, so those sizes skip this step.
        size_t granule = size_t(1) << ((63 - __builtin_clzll(rounded)) - 5);
        size_t classRounded = (rounded + granule - 1) & ~(granule - 1);
        overflow = classRounded < rounded;
        rounded = classRounded;
    }
    if (overflow)
    {
        ReportHeapSizeOverflow();
        return nullptr;
    }

    OptionalLock lock(m_Mutex, m_UseLocking);
    // The rounded size only picks the list; the pools get the original size.
    PoolList& list = ListFor(rounded);
    void* pointer = nullptr;
    if (size < m_PoolIncrementSize && list.front != nullptr)
        pointer = AllocateFromPool(list.front, size, alignment);
    // Only small requests are worth a scan of older pools, back to front.
    if (pointer == nullptr && size < m_PoolIncrementSize / 4)
    {
        // The front pool has already been tried above, so the scan stops before it.
        for (PoolElement* pool = list.back; pool != nullptr && pool != list.front; pool = pool->previous)
        {
            pointer = AllocateFromPool(pool, size, alignment);
            if (pointer != nullptr)
            {
                // A pool that had room moves to the front, so that following requests find it at
                // the first try. The break matters, as the move changes the links the loop
                // follows.
                Unlink(list, pool);
                LinkFront(list, pool);
                break;
            }
        }
    }
    // Larger requests could not pass CreatePool's test that half the pool exceeds the request.
    // With a 1 MiB increment the last size that gets a pool is 524287.
    if (pointer == nullptr && size <= (m_PoolIncrementSize - 1) / 2)
    {
        if (PoolElement* pool = CreatePool(list, size))
            pointer = AllocateFromPool(pool, size, alignment);
    }
    // Small requests end up here too when no pool has room and none can be created.
    if (pointer == nullptr)
        pointer = AllocateLarge(size, alignment);
    if (pointer != nullptr)
        m_NumAllocations += 1;
    return pointer;
}

// Searches by address range, with the end of the pool's memory excluded. It also reports the
// owning list, because DestroyPool needs the right list to repair its front and back.
template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::FindPool(
    const void* pointer, PoolList** owningList) const
{
    const char* address = static_cast<const char*>(pointer);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->front; pool != nullptr; pool = pool->next)
        {
            const char* memory = static_cast<const char*>(pool->memory);
            if (address >= memory && address < memory + pool->size)
            {
                if (owningList != nullptr)
                    *owningList = const_cast<PoolList*>(list);
                return pool;
            }
        }
    return nullptr;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation* DynamicHeapAllocator<LLAllocator>::FindLarge(
    const void* pointer, LargeAllocation*** link) const
{
    // Tracks the pointer that leads to the current record, either the list head or the previous
    // record's `next`. TryDeallocate can then unlink through it with no special case for the first
    // record.
    LargeAllocation* const* previous = &m_LargeAllocations;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
    {
        if (large->user == pointer)
        {
            if (link != nullptr)
                *link = const_cast<LargeAllocation**>(previous);
            return large;
        }
        previous = &large->next;
    }
    return nullptr;
}

template<class LLAllocator> bool DynamicHeapAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    // Null counts as handled and changes nothing.
    if (pointer == nullptr)
        return true;
    OptionalLock lock(m_Mutex, m_UseLocking);
    PoolList* list = nullptr;
    if (PoolElement* pool = FindPool(pointer, &list))
    {
        // The block size has to be read before tlsf_free gives the block back.
        m_TotalRequestedBytes -= tlsf_block_size(pointer);
        m_NumAllocations -= 1;
        pool->allocationCount -= 1;
        tlsf_free(pool->tlsf, pointer);
        // Comes after the free, since destroying the pool takes the TLSF heap and its memory away.
        if (pool->allocationCount == 0)
            DestroyPool(*list, pool);
        return true;
    }
    LargeAllocation** link = nullptr;
    LargeAllocation* large = FindLarge(pointer, &link);
    if (large == nullptr)
        return false;
    m_TotalRequestedBytes -= large->size;
    m_BookKeepingMemoryUsage -= large->blockSize - large->size;
    m_NumAllocations -= 1;
    // Mirrors the additions in AllocateLarge one by one.
    m_TotalReservedBytes -= large->size;
    *link = large->next;
    LLAllocator::Free(large->block, large->blockSize);
    LLAllocator::Free(large, sizeof(LargeAllocation));
    return true;
}

// Resizes within the owning pool when it can, and otherwise allocates, copies and frees. A null
// pointer acts as Allocate, and a size of 0 frees the block and returns null. When the new memory
// cannot be had the result is null and the old block stays valid.
template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    size_t oldSize = 0;
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        if (PoolElement* pool = FindPool(pointer))
        {
            // Read before the resize, which may merge, split or move the block.
            oldSize = tlsf_block_size(pointer);
            size_t rounded = AlignSizeUp(size, alignment);
            void* moved = rounded >= size ? tlsf_realloc(pool->tlsf, pointer, alignment, rounded) : nullptr;
            if (moved != nullptr)
            {
                // The new size is added and the peak taken before the old size is subtracted, so
                // the peak counts both blocks, as it does when the data is copied through
                // Allocate. The block stays in its pool, so no allocation count changes.
                m_TotalRequestedBytes += tlsf_block_size(moved);
                UpdatePeak();
                m_TotalRequestedBytes -= oldSize;
                return moved;
            }
        }
        else if (LargeAllocation* large = FindLarge(pointer, nullptr))
        {
            oldSize = large->size;
        }
        else
        {
            // The heap does not own this pointer, so nothing is allocated or copied.
            return nullptr;
        }
    }
    // Reached for large blocks and for pool blocks their pool could not resize. The scope above
    // has released its lock; Allocate and Deallocate take their own.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    // Copies the smaller of the two sizes, so neither block is overrun when shrinking or growing.
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

template<class LLAllocator> bool DynamicHeapAllocator<LLAllocator>::LockForQueries() const
{
    return m_UseLocking || !HeapCallerIsMainThread();
}

template<class LLAllocator> bool DynamicHeapAllocator<LLAllocator>::Contains(const void* pointer)
{
    OptionalLock lock(m_Mutex, LockForQueries());
    return FindPool(pointer) != nullptr || FindLarge(pointer, nullptr) != nullptr;
}

template<class LLAllocator> size_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    // The pointer must be a live block of this heap: whatever lies outside the pools is taken for
    // a large block, and the 8 bytes before it are read as its header. Pool blocks report their
    // TLSF block size, which may exceed the request.
    OptionalLock lock(m_Mutex, LockForQueries());
    if (FindPool(pointer) != nullptr)
        return tlsf_block_size(const_cast<void*>(pointer));
    return AllocationHeader::GetRequestedSize(pointer);
}

template<class LLAllocator> bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    // Held for the whole walk, as a free on another thread could destroy the pool being visited.
    OptionalLock lock(m_Mutex, m_UseLocking);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->front; pool != nullptr; pool = pool->next)
        {
            tlsf_check(pool->tlsf);
            tlsf_walk_pool(
                pool->tlsf, [](void*, size_t, int, void*) {}, nullptr);
        }
    return true;
}

template<class LLAllocator> int DynamicHeapAllocator<LLAllocator>::GetPoolCount() const
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    int count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->front; pool != nullptr; pool = pool->next)
            ++count;
    return count;
}

template<class LLAllocator> int DynamicHeapAllocator<LLAllocator>::GetLargeAllocationCount() const
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    int count = 0;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        ++count;
    return count;
}

// Keeps files that include this header from instantiating the heap for LowLevelAllocator
// themselves; another allocator type would still be instantiated where it is used.
extern template class DynamicHeapAllocator<LowLevelAllocator>;
