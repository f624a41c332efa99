#include "Runtime/CoreServices/Threads/BiasedSpinLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
void TakeLockTimes(BiasedSpinLock& lock, uint32_t times)
{
    for (uint32_t i = 0; i < times; ++i)
        BiasedSpinLock::ScopedLock scoped(lock);
}
} // namespace

// The bias goes to a thread that takes the lock alone for a run, is taken away by the first use
// from another thread, and comes back only after a longer run.
TEST(BiasedSpinLock, TheBiasFollowsRunsOfOneThreadAndIsRevokedByAnother)
{
    if (!BiasedSpinLock::IsBiasAvailable())
        GTEST_SKIP() << "no process-wide memory barrier here";
    BiasedSpinLock lock;
    EXPECT_FALSE(lock.IsBiased());
    TakeLockTimes(lock, BiasedSpinLock::kRebiasRun - 1);
    EXPECT_FALSE(lock.IsBiased());
    TakeLockTimes(lock, 1);
    EXPECT_TRUE(lock.IsBiased());

    std::thread([&lock] { TakeLockTimes(lock, 1); }).join();
    EXPECT_FALSE(lock.IsBiased());
    TakeLockTimes(lock, BiasedSpinLock::kRebiasRun);
    EXPECT_FALSE(lock.IsBiased()); // the run doubled
    TakeLockTimes(lock, BiasedSpinLock::kRebiasRun);
    EXPECT_TRUE(lock.IsBiased());

    // Another thread's long run does not take the bias from its owner.
    std::thread([&lock] { TakeLockTimes(lock, 4 * BiasedSpinLock::kRebiasRun); }).join();
    EXPECT_FALSE(lock.IsBiased());
}

// The owner on its own path and other threads on the inner lock never share the section: each
// thread holds the lock a little while, checking that nobody else entered, and the others come
// rarely enough that the owner keeps regaining its bias between them. Some of the owner's sections
// outlast the revoker's memory barrier, which is when a revoker that did not wait would get in.
TEST(BiasedSpinLock, TheOwnerAndOtherThreadsExcludeEachOther)
{
    BiasedSpinLock lock;
    std::atomic<int> inside {0};
    std::atomic<int> overlaps {0};
    uint64_t counter = 0;
    auto section = [&](bool longHold)
    {
        BiasedSpinLock::ScopedLock scoped(lock);
        if (inside.fetch_add(1, std::memory_order_relaxed) != 0)
            overlaps.fetch_add(1, std::memory_order_relaxed);
        uint64_t seen = counter;
        if (longHold)
        {
            auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
            while (std::chrono::steady_clock::now() < until)
                __builtin_ia32_pause();
        }
        counter = seen + 1;
        inside.fetch_sub(1, std::memory_order_relaxed);
    };

    constexpr int kOthers = 2;
    std::atomic<bool> ownerDone {false};
    std::atomic<int> otherEntries {0};
    std::vector<std::thread> others;
    for (int t = 0; t < kOthers; ++t)
        others.emplace_back(
            [&, t]
            {
                while (!ownerDone)
                {
                    section(false);
                    ++otherEntries;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5 + t));
                }
            });
    constexpr int kOwnerEntries = 400000;
    int rebiased = 0;
    bool wasBiased = false;
    for (int i = 0; i < kOwnerEntries; ++i)
    {
        section(i % 64 == 0);
        bool biased = lock.IsBiased();
        rebiased += biased && !wasBiased;
        wasBiased = biased;
    }
    ownerDone = true;
    for (std::thread& other : others)
        other.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, uint64_t(kOwnerEntries) + uint64_t(otherEntries.load()));
    if (BiasedSpinLock::IsBiasAvailable())
    {
        EXPECT_GT(rebiased, 10);
    }
}
