#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The interface behind which every heap and temporary allocator serves the memory manager.
// Alignments that reach an allocator from the manager are multiples of 16.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* pointer, size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Frees the block when this allocator owns it; false (and nothing done) otherwise.
    virtual bool TryDeallocate(void* pointer);
    virtual bool Contains(const void* pointer) = 0;
    virtual size_t GetPtrSize(const void* pointer) const = 0;
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_TotalRequestedBytes; }
    virtual size_t GetReservedMemorySize() const { return m_TotalReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakRequestedBytes; }
    virtual size_t GetBookKeepingMemorySize() const { return m_BookKeepingMemoryUsage; }
    virtual int GetNumberOfAllocations() const { return m_NumAllocations; }

    // Per-thread set-up and tear-down, and the per-frame upkeep the player loop drives.
    virtual void ThreadInitialize(BaseAllocator* allocator) { (void)allocator; }
    virtual void ThreadCleanup() { }
    virtual void FrameMaintenance(bool cleanup) { (void)cleanup; }

    const char* GetName() const { return m_Name; }
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    void AddAllocationStatistics(size_t requested, size_t bookkeeping)
    {
        m_TotalRequestedBytes += requested;
        m_BookKeepingMemoryUsage += bookkeeping;
        m_NumAllocations += 1;
        UpdatePeak();
    }
    void RemoveAllocationStatistics(size_t requested, size_t bookkeeping)
    {
        m_TotalRequestedBytes -= requested;
        m_BookKeepingMemoryUsage -= bookkeeping;
        m_NumAllocations -= 1;
    }
    void UpdatePeak()
    {
        if (m_TotalRequestedBytes > m_PeakRequestedBytes)
            m_PeakRequestedBytes = m_TotalRequestedBytes;
    }

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    int m_NumAllocations = 0;
    size_t m_TotalRequestedBytes = 0;
    size_t m_TotalReservedBytes = 0;
    size_t m_PeakRequestedBytes = 0;
    size_t m_BookKeepingMemoryUsage = 0;
};
