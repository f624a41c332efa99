/*
 * Keeps one process-wide job queue and forwards the free scheduling, waiting and helping functions
 * to it. Scheduling first settles a handle that still refers to a fence list being filled, then
 * hands the work to the queue. It dereferences the queue pointer without a test, so
 * CreateJobSystem must have run; waiting, polling and helping also work while there is no queue.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"

#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Jobs/JobFenceList.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <new>

namespace
{
// Written by the main thread at start-up and shut-down only.
JobQueue* s_JobQueue = nullptr;

JobWaitHandle DefaultDependency(JobQueue& queue, int flags)
{
    return (flags & kJobScheduleNoDefaultDependency) != 0 ? JobWaitHandle() : queue.GetDefaultDependency();
}

// The queue waits for the old work of a handle before reusing it, but only knows groups.
JobQueue& QueueForHandle(JobWaitHandle& handle)
{
    if (IsJobFenceListBeingFilled(handle))
        WaitForJobFenceListEntries(handle);
    return *s_JobQueue;
}
} // namespace

// 8 processors give 7 workers and 1 gives 0. The lower clamp also turns a processor count of 0
// into 0 workers instead of -1.
int CalculateJobSystemWorkerCount(int processorCount)
{
    return std::clamp(processorCount - 1, 0, JobQueue::kMaxWorkers);
}

void CreateJobSystem(int workerCount)
{
    // A second call keeps the existing queue, whatever worker count it asks for.
    if (s_JobQueue != nullptr)
        return;
    if (workerCount < 0)
        workerCount = CalculateJobSystemWorkerCount(GetProcessorCount());
    s_JobQueue = CreateJobQueue("Radir Job System", "Worker Thread", workerCount);
}

void DestroyJobSystem()
{
    // The pointer is cleared only afterwards, so code that runs during the shut-down still finds
    // the queue through it.
    DestroyJobQueue(s_JobQueue, kJobQueueQuit);
    s_JobQueue = nullptr;
}

JobQueue* GetJobQueue()
{
    return s_JobQueue;
}

int GetJobQueueWorkerThreadCount()
{
    return s_JobQueue != nullptr ? s_JobQueue->GetWorkerCount() : 0;
}

JobQueue* CreateJobQueue(const char* queueName, const char* workerName, int workerCount)
{
    // Labelled memory plus placement new: such a queue must end in DestroyJobQueue, since a plain
    // delete would bypass the labelled allocator.
    void* memory = AllocateForNew(sizeof(JobQueue), kMemJobScheduler, alignof(JobQueue), __FILE__, __LINE__);
    return new (memory) JobQueue(workerCount, -1, 0, queueName, workerName);
}

void DestroyJobQueue(JobQueue* queue, JobQueueQuitMode mode)
{
    if (queue == nullptr)
        return;
    // Shut down while the object is still whole. Placement new then needs the explicit destructor
    // call, and the memory goes back under the label it was taken with.
    queue->Shutdown(mode);
    queue->~JobQueue();
    FreeLabeled(queue, kMemJobScheduler);
}

void ScheduleJob(JobWaitHandle& handle, JobFunc function, void* userData, int flags)
{
    QueueForHandle(handle).ScheduleJob(handle, function, userData, DefaultDependency(*s_JobQueue, flags), flags);
}

void ScheduleJobAfter(
    JobWaitHandle& handle, JobFunc function, void* userData, const JobWaitHandle& dependency, int flags)
{
    QueueForHandle(handle).ScheduleJob(handle, function, userData, dependency, flags);
}

// Passes no dependency at all, not even the queue's default one.
void ScheduleJobArray(JobWaitHandle& handle, const JobArrayEntry* jobs, uint32_t count, int flags)
{
    QueueForHandle(handle).ScheduleJobArray(handle, jobs, count, flags);
}

void ScheduleParallelJob(
    JobWaitHandle& handle, JobForEachFunc function, void* userData, uint32_t count, JobFunc combine, int flags)
{
    QueueForHandle(handle).ScheduleParallelJob(
        handle, function, userData, count, combine, DefaultDependency(*s_JobQueue, flags), flags);
}

void ScheduleParallelJobAfter(JobWaitHandle& handle, JobForEachFunc function, void* userData, uint32_t count,
    JobFunc combine, const JobWaitHandle& dependency, int flags)
{
    QueueForHandle(handle).ScheduleParallelJob(handle, function, userData, count, combine, dependency, flags);
}

void WaitForJobHandle(JobWaitHandle& handle)
{
    // Returns early, so the queue never gets to see a fence-list handle.
    if (IsJobFenceListBeingFilled(handle))
    {
        WaitForJobFenceListEntries(handle);
        return;
    }
    if (s_JobQueue != nullptr)
        s_JobQueue->WaitForJobHandle(handle);
    handle = JobWaitHandle();
}

bool IsJobWaitHandleComplete(const JobWaitHandle& handle)
{
    // A fence list still being filled has not even been closed.
    return !IsJobFenceListBeingFilled(handle) && JobQueue::IsComplete(handle);
}

void ReleaseJobWaitHandle(JobWaitHandle& handle)
{
    // Overwriting the handle would lose the only reference held here to an unfinished list, so the
    // list is freed first; a group is merely forgotten.
    if (IsJobFenceListBeingFilled(handle))
        FreeJobFenceList(handle);
    handle = JobWaitHandle();
}

bool ExecuteOneJobIfAny()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteOneJobIfAny();
}

bool ExecuteOneMainThreadJob()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteOneMainThreadJob();
}
