/*
 * Routes memory calls to an allocator held in a thread-local slot, so allocating and freeing take
 * no lock here. A thread must call ThreadInitialize first; before that, and after ThreadCleanup,
 * Allocate returns null and the pointer queries answer false or zero. A second, static table lists
 * the allocators of all threads up to its size, and the memory totals are summed from it under a
 * mutex. Slot, table and mutex are static, so they belong to the template instantiation and not to
 * one instance.
 */
#include "Runtime/CoreServices/Memory/Temporary/TLSAllocator.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"

template<class ThreadAllocator>
constinit thread_local ThreadAllocator* TLSAllocator<ThreadAllocator>::t_ThreadAllocator = nullptr;
template<class ThreadAllocator> Mutex TLSAllocator<ThreadAllocator>::s_TableMutex;
template<class ThreadAllocator>
ThreadAllocator* TLSAllocator<ThreadAllocator>::s_ThreadAllocators[kMaxThreadAllocators] = {};
template<class ThreadAllocator> int TLSAllocator<ThreadAllocator>::s_InstanceCount = 0;

template<class ThreadAllocator>
TLSAllocator<ThreadAllocator>::TLSAllocator(const char* name)
    : BaseAllocator(name)
{
    // The result is carried out of the locked scope so that the log call runs without holding
    // s_TableMutex.
    bool second = false;
    {
        Mutex::ScopedLock lock(s_TableMutex);
        second = ++s_InstanceCount > 1;
    }
    // A second instance is reported but still constructed, and it shares the slot and the table
    // with the first.
    if (second)
        WriteLogEntry("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, __FILE__,
            __LINE__, 1, 0);
}

template<class ThreadAllocator> TLSAllocator<ThreadAllocator>::~TLSAllocator()
{
    Mutex::ScopedLock lock(s_TableMutex);
    --s_InstanceCount;
}

template<class ThreadAllocator> void* TLSAllocator<ThreadAllocator>::Allocate(size_t size, size_t alignment)
{
    // Null here means the thread has no allocator, which the caller sees as a failed allocation.
    ThreadAllocator* allocator = t_ThreadAllocator;
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template<class ThreadAllocator>
void* TLSAllocator<ThreadAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    ThreadAllocator* allocator = t_ThreadAllocator;
    return allocator != nullptr ? allocator->Reallocate(pointer, size, alignment) : nullptr;
}

template<class ThreadAllocator> void TLSAllocator<ThreadAllocator>::Deallocate(void* pointer)
{
    if (ThreadAllocator* allocator = t_ThreadAllocator)
        allocator->TryDeallocate(pointer);
}

template<class ThreadAllocator> bool TLSAllocator<ThreadAllocator>::TryDeallocate(void* pointer)
{
    ThreadAllocator* allocator = t_ThreadAllocator;
    return allocator != nullptr && allocator->TryDeallocate(pointer);
}

template<class ThreadAllocator> bool TLSAllocator<ThreadAllocator>::Contains(const void* pointer)
{
    // Only the calling thread's allocator is asked, so the same pointer can get different answers
    // on different threads.
    ThreadAllocator* allocator = t_ThreadAllocator;
    return allocator != nullptr && allocator->Contains(pointer);
}

template<class ThreadAllocator> size_t TLSAllocator<ThreadAllocator>::GetPtrSize(const void* pointer) const
{
    ThreadAllocator* allocator = t_ThreadAllocator;
    return allocator != nullptr ? allocator->GetPtrSize(pointer) : 0;
}

template<class ThreadAllocator>
template<typename Accumulate>
size_t TLSAllocator<ThreadAllocator>::SumOverThreads(Accumulate accumulate) const
{
    // Held for the whole walk: ThreadCleanup must take the same mutex to remove an entry before it
    // destroys the allocator, so no listed allocator disappears while it is being read.
    Mutex::ScopedLock lock(s_TableMutex);
    size_t total = 0;
    for (ThreadAllocator* allocator : s_ThreadAllocators)
        if (allocator != nullptr)
            total += accumulate(allocator);
    return total;
}

template<class ThreadAllocator> size_t TLSAllocator<ThreadAllocator>::GetAllocatedMemorySize() const
{
    return SumOverThreads([](ThreadAllocator* allocator) { return allocator->GetAllocatedMemorySize(); });
}

template<class ThreadAllocator> size_t TLSAllocator<ThreadAllocator>::GetReservedMemorySize() const
{
    return SumOverThreads([](ThreadAllocator* allocator) { return allocator->GetReservedMemorySize(); });
}

template<class ThreadAllocator> size_t TLSAllocator<ThreadAllocator>::GetBookKeepingMemorySize() const
{
    return SumOverThreads([](ThreadAllocator* allocator) { return allocator->GetBookKeepingMemorySize(); });
}

template<class ThreadAllocator> void TLSAllocator<ThreadAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    // The cast is unchecked; the argument must really be a ThreadAllocator.
    ThreadAllocator* threadAllocator = static_cast<ThreadAllocator*>(allocator);
    t_ThreadAllocator = threadAllocator;
    Mutex::ScopedLock lock(s_TableMutex);
    // A thread beyond the table's size is served but not counted.
    for (ThreadAllocator*& entry : s_ThreadAllocators)
    {
        // The first hole is reused: with entries 0 and 2 taken, the new allocator goes into entry
        // 1.
        if (entry == nullptr)
        {
            entry = threadAllocator;
            break;
        }
    }
}

template<class ThreadAllocator> void TLSAllocator<ThreadAllocator>::ThreadCleanup()
{
    ThreadAllocator* allocator = t_ThreadAllocator;
    // A repeated call, or one on a thread that was never initialised, ends here.
    if (allocator == nullptr)
        return;
    // The order matters: the slot is cleared, then the table entry, and only then is the object
    // destroyed, so neither path still leads to it.
    t_ThreadAllocator = nullptr;
    {
        Mutex::ScopedLock lock(s_TableMutex);
        for (ThreadAllocator*& entry : s_ThreadAllocators)
            if (entry == allocator)
                entry = nullptr;
    }
    // The object is destroyed by hand because its storage goes back to the memory manager; it must
    // therefore have been constructed in memory taken under kMemManager.
    allocator->~ThreadAllocator();
    GetMemoryManager().Deallocate(allocator, kMemManager);
}

template<class ThreadAllocator> void TLSAllocator<ThreadAllocator>::FrameMaintenance(bool cleanup)
{
    // Maintains the calling thread's allocator only, so each thread has to make this call for
    // itself.
    if (ThreadAllocator* allocator = t_ThreadAllocator)
        allocator->FrameMaintenance(cleanup);
}

// The member definitions are visible only here, so another ThreadAllocator type needs its own
// instantiation line beside this one.
template class TLSAllocator<StackAllocator>;
