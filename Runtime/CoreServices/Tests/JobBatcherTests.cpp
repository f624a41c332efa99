/*
 * Checks when jobs collected by a batcher reach the queue: once a batch is full, on a kick, or
 * when the batcher is destroyed. The jobs count their runs or note their order in shared atomics,
 * which the tests read to tell pending work from finished work.
 */
#include "Runtime/CoreServices/Jobs/JobBatcher.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Tests/JobTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(JobBatcher, EnqueuesEveryWorkerCountJobsAndTheRestAtDestruction)
{
    JobQueue queue(3, -1, 0, "Test Jobs", "Test Worker");
    std::atomic<int> runs {0};
    JobWaitHandle handles[5];
    {
        JobBatcher batcher(queue, kJobScheduleQueued, JobBatcher::kBatchSizeWorkerCount);
        EXPECT_EQ(batcher.GetBatchSize(), 3);
        batcher.AddJob(handles[0], &CountRun, &runs);
        batcher.AddJob(handles[1], &CountRun, &runs);
        EXPECT_EQ(batcher.GetPendingJobCount(), 2);
        // Nothing is in the queue yet: the workers cannot have run a job.
        Thread::Sleep(0.01);
        EXPECT_EQ(runs.load(), 0);

        // The third job fills the batch of 3, so this call itself hands all three over and the
        // pending count drops to 0.
        batcher.AddJob(handles[2], &CountRun, &runs);
        EXPECT_EQ(batcher.GetPendingJobCount(), 0);
        EXPECT_TRUE(WaitUntil([&] { return runs.load() == 3; }));

        batcher.AddJob(handles[3], &CountRun, &runs);
        batcher.AddJob(handles[4], &CountRun, &runs);
        // These two stay below the batch size; only the batcher's destructor, at the end of this
        // scope, sends them off.
        EXPECT_EQ(batcher.GetPendingJobCount(), 2);
    }
    EXPECT_TRUE(WaitUntil([&] { return runs.load() == 5; }));
    for (JobWaitHandle& handle : handles)
    {
        // A finished job does not empty its handle; each one still refers to its group until it is
        // waited for.
        EXPECT_FALSE(handle.IsEmpty());
        queue.WaitForJobHandle(handle);
    }
    EXPECT_EQ(runs.load(), 5);
}

TEST(JobBatcher, AJobOfAPendingBatchCanBeWaitedForAndDependedOn)
{
    JobQueue queue(2, -1, 0, "Test Jobs", "Test Worker");
    struct Order
    {
        std::atomic<int> next {0};
        std::atomic<int> first {-1};
        std::atomic<int> second {-1};
    } order;
    // Without a batch limit no number of added jobs enqueues anything, so the wait below meets
    // groups that are still pending.
    JobBatcher batcher(queue, kJobScheduleNoDefaultDependency, JobBatcher::kNoBatchLimit);
    JobWaitHandle first, second;
    batcher.AddJob(
        first, [](void* self) { static_cast<Order*>(self)->first = static_cast<Order*>(self)->next++; }, &order);
    batcher.AddJob(
        second, [](void* self) { static_cast<Order*>(self)->second = static_cast<Order*>(self)->next++; }, &order,
        &first);
    // Not enqueued yet: waiting takes the jobs itself, dependency first.
    queue.WaitForJobHandle(second);
    // The post-increment hands out 0 and then 1, while -1 would mean that the job never ran.
    EXPECT_EQ(order.first.load(), 0);
    EXPECT_EQ(order.second.load(), 1);
    EXPECT_TRUE(JobQueue::IsComplete(first));
    // The groups still reach the queue and leave it again once kicked.
    batcher.Kick();
    EXPECT_TRUE(WaitUntil([&] { return !queue.ExecuteOneJobIfAny(); }));
}
