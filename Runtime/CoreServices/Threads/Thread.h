#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/ThreadTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Every engine thread is started through a Thread record, so each gets its temporary allocator,
// its name and its priority the same way.
//
// Threads: the creator owns the record; m_Running and m_QuitSignaled are read by both sides and
// published with full barriers. The priority may be set from either side (the creator after Run,
// the thread from its body) while the thread applies it at its start: m_PriorityLock orders them.
class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    // A system scheduling range, read from the policy of the running thread.
    struct SchedulingRange
    {
        int minimum;
        int maximum;
    };

    // Whole seconds and nanoseconds of a sleep, as Thread::Sleep splits its argument.
    struct SleepTime
    {
        long seconds;
        long nanoseconds;
    };

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread on `entry(userData)`. A stack size of 0 keeps the system default; the
    // processor (-1 = any) is only recorded. False when the system refuses to create the thread.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    void WaitForExit(bool signalQuit = true);
    void SignalQuit();
    bool IsQuitSignaled() const { return m_QuitSignaled.load(std::memory_order_acquire); }
    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }

    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority.load(std::memory_order_relaxed); }
    // The name must outlive the thread; set it before Run.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    int GetProcessor() const { return m_Processor; }
    // The thread's entry result, valid after WaitForExit.
    void* GetResult() const { return m_Result; }

    static void Sleep(double seconds);
    static SleepTime SplitSleepTime(double seconds);
    static void YieldProcessor();

    static ThreadID GetCurrentThreadID();
    static bool EqualsCurrentThreadID(ThreadID thread);
    // Records the calling thread as the main thread; the engine's start-up does this first of all.
    static void InitializeMainThreadID();
    static ThreadID GetMainThreadID();
    // False until the main thread has been recorded.
    static bool CurrentThreadIsMainThread();

    // The system priority for `priority` within `range`, given the priority the thread had when
    // it was created.
    static int MapPriority(ThreadPriority priority, int normalPriority, SchedulingRange range);

    // Applies the thread-name limit of this system (15 characters) to `name`, writing into
    // `buffer` of `bufferSize` bytes. Exposed for tests.
    static void TruncateName(const char* name, char* buffer, size_t bufferSize);

private:
    static void* ThreadEntry(void* record);
    // Holds m_PriorityLock.
    void ApplyPriority(ThreadID handle);

    ThreadID m_Handle {};
    std::atomic<bool> m_HasHandle {false};
    Mutex m_PriorityLock;
    // Both under m_PriorityLock: the thread reads its normal priority at its start.
    int m_NormalPriority = 0;
    bool m_NormalPriorityRead = false;
    int m_Processor = -1;

    void* m_UserData = nullptr;
    EntryFunction m_EntryFunction = nullptr;
    void* m_Result = nullptr;
    std::atomic<bool> m_Running {false};
    // Set by the thread once its allocators and priority are in place; Run waits for it.
    std::atomic<bool> m_Started {false};
    std::atomic<bool> m_QuitSignaled {false};
    std::atomic<ThreadPriority> m_Priority {kNormalPriority};
    const char* m_Name = nullptr;
};
