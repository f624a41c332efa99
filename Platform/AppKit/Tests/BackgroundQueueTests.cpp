#include "Platform/AppKit/BackgroundQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

TEST(BackgroundQueue, WorkRunsInOrderOffTheCallingThread)
{
    std::vector<int> order; // written by the worker only, read after the wait
    std::atomic<bool> offThread {true};
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i)
    {
        DispatchToBackgroundQueue(
            [&order, &offThread, caller, i]
            {
                offThread = offThread && std::this_thread::get_id() != caller;
                order.push_back(i);
            });
    }
    WaitForBackgroundQueue();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_TRUE(offThread);
    WaitForBackgroundQueue(); // nothing queued: returns at once
}

// Not under ThreadSanitizer: it keeps a thread of its own in a forked child and ends a child
// that starts one after a fork of a process with threads.
#if !defined(__SANITIZE_THREAD__)
namespace
{
size_t ThreadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}
} // namespace

// A child forked after the wait inherits no worker: not its lock, nor a stack the leak checker
// cannot read. The next work starts a worker again. Counted in a child of its own, where no other
// test has left a thread.
TEST(BackgroundQueue, AnEmptiedQueueKeepsNoThreadAndStartsOneForLaterWork)
{
    WaitForBackgroundQueue();
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(20);
        for (int round = 0; round < 3; ++round)
        {
            std::atomic<bool> ran {false};
            DispatchToBackgroundQueue([&ran] { ran = true; });
            WaitForBackgroundQueue();
            if (!ran)
                _exit(10 + round);
            if (ThreadCount() != 1)
                _exit(20 + round);
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // 1x: the work of round x did not run; 2x: a thread was left after round x.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

// A child forked while the worker runs has no worker thread: its queue starts afresh (a worker of
// its own, none of the parent's work) and ends without joining a thread it never had.
TEST(BackgroundQueue, AForkedChildRunsItsOwnWorkAndEndsCleanly)
{
    std::atomic<int> parentRuns {0};
    DispatchToBackgroundQueue([&parentRuns] { ++parentRuns; });
    WaitForBackgroundQueue();
    // Forked while the worker runs this, not while its thread is still being made: a child forked
    // amid a thread's creation inherits the sanitizer's thread registry locked.
    std::atomic<bool> running {false};
    DispatchToBackgroundQueue(
        [&running]
        {
            running = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
    while (!running)
        std::this_thread::yield();
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(20); // a hang fails the test instead of stopping it
        int runs = 0;
        DispatchToBackgroundQueue([&runs] { ++runs; });
        WaitForBackgroundQueue();
        std::exit(runs == 1 ? 0 : 3); // static destructors run
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    WaitForBackgroundQueue();
    EXPECT_EQ(parentRuns, 1);
}
#endif
