#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobQueueSemaphore.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Tests/JobTestSupport.h"

#include "Platform/System/ProcessorCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
// What a parallel job saw: hits per index, and how many indices had finished when the combine
// function ran.
struct ParallelRecord
{
    static constexpr int kMaxIndices = 64;

    std::atomic<int> hits[kMaxIndices] = {};
    std::atomic<int> finished {0};
    std::atomic<int> combines {0};
    std::atomic<int> finishedAtCombine {-1};
    // A group this one must follow: all of its indices must have finished before any of ours.
    const ParallelRecord* after = nullptr;
    int afterCount = 0;
    std::atomic<int> startedTooEarly {0};

    bool RanEachIndexOnce(int count) const
    {
        for (int i = 0; i < kMaxIndices; ++i)
        {
            if (hits[i].load() != (i < count ? 1 : 0))
                return false;
        }
        return true;
    }
};

void RecordIndex(void* userData, unsigned index)
{
    ParallelRecord* record = static_cast<ParallelRecord*>(userData);
    if (record->after != nullptr && record->after->finished.load() != record->afterCount)
        record->startedTooEarly.fetch_add(1);
    record->hits[index].fetch_add(1);
    record->finished.fetch_add(1);
}

void RecordCombine(void* userData)
{
    ParallelRecord* record = static_cast<ParallelRecord*>(userData);
    record->finishedAtCombine.store(record->finished.load());
    record->combines.fetch_add(1);
}

struct ThreadRecord
{
    std::atomic<bool> ran {false};
    std::atomic<bool> onMainThread {false};
    std::thread::id thread;
    std::atomic<int> order {0};
};

std::atomic<int> s_RunOrder {0};

void RecordThread(void* userData)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(userData);
    record->thread = std::this_thread::get_id();
    record->onMainThread = Thread::CurrentThreadIsMainThread();
    record->order = s_RunOrder.fetch_add(1) + 1;
    record->ran = true;
}

double ProcessCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

uint64_t TagOf(const JobWaitHandle& handle)
{
    return handle.group->state.LoadTag();
}
} // namespace

// The queue's behaviour must not depend on how many workers there are, including none.
class JobQueueTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        m_Queue = new JobQueue(GetParam(), -1, 0, "Test Jobs", "Test Worker");
    }
    void TearDown() override { delete m_Queue; }

    JobQueue* m_Queue = nullptr;
    JobWaitHandle m_None;
};

INSTANTIATE_TEST_SUITE_P(Workers, JobQueueTest, testing::Values(0, 1, 3),
    [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Workers"; });

TEST_P(JobQueueTest, ParallelJobRunsEachIndexOnceThenCombinesOnce)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate})
    {
        for (int round = 0; round < 200; ++round)
        {
            ParallelRecord record;
            JobWaitHandle handle;
            m_Queue->ScheduleParallelJob(handle, &RecordIndex, &record, 8, &RecordCombine, m_None, flags);
            m_Queue->WaitForJobHandle(handle);
            ASSERT_TRUE(handle.IsEmpty());
            ASSERT_TRUE(record.RanEachIndexOnce(8)) << "flags " << flags << " round " << round;
            ASSERT_EQ(record.combines.load(), 1);
            ASSERT_EQ(record.finishedAtCombine.load(), 8);
        }
    }
}

TEST_P(JobQueueTest, DependenciesOrderAChainScheduledBeforeAnyWait)
{
    // A then B then C, scheduled in one go with mixed kinds; only the end of the chain is waited.
    for (int round = 0; round < 200; ++round)
    {
        ParallelRecord a, b, c;
        b.after = &a;
        b.afterCount = 8;
        c.after = &b;
        c.afterCount = 5;
        JobWaitHandle first, second, third;
        m_Queue->ScheduleParallelJob(first, &RecordIndex, &a, 8, nullptr, m_None, kJobScheduleQueued);
        m_Queue->ScheduleParallelJob(second, &RecordIndex, &b, 5, nullptr, first, kJobScheduleImmediate);
        m_Queue->ScheduleParallelJob(third, &RecordIndex, &c, 1, &RecordCombine, second, kJobScheduleQueued);
        m_Queue->WaitForJobHandle(third);

        ASSERT_TRUE(a.RanEachIndexOnce(8) && b.RanEachIndexOnce(5) && c.RanEachIndexOnce(1)) << "round " << round;
        ASSERT_EQ(b.startedTooEarly.load() + c.startedTooEarly.load(), 0) << "round " << round;
        EXPECT_TRUE(JobQueue::IsComplete(first));
        EXPECT_TRUE(JobQueue::IsComplete(second));
    }
}

TEST_P(JobQueueTest, ReusingAHandleWaitsForItsWorkFirst)
{
    std::atomic<int> runs {0};
    struct Slow
    {
        std::atomic<int>* runs;
        std::atomic<bool> done {false};
    } slow {&runs};
    JobWaitHandle handle;
    m_Queue->ScheduleJob(
        handle,
        [](void* userData)
        {
            Slow* self = static_cast<Slow*>(userData);
            Thread::Sleep(0.02);
            self->done = true;
        },
        &slow, m_None);
    m_Queue->ScheduleJob(handle, &CountRun, &runs, m_None);
    EXPECT_TRUE(slow.done.load());
    m_Queue->WaitForJobHandle(handle);
    EXPECT_EQ(runs.load(), 1);
}

TEST_P(JobQueueTest, JobArrayRunsEveryEntryOnce)
{
    std::atomic<int> counters[5] = {};
    JobArrayEntry jobs[5];
    for (int i = 0; i < 5; ++i)
        jobs[i] = {&CountRun, &counters[i]};
    JobWaitHandle handle;
    m_Queue->ScheduleJobArray(handle, jobs, 0);
    EXPECT_TRUE(handle.IsEmpty());
    m_Queue->ScheduleJobArray(handle, jobs, 5);
    m_Queue->WaitForJobHandle(handle);
    for (std::atomic<int>& counter : counters)
        EXPECT_EQ(counter.load(), 1);
}

TEST_P(JobQueueTest, MainThreadGroupsRunOnTheMainThreadOnly)
{
    // A queued job after a main-thread group: waiting for it from the main thread must run the
    // main-thread group here, even while a worker holds the dependent job.
    for (int round = 0; round < 50; ++round)
    {
        ThreadRecord mainJob, dependent;
        JobWaitHandle first, second;
        m_Queue->ScheduleJob(first, &RecordThread, &mainJob, m_None, kJobScheduleMainThread);
        m_Queue->ScheduleJob(second, &RecordThread, &dependent, first, kJobScheduleQueued);
        m_Queue->WaitForJobHandle(second);
        ASSERT_TRUE(mainJob.ran && dependent.ran);
        ASSERT_TRUE(mainJob.onMainThread.load());
        ASSERT_LT(mainJob.order.load(), dependent.order.load());
        m_Queue->WaitForJobHandle(first);
    }
}

TEST_P(JobQueueTest, ShutdownFinishesWhatIsStillQueued)
{
    std::atomic<int> runs {0};
    JobWaitHandle queued, mainThread;
    m_Queue->ScheduleJob(queued, &CountRun, &runs, m_None, kJobScheduleQueued);
    m_Queue->ScheduleJob(mainThread, &CountRun, &runs, m_None, kJobScheduleMainThread);
    // The handles die with the queue's groups; only what ran is left to look at.
    m_Queue->Shutdown(kJobQueueQuit);
    EXPECT_EQ(runs.load(), 2);
}

TEST_P(JobQueueTest, ManyThreadsScheduleAndWaitConcurrently)
{
    std::atomic<int> failures {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [this, &failures]
            {
                for (int round = 0; round < 150; ++round)
                {
                    ParallelRecord a, b;
                    b.after = &a;
                    b.afterCount = 4;
                    JobWaitHandle first, second;
                    m_Queue->ScheduleParallelJob(first, &RecordIndex, &a, 4, &RecordCombine, m_None);
                    m_Queue->ScheduleParallelJob(second, &RecordIndex, &b, 3, &RecordCombine, first);
                    // Every other round leaves the first handle alone: it completes by itself.
                    if (round % 2 == 0)
                        m_Queue->WaitForJobHandle(first);
                    m_Queue->WaitForJobHandle(second);
                    bool good = a.RanEachIndexOnce(4) && b.RanEachIndexOnce(3) && a.combines == 1 && b.combines == 1
                        && b.finishedAtCombine == 3 && b.startedTooEarly == 0;
                    failures.fetch_add(good ? 0 : 1);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(JobQueue, WithoutWorkersTheWaiterRunsTheJobItself)
{
    JobQueue queue(0, -1, 0, "No Workers", "Unused");
    ThreadRecord record;
    JobWaitHandle handle;
    queue.ScheduleJob(handle, &RecordThread, &record, JobWaitHandle());
    EXPECT_FALSE(record.ran.load());
    EXPECT_FALSE(JobQueue::IsComplete(handle));
    queue.WaitForJobHandle(handle);
    EXPECT_TRUE(record.ran.load());
    EXPECT_EQ(record.thread, std::this_thread::get_id());
}

TEST(JobQueue, WaitingPullsAnUnstartedDependencyForward)
{
    // Without workers nothing starts by itself: waiting for the last group must run the whole
    // chain, dependencies first.
    JobQueue queue(0, -1, 0, "No Workers", "Unused");
    ParallelRecord a, b, c;
    b.after = &a;
    b.afterCount = 3;
    c.after = &b;
    c.afterCount = 2;
    JobWaitHandle first, second, third;
    queue.ScheduleParallelJob(first, &RecordIndex, &a, 3, nullptr, JobWaitHandle());
    queue.ScheduleParallelJob(second, &RecordIndex, &b, 2, nullptr, first);
    queue.ScheduleParallelJob(third, &RecordIndex, &c, 2, nullptr, second);
    EXPECT_EQ(a.finished.load() + b.finished.load() + c.finished.load(), 0);
    queue.WaitForJobHandle(third);
    EXPECT_TRUE(a.RanEachIndexOnce(3) && b.RanEachIndexOnce(2) && c.RanEachIndexOnce(2));
    EXPECT_EQ(b.startedTooEarly.load() + c.startedTooEarly.load(), 0);
}

TEST(JobQueue, GroupTagsAreEvenWhileQueuedOddWhileTakenAndNeverReset)
{
    JobQueue queue(0, -1, 0, "No Workers", "Unused");
    struct Probe
    {
        JobWaitHandle* handle;
        uint64_t tagWhileRunning;
    } probe {};
    JobWaitHandle handle;
    probe.handle = &handle;
    queue.ScheduleJob(
        handle,
        [](void* userData)
        {
            Probe* self = static_cast<Probe*>(userData);
            self->tagWhileRunning = TagOf(*self->handle);
        },
        &probe, JobWaitHandle());
    const JobWaitHandle scheduled = handle;
    const uint64_t queuedTag = TagOf(scheduled);
    EXPECT_EQ(queuedTag % 2, 0u);
    EXPECT_EQ(scheduled.version, static_cast<uint32_t>(queuedTag + 2));
    queue.WaitForJobHandle(handle);
    EXPECT_EQ(probe.tagWhileRunning, queuedTag + 1);
    EXPECT_EQ(TagOf(scheduled), queuedTag + 2);
    EXPECT_TRUE(JobQueue::IsComplete(scheduled));

    // The group is recycled with its tag: the new scheduling counts on, the old handle stays done.
    std::atomic<int> runs {0};
    JobWaitHandle again;
    queue.ScheduleJob(again, &CountRun, &runs, JobWaitHandle());
    EXPECT_EQ(again.group, scheduled.group);
    EXPECT_EQ(again.version, scheduled.version + 2);
    EXPECT_TRUE(JobQueue::IsComplete(scheduled));
    EXPECT_FALSE(JobQueue::IsComplete(again));
    queue.WaitForJobHandle(again);
    EXPECT_EQ(runs.load(), 1);
}

TEST(JobQueue, MainThreadGroupWaitsForTheMainThread)
{
    Thread::InitializeMainThreadID();
    JobQueue queue(2, -1, 0, "Test Jobs", "Test Worker");
    ThreadRecord record;
    JobWaitHandle handle;
    queue.ScheduleJob(handle, &RecordThread, &record, JobWaitHandle(), kJobScheduleMainThread);
    Thread::Sleep(0.02);
    EXPECT_FALSE(record.ran.load()) << "a worker ran a main-thread group";
    EXPECT_TRUE(queue.ExecuteOneMainThreadJob());
    EXPECT_TRUE(record.ran && record.onMainThread);
    EXPECT_TRUE(JobQueue::IsComplete(handle));
    EXPECT_FALSE(queue.ExecuteOneMainThreadJob());
}

TEST(JobQueue, IdleWorkersSleep)
{
    JobQueue queue(4, -1, 0, "Test Jobs", "Test Worker");
    for (int round = 0; round < 50; ++round)
    {
        ParallelRecord record;
        JobWaitHandle handle;
        queue.ScheduleParallelJob(handle, &RecordIndex, &record, 16, nullptr, JobWaitHandle());
        queue.WaitForJobHandle(handle);
    }
    // Let the workers find the queue empty, then measure: spinning workers would burn about
    // four times the wall-clock time.
    Thread::Sleep(0.05);
    const double before = ProcessCpuSeconds();
    Thread::Sleep(0.3);
    EXPECT_LT(ProcessCpuSeconds() - before, 0.03);
}

// Nobody waits or helps here: every job must reach a worker, whether it was spinning (handed the
// work without a wake-up) or asleep, also when a spinner gives up just as the job is scheduled.
// The jobs outnumber a thread's node cache, so nodes freed on the workers come back to this
// thread in batches through the shared lists.
TEST(JobQueue, JobsNobodyWaitsForReachWorkersWhetherTheySpinOrSleep)
{
    JobQueue queue(3, -1, 0, "Test Jobs", "Test Worker");
    std::atomic<int> runs {0};
    int scheduled = 0;
    for (int round = 0; round < 40; ++round)
    {
        JobWaitHandle handles[100];
        for (JobWaitHandle& handle : handles)
            queue.ScheduleJob(handle, &CountRun, &runs, JobWaitHandle());
        scheduled += 100;
        for (JobWaitHandle& handle : handles)
        {
            for (int spins = 0; !JobQueue::IsComplete(handle); ++spins)
            {
                ASSERT_LT(spins, 50000) << "a job was never started";
                if (spins > 1000)
                    Thread::Sleep(0.0001);
            }
        }
        EXPECT_EQ(runs.load(), scheduled);
        // Alternately right away, while the workers still spin, and after they went to sleep.
        if (round % 2 == 1)
            Thread::Sleep(0.001);
    }
}

// Watching workers leave a lone queued group to its waiter for a moment; when nobody waits, one
// of them must still take it, whether it watched the queue or slept.
TEST(JobQueue, ALoneJobNobodyWaitsForReachesAWorker)
{
    JobQueue queue(2, -1, 0, "Test Jobs", "Test Worker");
    std::atomic<int> runs {0};
    for (int round = 0; round < 60; ++round)
    {
        JobWaitHandle handle;
        queue.ScheduleJob(handle, &CountRun, &runs, JobWaitHandle());
        for (int spins = 0; !JobQueue::IsComplete(handle); ++spins)
        {
            ASSERT_LT(spins, 50000) << "a lone job was never started";
            if (spins > 1000)
                Thread::Sleep(0.0001);
        }
        EXPECT_EQ(runs.load(), round + 1);
        if (round % 3 == 2)
            Thread::Sleep(0.001);
    }
}

// A job that holds its thread until another job has run elsewhere; false when it gave up.
struct HeldJob
{
    std::atomic<bool> released {false};
    bool sawRelease = false;

    static void Hold(void* self)
    {
        HeldJob* job = static_cast<HeldJob*>(self);
        for (int spins = 0; spins < 50000 && !job->released.load(); ++spins)
        {
            if (spins > 1000)
                Thread::Sleep(0.0001);
        }
        job->sawRelease = job->released.load();
    }
    static void Release(void* self) { static_cast<HeldJob*>(self)->released.store(true); }
};

// Workers leave the queue to a waiter that keeps taking tiny jobs from it. Once the waiter is
// held up in a job, the one queued behind it must still reach a worker.
TEST(JobQueue, AfterTinyJobsWorkersStillTakeWhatTheWaiterCannotReach)
{
    JobQueue queue(2, -1, 0, "Test Jobs", "Test Worker");
    std::atomic<int> runs {0};
    for (int round = 0; round < 20; ++round)
    {
        JobWaitHandle tiny[64];
        for (JobWaitHandle& handle : tiny)
            queue.ScheduleJob(handle, &CountRun, &runs, JobWaitHandle());
        for (JobWaitHandle& handle : tiny)
            queue.WaitForJobHandle(handle);

        HeldJob held;
        JobWaitHandle holding;
        JobWaitHandle releasing;
        queue.ScheduleJob(holding, &HeldJob::Hold, &held, JobWaitHandle());
        queue.ScheduleJob(releasing, &HeldJob::Release, &held, JobWaitHandle());
        queue.WaitForJobHandle(holding);
        queue.WaitForJobHandle(releasing);
        ASSERT_TRUE(held.sawRelease) << "the job behind the held one never reached a worker";
    }
    EXPECT_EQ(runs.load(), 20 * 64);
}

TEST(JobQueue, QuitWhenIdleLetsWorkersFinishTheQueue)
{
    JobQueue queue(2, -1, 0, "Test Jobs", "Test Worker");
    std::atomic<int> runs {0};
    JobWaitHandle handles[20];
    for (JobWaitHandle& handle : handles)
        queue.ScheduleJob(handle, &CountRun, &runs, JobWaitHandle());
    queue.Shutdown(kJobQueueQuitWhenIdle);
    EXPECT_EQ(runs.load(), 20);
}

TEST(JobQueue, WorkersCarryTheirName)
{
    JobQueue queue(3, -1, 0, "Named Jobs", "JobTestWorker");
    EXPECT_EQ(queue.GetWorkerCount(), 3);
    EXPECT_STREQ(queue.GetName(), "Named Jobs");
    EXPECT_EQ(WaitForThreadsNamed("JobTestWorker", 3), 3);
}

TEST(JobQueueSemaphore, SignalsAreCappedAtTheMaximum)
{
    JobQueueSemaphore semaphore(2);
    semaphore.Signal(5);
    EXPECT_EQ(semaphore.GetCount(), 2);
    semaphore.WaitForSignal();
    EXPECT_TRUE(semaphore.TryTakeSignal());
    EXPECT_FALSE(semaphore.TryTakeSignal());
    EXPECT_EQ(semaphore.GetCount(), 0);

    std::atomic<bool> woke {false};
    std::thread sleeper(
        [&]
        {
            semaphore.WaitForSignal();
            woke = true;
        });
    ASSERT_TRUE(WaitUntil([&] { return semaphore.GetCount() == -1; }));
    EXPECT_FALSE(woke.load());
    semaphore.Signal(3);
    sleeper.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(semaphore.GetCount(), 2);
}

// The signalling thread wakes one sleeper; the others are woken along the chain. A sleeper that
// did not pass its wake-up on would leave all but the first asleep.
TEST(JobQueueSemaphore, OneSignalWakesEverySleeperItCounts)
{
    constexpr int kSleepers = 4;
    // Left to the sleepers should some never wake: the test then fails instead of hanging.
    struct Shared
    {
        JobQueueSemaphore semaphore {kSleepers};
        std::atomic<int> woke {0};
    };
    auto* shared = new Shared();
    std::vector<std::thread> sleepers;
    for (int i = 0; i < kSleepers; ++i)
        sleepers.emplace_back(
            [shared]
            {
                shared->semaphore.WaitForSignal();
                ++shared->woke;
            });
    ASSERT_TRUE(WaitUntil([&] { return shared->semaphore.GetCount() == -kSleepers; }));
    shared->semaphore.Signal(kSleepers - 1);
    const bool allCountedWoke = WaitUntil([&] { return shared->woke.load() == kSleepers - 1; }, 5.0);
    EXPECT_TRUE(allCountedWoke) << shared->woke.load() << " of " << kSleepers - 1 << " woke";
    EXPECT_EQ(shared->semaphore.GetCount(), -1);
    shared->semaphore.Signal(1);
    if (!allCountedWoke || !WaitUntil([&] { return shared->woke.load() == kSleepers; }, 5.0))
    {
        for (std::thread& sleeper : sleepers)
            sleeper.detach();
        FAIL() << "sleepers left asleep";
    }
    for (std::thread& sleeper : sleepers)
        sleeper.join();
    EXPECT_EQ(shared->semaphore.GetCount(), 0);
    delete shared;
}

TEST(JobSystem, WorkerCountIsOneBelowTheProcessorsAtMost128)
{
    EXPECT_EQ(CalculateJobSystemWorkerCount(1), 0);
    EXPECT_EQ(CalculateJobSystemWorkerCount(2), 1);
    EXPECT_EQ(CalculateJobSystemWorkerCount(8), 7);
    EXPECT_EQ(CalculateJobSystemWorkerCount(129), 128);
    EXPECT_EQ(CalculateJobSystemWorkerCount(400), 128);
}

TEST(JobSystem, GlobalQueueRunsWorkAndWorkerThreads)
{
    Thread::InitializeMainThreadID();
    EXPECT_EQ(GetJobQueue(), nullptr);
    EXPECT_FALSE(ExecuteOneJobIfAny());
    CreateJobSystem();
    ASSERT_NE(GetJobQueue(), nullptr);
    const int workers = CalculateJobSystemWorkerCount(GetProcessorCount());
    EXPECT_EQ(GetJobQueueWorkerThreadCount(), workers);
    EXPECT_STREQ(GetJobQueue()->GetName(), "Radir Job System");
    EXPECT_EQ(WaitForThreadsNamed("Worker Thread", workers), workers);

    JobWaitHandle empty;
    WaitForJobHandle(empty);
    EXPECT_TRUE(IsJobWaitHandleComplete(empty));

    ParallelRecord record, after;
    after.after = &record;
    after.afterCount = 8;
    JobWaitHandle first, second;
    ScheduleParallelJob(first, &RecordIndex, &record, 8, &RecordCombine);
    ScheduleParallelJobAfter(second, &RecordIndex, &after, 2, nullptr, first, kJobScheduleNoDefaultDependency);
    WaitForJobHandle(second);
    WaitForJobHandle(first);
    EXPECT_TRUE(record.RanEachIndexOnce(8) && after.RanEachIndexOnce(2));
    EXPECT_EQ(record.combines.load(), 1);
    EXPECT_EQ(after.startedTooEarly.load(), 0);

    std::atomic<int> runs {0};
    JobWaitHandle job, followUp;
    ScheduleJob(job, &CountRun, &runs);
    ScheduleJobAfter(followUp, &CountRun, &runs, job);
    ReleaseJobWaitHandle(job);
    EXPECT_TRUE(job.IsEmpty());
    WaitForJobHandle(followUp);
    EXPECT_EQ(runs.load(), 2);

    JobWaitHandle onMain;
    ScheduleJob(onMain, &CountRun, &runs, kJobScheduleMainThread);
    EXPECT_TRUE(ExecuteOneMainThreadJob());
    EXPECT_EQ(runs.load(), 3);

    DestroyJobSystem();
    EXPECT_EQ(GetJobQueue(), nullptr);
    EXPECT_EQ(GetJobQueueWorkerThreadCount(), 0);
    EXPECT_EQ(WaitForThreadsNamed("Worker Thread", 0), 0);
}
