#pragma once

#include "Runtime/CoreServices/Threads/SpinLock.h"

#include <atomic>
#include <cstdint>

// A spin lock that one thread, its owner, enters without a locked instruction: a plain store of
// its "inside" flag, a compiler fence and a load of the "revoked" flag. Any other thread first
// takes the inner spin lock, revokes the bias (sets "revoked", then a process-wide memory barrier
// so that the owner's flag store is visible or the owner sees "revoked") and waits for the owner
// to leave; from then on everyone, the owner included, takes the inner lock. The owner is the
// first thread that takes the inner lock kRebiasRun times in a row; once it has done so again
// after a revocation the bias comes back. Every revocation doubles that run (up to a cap), so
// that a barrier is paid at most once per few thousand entries of the owner, each of which saved
// a locked instruction.
//
// Without the process-wide barrier (an old kernel, or the thread sanitizer, which cannot see it)
// the bias is never given and this is the inner spin lock. Not recursive.
class BiasedSpinLock
{
public:
    static constexpr uint32_t kRebiasRun = 64;
    static constexpr uint32_t kMaxRebiasRun = 4096;

    class ScopedLock
    {
    public:
        explicit ScopedLock(BiasedSpinLock& lock)
            : m_Lock(lock)
            , m_Biased(lock.Lock())
        {
        }
        ~ScopedLock() { m_Lock.Unlock(m_Biased); }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        BiasedSpinLock& m_Lock;
        bool m_Biased;
    };

    // True when entered on the owner's path; pass the answer to Unlock.
    bool Lock()
    {
        if (m_Owner.load(std::memory_order_relaxed) == CurrentThreadToken())
        {
            m_OwnerInside.store(true, std::memory_order_relaxed);
            // The revoker's barrier orders this store before the load below on the hardware.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!m_Revoked.load(std::memory_order_acquire))
                return true;
            m_OwnerInside.store(false, std::memory_order_release);
        }
        LockSlow();
        return false;
    }
    void Unlock(bool biased)
    {
        if (biased)
        {
            std::atomic_signal_fence(std::memory_order_seq_cst);
            m_OwnerInside.store(false, std::memory_order_release);
            return;
        }
        m_Lock.Unlock();
    }

    // True when the owner's path is open (for tests).
    bool IsBiased() const { return !m_Revoked.load(std::memory_order_acquire); }
    // False where the process-wide barrier is missing or the build cannot use it.
    static bool IsBiasAvailable();

private:
    // Unique among live threads: the thread's control block.
    static uintptr_t CurrentThreadToken() { return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()); }
    void LockSlow();

    // Set under m_Lock by the thread that becomes the owner, and never to another thread's token,
    // so no live thread can mistake itself for the owner. (A thread that reuses the control block
    // of an owner that has exited is the owner: it is the only one with that token.)
    std::atomic<uintptr_t> m_Owner {0};
    std::atomic<bool> m_OwnerInside {false};
    // Written only under m_Lock; true while the owner's path is closed.
    std::atomic<bool> m_Revoked {true};
    SpinLock m_Lock;
    // Under m_Lock.
    uintptr_t m_RunThread = 0;
    uint32_t m_RunLength = 0;
    uint32_t m_RebiasRun = kRebiasRun;
};
