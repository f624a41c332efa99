#pragma once

#include "Platform/System/DispatchSemaphore.h"

#include <atomic>
#include <cstdint>

// The workers' wake-up count. A positive count is signals nobody has taken yet, a negative one
// is the number of sleeping workers. Signals never raise the count above the worker count, so a
// burst of scheduling cannot leave workers spinning through stale signals, and a signal that
// finds no sleeper costs one atomic operation and no system call.
//
// Sleepers are woken in a chain: the signalling thread (most often the main thread, which then
// waits for the work) wakes one and leaves the others to it, so it makes one system call however
// many workers the work wants, and each woken worker wakes the next before it looks for work.
//
// Threads: any thread may signal; workers wait. Both counts are atomic.
class JobQueueSemaphore
{
public:
    explicit JobQueueSemaphore(int32_t maximum)
        : m_Maximum(maximum)
    {
    }
    JobQueueSemaphore(const JobQueueSemaphore&) = delete;
    JobQueueSemaphore& operator=(const JobQueueSemaphore&) = delete;

    // Adds up to `count` signals (at most up to the maximum) and wakes that many sleepers: one here,
    // the rest through the chain.
    void Signal(int32_t count);
    // Takes a signal, sleeping until one arrives; a woken sleeper passes on a wake-up still owed.
    void WaitForSignal();
    // Takes a signal when one is there; never sleeps.
    bool TryTakeSignal();

    int32_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }
    // Whether some thread is inside the system call that wakes a sleeper.
    bool IsWaking() const { return m_WakesUnderWay.load(std::memory_order_relaxed) != 0; }

private:
    bool TakeChainedWake();
    void WakeOne();

    std::atomic<int32_t> m_Count {0};
    // Sleepers that signals have counted as woken but nobody has woken yet.
    std::atomic<int32_t> m_ChainedWakes {0};
    std::atomic<int32_t> m_WakesUnderWay {0};
    int32_t m_Maximum;
    DispatchSemaphore m_Semaphore;
};
