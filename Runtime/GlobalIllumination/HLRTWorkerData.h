#pragma once

#include "Platform/GIKit/ThreadGroupInterfaces.h"
#include "Platform/System/Semaphore.h"

class Thread;

// One GI worker's hand-over record. The dispatcher writes the task and then signals start; the
// worker reads the task only after start, and clears it and resets start before it signals done;
// the dispatcher reads nothing of it after done.
struct HLRTWorkerData
{
    Thread* thread = nullptr;
    Enlighten::TaskProcessor* task = nullptr;
    Semaphore start;
    Semaphore done;
};
