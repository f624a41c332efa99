/*
 * Checks a fence list, a single handle that stands for several parallel jobs. A list is allocated
 * with a capacity, filled with jobs and then closed by scheduling its completion, after which the
 * handle is done once all entries are. The jobs block on a gate that the tests open, so a test
 * decides when an entry can finish.
 */
#include "Runtime/CoreServices/Jobs/JobFenceList.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Tests/JobTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Parallel jobs that hold until the gate opens.
struct Gate
{
    std::atomic<bool> open {false};
    std::atomic<int> finished {0};
};

void WaitAtGate(void* userData, unsigned)
{
    Gate* gate = static_cast<Gate*>(userData);
    while (!gate->open.load())
        Thread::Sleep(0.0002);
    // Counted once per index, so a job scheduled with 3 indices adds 3.
    gate->finished.fetch_add(1);
}

class JobFenceListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        CreateJobSystem();
    }
    void TearDown() override { DestroyJobSystem(); }
};
} // namespace

TEST_F(JobFenceListTest, CompletionIsDoneOnlyWhenEveryEntryIsDone)
{
    Gate early, late;
    JobWaitHandle fence;
    AllocateJobFenceList(fence, 4);
    EXPECT_TRUE(IsJobFenceListBeingFilled(fence));
    EXPECT_FALSE(IsJobWaitHandleComplete(fence));
    ScheduleJobIntoFenceList(fence, &WaitAtGate, &early, 3, JobWaitHandle(), nullptr);
    ScheduleJobIntoFenceList(fence, &WaitAtGate, &late, 2, JobWaitHandle(), nullptr);
    ScheduleFenceListCompletion(fence);
    EXPECT_FALSE(IsJobFenceListBeingFilled(fence));
    ASSERT_FALSE(fence.IsEmpty());

    early.open = true;
    ASSERT_TRUE(WaitUntil([&] { return early.finished.load() == 3; }));
    // Gives a fence that wrongly completes after its first entry the time to show it.
    Thread::Sleep(0.01);
    EXPECT_FALSE(IsJobWaitHandleComplete(fence)) << "done while an entry still runs";

    late.open = true;
    WaitForJobHandle(fence);
    EXPECT_EQ(late.finished.load(), 2);
}

TEST_F(JobFenceListTest, AFullListWaitsForTheExtraJobAtOnce)
{
    Gate gate;
    // The gate must be open before scheduling: the second job exceeds the capacity of 1 and is
    // waited for inside the scheduling call, which would never return with a closed gate.
    gate.open = true;
    JobWaitHandle fence;
    AllocateJobFenceList(fence, 1);
    ScheduleJobIntoFenceList(fence, &WaitAtGate, &gate, 2, JobWaitHandle(), nullptr);
    ScheduleJobIntoFenceList(fence, &WaitAtGate, &gate, 5, JobWaitHandle(), nullptr);
    // Only the extra job's 5 indices are certain to be done here; the 2 of the listed job may
    // still be running, hence no exact count until the fence is waited for.
    EXPECT_GE(gate.finished.load(), 5);
    ScheduleFenceListCompletion(fence);
    WaitForJobHandle(fence);
    EXPECT_EQ(gate.finished.load(), 7);
}

TEST_F(JobFenceListTest, AListBeingFilledCanBeWaitedForOrReleased)
{
    Gate gate;
    gate.open = true;
    JobWaitHandle fence;
    AllocateJobFenceList(fence, 2);
    ScheduleJobIntoFenceList(fence, &WaitAtGate, &gate, 3, JobWaitHandle(), nullptr);
    // No completion was scheduled for this list, yet the wait must cover its entry and leave the
    // handle empty for the next allocation.
    WaitForJobHandle(fence);
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_EQ(gate.finished.load(), 3);

    AllocateJobFenceList(fence, 2);
    ReleaseJobWaitHandle(fence);
    EXPECT_TRUE(fence.IsEmpty());

    // An empty list completes at once.
    AllocateJobFenceList(fence, 2);
    ScheduleFenceListCompletion(fence);
    EXPECT_TRUE(IsJobWaitHandleComplete(fence));
}
