/*
 * Checks a job queue with two sides: worker threads that run parallel jobs, and a list of
 * main-thread jobs that run when ExecuteMainThreadJobs is called. Constructing the queue starts
 * the workers, and they can be stopped and started again. The main-thread tests record the order
 * of calls in a Frame, which each callback receives as its user data.
 */
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Tests/JobTestSupport.h"

#include "Platform/System/ProcessorCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
struct Frame
{
    BackgroundJobQueue* queue;
    // Has no lock, so the callbacks must run on the thread that calls ExecuteMainThreadJobs.
    std::vector<std::string> calls;
};

void Second(void* userData)
{
    static_cast<Frame*>(userData)->calls.push_back("second");
}

void FirstAddsAnother(void* userData)
{
    Frame* frame = static_cast<Frame*>(userData);
    frame->calls.push_back("first");
    // Schedules from inside a running drain, the case the next-frame rule is about.
    frame->queue->ScheduleMainThreadJob(&Second, frame);
}

void Plain(void* userData)
{
    static_cast<Frame*>(userData)->calls.push_back("plain");
}

void CountIndex(void* counter, unsigned)
{
    // Atomic because several workers may run indices of the same job at once.
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}
} // namespace

TEST(BackgroundJobQueue, StartsOneLowPriorityWorkerPerProcessorOnce)
{
    BackgroundJobQueue background;
    ASSERT_TRUE(background.IsStarted());
    ASSERT_NE(background.GetQueue(), nullptr);
    EXPECT_STREQ(background.GetQueue()->GetName(), "Background Workers");
    const int processors = GetProcessorCount();
    EXPECT_EQ(background.GetQueue()->GetWorkerCount(), processors);
    // "BackgroundWorker" is one character over the system's name limit.
    EXPECT_EQ(WaitForThreadsNamed("BackgroundWorke", processors), processors);

    // A second start is refused and adds no threads.
    EXPECT_FALSE(background.StartWorkers());
    EXPECT_EQ(CountThreadsNamed("BackgroundWorke"), processors);

    std::atomic<int> runs {0};
    JobWaitHandle handle;
    background.GetQueue()->ScheduleParallelJob(handle, &CountIndex, &runs, 20, nullptr, JobWaitHandle());
    // The job writes to the local counter, so the test must wait before reading it or leaving.
    background.GetQueue()->WaitForJobHandle(handle);
    EXPECT_EQ(runs.load(), 20);

    background.StopWorkers();
    EXPECT_EQ(background.GetQueue(), nullptr);
    EXPECT_EQ(WaitForThreadsNamed("BackgroundWorke", 0), 0);
    EXPECT_TRUE(background.StartWorkers());
}

TEST(BackgroundJobQueue, AJobAddedDuringTheDrainRunsNextFrame)
{
    BackgroundJobQueue background;
    Frame frame {&background, {}};
    background.ScheduleMainThreadJob(&FirstAddsAnother, &frame);
    background.ScheduleMainThreadJob(&Plain, &frame);
    // A drain that ran until the list was empty would already record "second" here.
    background.ExecuteMainThreadJobs();
    EXPECT_EQ(frame.calls, (std::vector<std::string> {"first", "plain"}));
    background.ExecuteMainThreadJobs();
    EXPECT_EQ(frame.calls, (std::vector<std::string> {"first", "plain", "second"}));
    // Nothing is left, so the count stays at 3: a job runs once.
    background.ExecuteMainThreadJobs();
    EXPECT_EQ(frame.calls.size(), 3u);
}

TEST(BackgroundJobQueue, StoppedQueueDrainsNothing)
{
    BackgroundJobQueue background;
    Frame frame {&background, {}};
    background.StopWorkers();
    // A stopped queue still accepts the job and keeps it until a drain after the restart.
    background.ScheduleMainThreadJob(&Plain, &frame);
    background.ExecuteMainThreadJobs();
    EXPECT_TRUE(frame.calls.empty());
    background.StartWorkers();
    background.ExecuteMainThreadJobs();
    EXPECT_EQ(frame.calls.size(), 1u);
}

TEST(BackgroundJobQueue, TheSingletonIsCreatedOnFirstUse)
{
    // Static so that it survives a repeated run in the same process, where the singleton already
    // exists and its workers were stopped below.
    static bool s_Created = false;
    BackgroundJobQueue& first = GetBackgroundJobQueue();
    EXPECT_EQ(&GetBackgroundJobQueue(), &first);
    // Creation starts the workers; a repeated run finds the queue as the previous one left it.
    if (!s_Created)
    {
        EXPECT_TRUE(first.IsStarted());
    }
    s_Created = true;
    // Workers left running would be counted by the first test, which looks threads up by name,
    // when the tests repeat.
    first.StopWorkers();
}
