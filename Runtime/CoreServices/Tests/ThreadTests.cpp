/*
 * Checks the thread wrapper through its whole life: naming, start, quit signal, join, restart and
 * priority. A Thread record belongs to its creator and can be used again after WaitForExit. Since
 * the bodies are plain functions with one pointer argument, tests pass atomics or the record
 * itself through that pointer. Names and priorities are partly applied by the new thread as it
 * starts, which is why some tests have to wait or accept more than one outcome.
 */
#include "Runtime/CoreServices/Tests/JobTestSupport.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace
{
// Keeps a thread alive until the test sets the flag, polling about once a millisecond.
void* WaitForRelease(void* flag)
{
    std::atomic<bool>* release = static_cast<std::atomic<bool>*>(flag);
    while (!release->load())
        Thread::Sleep(0.001);
    return nullptr;
}
} // namespace

TEST(Thread, MainThreadIdentityIsTheRecordedThread)
{
    // Records the calling thread as the main one, which the identity checks below compare against.
    Thread::InitializeMainThreadID();
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    EXPECT_TRUE(Thread::EqualsCurrentThreadID(Thread::GetMainThreadID()));

    // Minus one would reveal that the body never ran, which zero could not.
    std::atomic<int> seenAsMain {-1};
    Thread thread;
    thread.Run(
        [](void* result) -> void*
        {
            static_cast<std::atomic<int>*>(result)->store(Thread::CurrentThreadIsMainThread() ? 1 : 0);
            return nullptr;
        },
        &seenAsMain);
    thread.WaitForExit();
    EXPECT_EQ(seenAsMain.load(), 0);
}

TEST(Thread, NamesAreVisibleToTheSystemAndCutToFifteenCharacters)
{
    std::atomic<bool> release {false};
    Thread shortName;
    shortName.SetName("Worker Thread");
    Thread longName;
    longName.SetName("BatchDeleteObjects");
    ASSERT_TRUE(shortName.Run(&WaitForRelease, &release));
    ASSERT_TRUE(longName.Run(&WaitForRelease, &release));

    // The names are set by the threads themselves as they start.
    std::vector<std::string> names;
    // Polls for at least two seconds in the worst case and keeps the last list, so the checks
    // below can report a missing name.
    for (int attempt = 0; attempt < 2000; ++attempt)
    {
        names = ThreadNamesOfProcess();
        bool both = std::count(names.begin(), names.end(), "Worker Thread") == 1
            && std::count(names.begin(), names.end(), "BatchDeleteObje") == 1;
        if (both)
            break;
        Thread::Sleep(0.001);
    }
    // Both threads are released and joined before the names are checked, since they would
    // otherwise wait forever on a flag that is about to go out of scope.
    release = true;
    shortName.WaitForExit();
    longName.WaitForExit();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Worker Thread"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "BatchDeleteObje"), 1);
}

TEST(Thread, TruncateNameKeepsTheSystemLimit)
{
    // Fifteen characters and the terminator, the most Linux accepts for a thread name.
    char buffer[16];
    Thread::TruncateName("BatchDeleteObjects", buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "BatchDeleteObje");
    Thread::TruncateName("RadirPreload", buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "RadirPreload");
}

TEST(Thread, WaitForExitSignalsALoopingBodyAndReturnsItsResult)
{
    Thread thread;
    ASSERT_TRUE(thread.Run(
        [](void* record) -> void*
        {
            // The body receives its own record, so it can poll for the quit signal.
            Thread* self = static_cast<Thread*>(record);
            while (!self->IsQuitSignaled())
                Thread::Sleep(0.0005);
            return record;
        },
        &thread));
    EXPECT_TRUE(thread.IsRunning());
    // True raises the quit signal before joining; without it the loop would never end and the join
    // would block.
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetResult(), &thread);

    // The record can start the thread again.
    ASSERT_TRUE(thread.Run([](void*) -> void* { return nullptr; }, nullptr));
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsRunning());
    // A new start clears the quit signal left from the first run, or a looping body would stop at
    // once.
    EXPECT_FALSE(thread.IsQuitSignaled());
}

// Not under ThreadSanitizer: its join interceptor forgets the thread before the join fails, and
// the detach that follows a failed self-join then aborts in the sanitizer's own check.
#if !defined(__SANITIZE_THREAD__)
TEST(Thread, JoiningItselfLogsBothErrorsAndLeavesTheRecordNotRunning)
{
    // Static: the detached thread may still be leaving ThreadEntry when the test ends.
    static Thread thread;
    static std::atomic<bool> done {false};
    thread.SetName("SelfJoiner");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(thread.Run(
        [](void*) -> void*
        {
            thread.WaitForExit(false);
            done = true;
            return nullptr;
        },
        nullptr));
    // The failed self-join detached the thread, so nothing can join it any more and the flag is
    // the only sign that it got through.
    while (!done.load())
        Thread::Sleep(0.001);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("***Thread 'SelfJoiner' tried to join itself!***"), std::string::npos) << output;
    // On Linux 35 is EDEADLK, which pthread_join returns when a thread tries to join itself.
    EXPECT_NE(output.find("Error joining threads: 35"), std::string::npos) << output;
    EXPECT_FALSE(thread.IsRunning());
}
#endif

TEST(Thread, PriorityMapsOntoTheSchedulingRange)
{
    // A real-time style range: minimum 15, maximum 99, created at 31.
    Thread::SchedulingRange range {15, 99};
    struct Case
    {
        ThreadPriority priority;
        int expected;
    };
    // Normal keeps the creation priority and below normal lies halfway from the minimum to it: 15
    // + (31 - 15) / 2 = 23. A value outside the named priorities falls to the minimum, as low
    // does.
    for (Case c : {Case {kHighPriority, 99}, Case {kNormalPriority, 31}, Case {kBelowNormalPriority, 23},
             Case {kLowPriority, 15}, Case {static_cast<ThreadPriority>(3), 15}})
        EXPECT_EQ(Thread::MapPriority(c.priority, 31, range), c.expected) << c.priority;

    // Rounds toward zero: 15 + (30 - 15) / 2 = 22.
    EXPECT_EQ(Thread::MapPriority(kBelowNormalPriority, 30, range), 22);
}

TEST(Thread, SetPriorityOnARunningThreadUnderTheDefaultPolicyKeepsItUsable)
{
    std::atomic<bool> release {false};
    Thread thread;
    // Set before the thread exists, so the record has to keep it until the start.
    thread.SetPriority(kHighPriority);
    ASSERT_TRUE(thread.Run(&WaitForRelease, &release));
    thread.SetPriority(kBelowNormalPriority);
    thread.SetPriority(kNormalPriority);
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    release = true;
    thread.WaitForExit();
}

// The thread applies its priority as it starts while the creator, right after Run, and the body,
// at once, set one: the three met on the record unordered (a race under ThreadSanitizer).
TEST(Thread, APrioritySetByTheCreatorAndByTheBodyWhileTheThreadStartsIsKept)
{
    // Repeats the start because the order of the two writes changes from run to run.
    for (int round = 0; round < 20; ++round)
    {
        Thread thread;
        thread.SetPriority(kHighPriority);
        ASSERT_TRUE(thread.Run(
            [](void* record) -> void*
            {
                static_cast<Thread*>(record)->SetPriority(kLowPriority);
                return nullptr;
            },
            &thread));
        thread.SetPriority(kBelowNormalPriority);
        thread.WaitForExit();
        // Read after the join, when both writes are done. Either may have come last, but the
        // initial high priority must have been replaced.
        const ThreadPriority kept = thread.GetPriority();
        EXPECT_TRUE(kept == kLowPriority || kept == kBelowNormalPriority) << kept;
    }
}

TEST(Thread, SleepSplitsSecondsAndNanoseconds)
{
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // The fraction becomes nanoseconds, so 2.25 gives 2 seconds and 250000000; a negative time
    // becomes zero instead of an invalid request.
    for (Case c :
        {Case {0.0015, 0, 1500000}, Case {2.25, 2, 250000000}, Case {0.0, 0, 0}, Case {-1.0, 0, 0}, Case {1.0, 1, 0}})
    {
        Thread::SleepTime time = Thread::SplitSleepTime(c.seconds);
        EXPECT_EQ(time.seconds, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(time.nanoseconds, c.nanoseconds) << c.seconds;
    }
}
