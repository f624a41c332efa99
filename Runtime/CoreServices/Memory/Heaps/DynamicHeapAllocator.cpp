/*
 * Supplies the heap's log, console, sleep and thread calls outside the template, and holds its one
 * explicit instantiation.
 */
#include "Runtime/CoreServices/Memory/Heaps/DynamicHeapAllocator.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Threads/Thread.h"

void ReportHeapSizeOverflow()
{
    WriteLogEntry("Size overflow in allocator.", 0, __FILE__, __LINE__, 0x11, 0);
}

void ReportLargeAllocationProbeFailed(int attempt, size_t size)
{
    PrintToConsole(
        "DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n", attempt,
        static_cast<unsigned long long>(size));
}

void ReportLargeAllocationOutOfMemory(size_t size)
{
    PrintToConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n",
        static_cast<unsigned long long>(size));
}

// The wait grows with each attempt: 0.05, 0.1, 0.15, then 0.2, as AllocateLarge does not sleep
// after its fifth try.
void SleepBeforeLargeAllocationRetry(int attempt)
{
    Thread::Sleep(attempt * 0.05);
}

bool HeapCallerIsMainThread()
{
    return Thread::CurrentThreadIsMainThread();
}

// Pairs with the extern template declaration in the header.
template class DynamicHeapAllocator<LowLevelAllocator>;
