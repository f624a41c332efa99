/*
 * Drives real worker threads through HLRTThreadGroup to check which tasks run, how many steps they
 * take, and how quits, restarts and stray start signals affect a dispatch. Tests hand
 * TaskProcessor records to RunOnAllThreads, which blocks until the work is done. A test that must
 * act in the middle of a task therefore dispatches from std::async and uses CountingWorker's hold
 * to keep the step open. Console output gathers in one static string shared by the tests.
 */
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GlobalIllumination/HLRTThreadGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace Enlighten;

namespace
{
// Steps `limit` times (then reports no more work), recording the threads it ran on; it can be
// held inside its first step until released.
class CountingWorker : public ITaskWorker
{
public:
    explicit CountingWorker(int limit, bool holdFirstStep = false)
        : m_Limit(limit)
        , m_Hold(holdFirstStep)
    {
    }
    // The wait gives up the mutex while the step is held, so the test can see inStep and call
    // ReleaseHold. Once m_Hold is false it stays so, and later steps pass straight through.
    bool Step(int32_t threadIndex) override
    {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            onCaller = onCaller || std::this_thread::get_id() == caller;
            lastIndex = threadIndex;
            inStep = true;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return !m_Hold; });
            inStep = false;
        }
        // The step that reaches the limit already reports no more work: a limit of 3 gives true,
        // true, false and a count of 3.
        return ++steps < m_Limit;
    }
    // Needs a worker built with holdFirstStep. Without the hold, Step sets and clears inStep under
    // one lock, so this wait could miss it and never return.
    void WaitUntilInStep()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return inStep; });
    }
    void ReleaseHold()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Hold = false;
        m_Changed.notify_all();
    }

    std::atomic<int> steps {0};
    int lastIndex = -1;
    bool inStep = false;
    bool onCaller = false;
    // Taken on the thread that builds the worker, so onCaller speaks of the dispatcher only when
    // that same thread calls RunOnAllThreads.
    std::thread::id caller = std::this_thread::get_id();

private:
    int m_Limit;
    bool m_Hold;
    // A mutex can be neither copied nor moved, so an array of workers has to be built in place
    // from temporaries, as the replacement test does.
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
};

class StopAfter : public ITaskStopCheck
{
public:
    explicit StopAfter(int queries)
        : m_Left(queries)
    {
    }
    // StopAfter(1) says stop at its first query, since 0 <= 0; StopAfter(2) answers false, then
    // true.
    bool ShouldStop() override { return --m_Left <= 0; }

private:
    int m_Left;
};

// Console lines come from every worker thread at once: gathered under a lock.
class HLRTThreadGroupTests : public testing::Test
{
protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        SetConsoleHandler(&Capture);
    }
    void TearDown() override { SetConsoleHandler(nullptr); }

    static std::string AllText()
    {
        std::lock_guard<std::mutex> lock(s_TextLock);
        return s_Text;
    }

private:
    static int Capture(int, const char* format, va_list args)
    {
        char buffer[512];
        vsnprintf(buffer, sizeof(buffer), format, args);
        std::lock_guard<std::mutex> lock(s_TextLock);
        // Text is only appended, never cleared, so a test that wants its own lines notes the
        // length first and cuts there. vsnprintf shortens a message to 511 characters.
        s_Text += buffer;
        return 0;
    }
    static inline std::mutex s_TextLock;
    static inline std::string s_Text;
};
} // namespace

TEST_F(HLRTThreadGroupTests, GroupOfOneRunsElementZeroOnItsWorkerOnly)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(1);
    group->CreateThreads();
    CountingWorker first(3);
    CountingWorker second(3);
    // Two tasks for a group of one: the second must stay untouched, because the group's size
    // decides how many elements run.
    TaskProcessor tasks[2] = {{&first, nullptr, 0, 0}, {&second, nullptr, 1, 0}};
    group->RunOnAllThreads(tasks, "phase");
    EXPECT_EQ(first.steps.load(), 3) << "without a stop check the step's result decides";
    EXPECT_FALSE(first.onCaller) << "the dispatcher only waits";
    EXPECT_EQ(second.steps.load(), 0);
    EXPECT_STREQ(group->GetThreads()[0]->GetName(), "EnlightenWorker");
    group->Release();

    EXPECT_NE(AllText().find("Setting up 1 worker threads for Enlighten.\n"), std::string::npos);
    EXPECT_NE(AllText().find("  Thread -> id: "), std::string::npos);
    EXPECT_NE(AllText().find(" -> priority: 1 \n"), std::string::npos);
}

TEST_F(HLRTThreadGroupTests, StopCheckAskingAfterOneStepStepsOnce)
{
    HLRTThreadGroup group(2);
    group.CreateThreads();
    CountingWorker stopped(100);
    CountingWorker free(4);
    StopAfter stopAfterOne(1);
    TaskProcessor tasks[2] = {{&stopped, &stopAfterOne, 0, 0}, {&free, nullptr, 1, 0}};
    group.RunOnAllThreads(tasks, "phase");
    // One step, not zero: the check is asked after a step, and its answer overrides the worker,
    // which would have gone on to 100.
    EXPECT_EQ(stopped.steps.load(), 1);
    EXPECT_EQ(free.steps.load(), 4);
    EXPECT_EQ(free.lastIndex, 1);
}

TEST_F(HLRTThreadGroupTests, CreateThreadsOnARunningGroupReplacesItsThreads)
{
    HLRTThreadGroup group(2);
    group.CreateThreads();
    const std::string before = AllText();
    group.CreateThreads();
    ASSERT_EQ(group.GetThreads().size(), 2u);
    EXPECT_TRUE(group.GetThreads()[0]->IsRunning());
    // The old records are gone; a fresh set runs the next phase.
    CountingWorker workers[2] = {CountingWorker(1), CountingWorker(1)};
    TaskProcessor tasks[2] = {{&workers[0], nullptr, 0, 0}, {&workers[1], nullptr, 1, 0}};
    group.RunOnAllThreads(tasks, "phase");
    EXPECT_EQ(workers[0].steps + workers[1].steps, 2);
    // The first set was stopped and a second one set up and started, worker by worker.
    const std::string after = AllText().substr(before.size());
    EXPECT_NE(after.find("Setting up 2 worker threads for Enlighten.\n"), std::string::npos);

    // The second call must cope with threads that are already gone. The slots remain, holding
    // null.
    group.DestroyThreads();
    group.DestroyThreads();
    ASSERT_EQ(group.GetThreads().size(), 2u);
    EXPECT_EQ(group.GetThreads()[0], nullptr);
    EXPECT_EQ(group.GetWorkers()[1], nullptr);

    HLRTThreadGroup empty(0);
    empty.CreateThreads();
    empty.RunOnAllThreads(nullptr, "phase");
}

TEST_F(HLRTThreadGroupTests, QuitDuringATaskLetsItFinishSignalDoneAndExit)
{
    HLRTThreadGroup group(1);
    group.CreateThreads();
    // With a limit of 2 and the first step held, the quit arrives while one step is still to come;
    // a final count of 2 proves the task was not cut short.
    CountingWorker held(2, true);
    TaskProcessor task {&held, nullptr, 0, 0};
    std::future<void> dispatch = std::async(std::launch::async, [&] { group.RunOnAllThreads(&task, "phase"); });
    held.WaitUntilInStep();
    // The quit as StopThreads raises it, without the join and deletion that follow: the group is
    // used from one thread at a time, and the dispatch is still running.
    Thread& worker = *group.GetThreads()[0];
    worker.SignalQuit();
    group.GetWorkers()[0]->start.Signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(worker.IsRunning()) << "left mid-task";
    held.ReleaseHold();
    ASSERT_EQ(dispatch.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "done never signalled";
    // The dispatch can return before the thread has ended, so poll, for at least ten seconds,
    // before judging.
    for (int wait = 0; wait < 10000 && worker.IsRunning(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(worker.IsRunning()) << "the worker waited on start again";
    EXPECT_EQ(held.steps.load(), 2) << "the task ran to its end";
    group.DestroyThreads();
}

TEST_F(HLRTThreadGroupTests, SurplusStartSignalsDuringATaskLeaveTheNextDispatchIntact)
{
    HLRTThreadGroup group(1);
    group.CreateThreads();
    CountingWorker held(1, true);
    TaskProcessor task {&held, nullptr, 0, 0};
    std::future<void> dispatch = std::async(std::launch::async, [&] { group.RunOnAllThreads(&task, "phase"); });
    held.WaitUntilInStep();
    group.GetWorkers()[0]->start.Signal();
    group.GetWorkers()[0]->start.Signal();
    held.ReleaseHold();
    dispatch.wait();

    // Had a surplus signal survived, the worker would wake at once for the next dispatch's start
    // before the task is set, or run without one; the next task must still be run exactly once.
    CountingWorker next(1, true);
    TaskProcessor nextTask {&next, nullptr, 0, 0};
    std::future<void> second = std::async(std::launch::async, [&] { group.RunOnAllThreads(&nextTask, "phase"); });
    next.WaitUntilInStep();
    // Holding the new task makes an early return visible: the dispatch has to time out here, as
    // its only task cannot have finished.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "returned before its task ended";
    next.ReleaseHold();
    second.wait();
    EXPECT_EQ(next.steps.load(), 1);
    EXPECT_EQ(held.steps.load(), 1);
}
