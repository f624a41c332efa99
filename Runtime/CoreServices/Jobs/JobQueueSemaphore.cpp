#include "Runtime/CoreServices/Jobs/JobQueueSemaphore.h"

#include <algorithm>

void JobQueueSemaphore::Signal(int32_t count)
{
    int32_t old = m_Count.load(std::memory_order_relaxed);
    int32_t added;
    do
    {
        added = std::min(count, m_Maximum - old);
        if (added <= 0)
            return;
    } while (!m_Count.compare_exchange_weak(old, old + added, std::memory_order_acq_rel, std::memory_order_relaxed));

    // Each signal that met a sleeper (a negative count) wakes one.
    for (int32_t woken = std::min(added, std::max(0, -old)); woken > 0; --woken)
        m_Semaphore.Signal();
}

void JobQueueSemaphore::WaitForSignal()
{
    if (m_Count.fetch_sub(1, std::memory_order_acq_rel) <= 0)
        m_Semaphore.Wait();
}

bool JobQueueSemaphore::TryTakeSignal()
{
    int32_t old = m_Count.load(std::memory_order_relaxed);
    while (old > 0)
    {
        if (m_Count.compare_exchange_weak(old, old - 1, std::memory_order_acq_rel, std::memory_order_relaxed))
            return true;
    }
    return false;
}
