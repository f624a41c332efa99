/*
 * Tests that the mutex can be locked again by its owner, shuts out other threads and protects a
 * shared counter. Most checks ask a second thread to try the lock, because a try by the owner
 * succeeds and proves nothing.
 */
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
struct Contender
{
    Mutex* mutex;
    // Starts at -1, so a thread that never ran can't be mistaken for a refused (0) or successful
    // (1) lock.
    std::atomic<int> acquired {-1};
};

void* TryFromAnotherThread(void* data)
{
    Contender* contender = static_cast<Contender*>(data);
    bool locked = contender->mutex->TryLock();
    // Gives the lock back at once, so probing leaves the mutex as it was.
    if (locked)
        contender->mutex->Unlock();
    contender->acquired = locked ? 1 : 0;
    return nullptr;
}

int TryLockElsewhere(Mutex& mutex)
{
    Contender contender {&mutex};
    Thread thread;
    thread.Run(&TryFromAnotherThread, &contender);
    thread.WaitForExit();
    return contender.acquired.load();
}
} // namespace

TEST(Mutex, LockedTwiceByOneThreadNeedsTwoUnlocks)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    // Two locks and one unlock leave the mutex held, so the other thread must still fail.
    EXPECT_EQ(TryLockElsewhere(mutex), 0);
    mutex.Unlock();
    EXPECT_EQ(TryLockElsewhere(mutex), 1);
}

TEST(Mutex, ScopedLockReleasesAtScopeEnd)
{
    Mutex mutex;
    {
        Mutex::ScopedLock lock(mutex);
        Mutex::ScopedLock again(mutex);
        EXPECT_EQ(TryLockElsewhere(mutex), 0);
    }
    EXPECT_EQ(TryLockElsewhere(mutex), 1);
}

TEST(Mutex, SerialisesIncrementsFromManyThreads)
{
    struct Shared
    {
        Mutex mutex;
        long counter = 0;
    } shared;
    constexpr int kThreads = 4;
    constexpr int kIncrements = 20000;
    Thread threads[kThreads];
    for (Thread& thread : threads)
        thread.Run(
            [](void* data) -> void*
            {
                Shared* s = static_cast<Shared*>(data);
                for (int i = 0; i < kIncrements; ++i)
                {
                    Mutex::ScopedLock lock(s->mutex);
                    ++s->counter;
                }
                return nullptr;
            },
            &shared);
    for (Thread& thread : threads)
        thread.WaitForExit();
    // 4 * 20000 = 80000; a lost update would give less.
    EXPECT_EQ(shared.counter, long(kThreads) * kIncrements);
}
