#include "Runtime/CoreServices/Threads/BiasedSpinLock.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#define RADIR_BIASED_LOCK 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RADIR_BIASED_LOCK 0
#endif
#endif
#ifndef RADIR_BIASED_LOCK
#define RADIR_BIASED_LOCK 1
#endif

namespace
{
// 0 not asked yet, 1 registered, -1 unavailable.
std::atomic<int> s_ProcessBarrierState {0};

bool RegisterProcessBarrier()
{
    int state = s_ProcessBarrierState.load(std::memory_order_acquire);
    if (state == 0)
    {
        long registered = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0);
        state = registered == 0 ? 1 : -1;
        s_ProcessBarrierState.store(state, std::memory_order_release);
    }
    return state == 1;
}

// Every running thread of the process executes a full memory barrier before this returns.
void ProcessWideBarrier()
{
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}
} // namespace

bool BiasedSpinLock::IsBiasAvailable()
{
    return RADIR_BIASED_LOCK && RegisterProcessBarrier();
}

void BiasedSpinLock::LockSlow()
{
    m_Lock.Lock();
    uintptr_t self = CurrentThreadToken();
    if (!m_Revoked.load(std::memory_order_relaxed))
    {
        // The bias was only ever given after registration, so the barrier is available.
        m_Revoked.store(true, std::memory_order_relaxed);
        ProcessWideBarrier();
        for (int spins = 0; m_OwnerInside.load(std::memory_order_acquire); ++spins)
        {
            if (spins < 64)
                __builtin_ia32_pause();
            else
                sched_yield();
        }
        m_RunLength = 0;
        if (m_RebiasRun < kMaxRebiasRun)
            m_RebiasRun *= 2;
    }
    if (m_RunThread == self)
        ++m_RunLength;
    else
    {
        m_RunThread = self;
        m_RunLength = 1;
    }
    if (m_RunLength < m_RebiasRun)
        return;
    uintptr_t owner = m_Owner.load(std::memory_order_relaxed);
    if ((owner == 0 || owner == self) && IsBiasAvailable())
    {
        // This thread holds the inner lock, so it is not inside on the owner's path; others wait
        // for the inner lock and revoke again.
        m_Owner.store(self, std::memory_order_relaxed);
        m_Revoked.store(false, std::memory_order_release);
    }
    m_RunLength = 0;
}

#undef RADIR_BIASED_LOCK
