#pragma once

#include <atomic>
#include <sched.h>

// A non-recursive lock for critical sections of a few instructions, where a system mutex would
// cost more than the work it guards. A waiter spins with the processor's pause hint and yields
// its time slice when the holder takes long.
class SpinLock
{
public:
    class ScopedLock
    {
    public:
        explicit ScopedLock(SpinLock& lock)
            : m_Lock(lock)
        {
            m_Lock.Lock();
        }
        ~ScopedLock() { m_Lock.Unlock(); }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        SpinLock& m_Lock;
    };

    void Lock()
    {
        while (m_Locked.exchange(true, std::memory_order_acquire))
        {
            for (int spins = 0; m_Locked.load(std::memory_order_relaxed); ++spins)
            {
                if (spins < 64)
                    __builtin_ia32_pause();
                else
                    sched_yield();
            }
        }
    }
    void Unlock() { m_Locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_Locked {false};
};
