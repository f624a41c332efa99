#pragma once

#include "Platform/System/DispatchSemaphore.h"

#include <atomic>
#include <cstdint>

// The workers' wake-up count. A positive count is signals nobody has taken yet, a negative one
// is the number of sleeping workers. Signals never raise the count above the worker count, so a
// burst of scheduling cannot leave workers spinning through stale signals, and a signal that
// finds no sleeper costs one atomic operation and no system call.
class JobQueueSemaphore
{
public:
    explicit JobQueueSemaphore(int32_t maximum)
        : m_Maximum(maximum)
    {
    }
    JobQueueSemaphore(const JobQueueSemaphore&) = delete;
    JobQueueSemaphore& operator=(const JobQueueSemaphore&) = delete;

    // Adds up to `count` signals (at most up to the maximum) and wakes that many sleepers.
    void Signal(int32_t count);
    // Takes a signal, sleeping until one arrives.
    void WaitForSignal();
    // Takes a signal when one is there; never sleeps.
    bool TryTakeSignal();

    int32_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_Count {0};
    int32_t m_Maximum;
    DispatchSemaphore m_Semaphore;
};
