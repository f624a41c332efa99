#pragma once

#include <pthread.h>

// The system identity of a thread.
using ThreadID = pthread_t;

// Scheduling priority of an engine thread, mapped onto the system policy's range when applied.
enum ThreadPriority : int
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};
