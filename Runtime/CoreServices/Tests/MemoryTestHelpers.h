#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

// Brings the memory manager to its running state once per process, as the engine's start-up
// does: the calling (test) thread becomes the main thread and gets its temporary allocator.
inline void EnsureMemoryManagerReady()
{
    static bool ready = []
    {
        Thread::InitializeMainThreadID();
        GetMemoryManager().ThreadInitialize(0);
        return true;
    }();
    (void)ready;
}

// The allocator serving `label`, by its name.
inline const char* AllocatorNameOf(MemoryLabel label)
{
    return GetMemoryManager().GetAllocator(label)->GetName();
}

// How many whole pages of [begin, end) are not resident (all of them when the range is not mapped).
inline size_t CountAbsentPages(const void* begin, const void* end)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last <= first)
        return 0;
    std::vector<unsigned char> resident((last - first) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
        return resident.size();
    size_t absent = 0;
    for (unsigned char flags : resident)
        absent += (flags & 1) == 0 ? 1 : 0;
    return absent;
}
