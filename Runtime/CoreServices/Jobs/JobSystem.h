#pragma once

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

// The engine's global job queue, "Radir Job System" with its "Worker Thread" workers. It exists
// from CreateJobSystem (engine start-up) to DestroyJobSystem (shut-down); the scheduling
// functions below must not be used outside that span.

// One worker fewer than there are processors (the main thread is the last one), at most 128.
int CalculateJobSystemWorkerCount(int processorCount);
// A worker count below 0 takes CalculateJobSystemWorkerCount of the processors; tests give theirs.
void CreateJobSystem(int workerCount = -1);
void DestroyJobSystem();
// Null before CreateJobSystem and after DestroyJobSystem.
JobQueue* GetJobQueue();
int GetJobQueueWorkerThreadCount();

// A queue allocated with label "JobScheduler"; DestroyJobQueue shuts it down as `mode` says.
JobQueue* CreateJobQueue(const char* queueName, const char* workerName, int workerCount);
void DestroyJobQueue(JobQueue* queue, JobQueueQuitMode mode = kJobQueueQuit);

// Scheduling on the global queue. Each first waits for the work `handle` still refers to.
void ScheduleJob(JobWaitHandle& handle, JobFunc function, void* userData, int flags = kJobScheduleQueued);
void ScheduleJobAfter(JobWaitHandle& handle, JobFunc function, void* userData, const JobWaitHandle& dependency,
    int flags = kJobScheduleQueued);
void ScheduleJobArray(JobWaitHandle& handle, const JobArrayEntry* jobs, uint32_t count, int flags = kJobScheduleQueued);
void ScheduleParallelJob(JobWaitHandle& handle, JobForEachFunc function, void* userData, uint32_t count,
    JobFunc combine, int flags = kJobScheduleQueued);
void ScheduleParallelJobAfter(JobWaitHandle& handle, JobForEachFunc function, void* userData, uint32_t count,
    JobFunc combine, const JobWaitHandle& dependency, int flags = kJobScheduleQueued);

// Returns once the work is done, helping meanwhile; the handle is cleared. On a fence list that
// is still being filled, waits for every entry and frees the list.
void WaitForJobHandle(JobWaitHandle& handle);
bool IsJobWaitHandleComplete(const JobWaitHandle& handle);
// Forgets the work without waiting for it.
void ReleaseJobWaitHandle(JobWaitHandle& handle);

// Runs one ready job or takes one queued group of the global queue, if it exists.
bool ExecuteOneJobIfAny();
// Runs one main-thread group; the player loop calls it once per frame.
bool ExecuteOneMainThreadJob();
