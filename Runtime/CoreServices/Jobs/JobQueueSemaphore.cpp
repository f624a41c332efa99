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

    // Each signal that met a sleeper (a negative count) wakes one. The debt is recorded before the
    // first wake-up, so the sleeper it wakes sees it.
    const int32_t woken = std::min(added, std::max(0, -old));
    if (woken <= 0)
        return;
    if (woken > 1)
        m_ChainedWakes.fetch_add(woken - 1, std::memory_order_relaxed);
    WakeOne();
}

void JobQueueSemaphore::WakeOne()
{
    m_WakesUnderWay.fetch_add(1, std::memory_order_relaxed);
    m_Semaphore.Signal();
    m_WakesUnderWay.fetch_sub(1, std::memory_order_relaxed);
}

void JobQueueSemaphore::WaitForSignal()
{
    if (m_Count.fetch_sub(1, std::memory_order_acq_rel) > 0)
        return;
    m_Semaphore.Wait();
    if (TakeChainedWake())
        WakeOne();
}

// One wake-up still owed to a sleeper, when there is one. The semaphore's posts are alike, so
// whichever woken worker pays a debt, every counted sleeper is woken once.
bool JobQueueSemaphore::TakeChainedWake()
{
    int32_t owed = m_ChainedWakes.load(std::memory_order_relaxed);
    while (owed > 0)
    {
        if (m_ChainedWakes.compare_exchange_weak(owed, owed - 1, std::memory_order_relaxed))
            return true;
    }
    return false;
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
