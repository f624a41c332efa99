#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstring>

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
