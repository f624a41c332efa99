#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

// The first step of a benchmark program that runs engine frames, as the player's start takes it:
// the main thread recorded and the engine's heaps with its temporary stack made before any job
// worker starts, so that the workers get temporary stacks of their own. Without it every
// allocation is served by the start-up heap under its one lock, which the player never sees.
inline void StartBenchmarkMainThread()
{
    Thread::InitializeMainThreadID();
    GetMemoryManager().ThreadInitialize();
}
