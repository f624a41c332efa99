#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

// The single allocator behind label "TempAlloc": it forwards every call to the calling thread's
// own allocator, found through a thread-local slot, and keeps a table of the thread allocators
// for statistics.
//
// Threads: the slot is per thread and needs no lock; the table changes only under s_TableMutex.
template<class ThreadAllocator> class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreadAllocators = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) const override;
    bool IsAssigned() const override { return t_ThreadAllocator != nullptr; }

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;

    // Installs `allocator` (a ThreadAllocator) as the calling thread's.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Removes, destroys and frees (label "Manager") the calling thread's allocator.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    ThreadAllocator* GetThreadAllocator() const { return t_ThreadAllocator; }

private:
    template<typename Accumulate> size_t SumOverThreads(Accumulate accumulate) const;

    // constinit: units that read it through the explicit instantiation must not expect a
    // thread-local initialiser, which would be a call through an undefined weak symbol.
    static constinit thread_local ThreadAllocator* t_ThreadAllocator;
    static Mutex s_TableMutex;
    static ThreadAllocator* s_ThreadAllocators[kMaxThreadAllocators];
    static int s_InstanceCount;
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
