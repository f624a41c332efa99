#pragma once

#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Jobs/JobNode.h"
#include "Runtime/CoreServices/Jobs/JobQueueSemaphore.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/ThreadTypes.h"

#include <atomic>
#include <cstdint>

class AtomicQueue;
class AtomicStack;
class Thread;

enum JobQueueQuitMode : int32_t
{
    kJobQueueRunning = 0,
    // Workers finish the job they run and exit.
    kJobQueueQuit = 1,
    // Workers exit once they find nothing to do.
    kJobQueueQuitWhenIdle = 2,
};

// One {function, user data} entry of ScheduleJobArray.
struct JobArrayEntry
{
    JobFunc function;
    void* userData;
};

// Runs small functions on worker threads. Work is scheduled as groups of jobs, optionally after
// another group; a waiting thread helps run jobs until its work is done. Runnable jobs sit on a
// lock-free stack; scheduled groups wait in a lock-free queue until a worker (or a waiter) takes
// their jobs; a job whose dependency is still running is parked on that dependency and released
// to the ready stack when it finishes. Workers sleep on a semaphore only when there is nothing
// to do.
//
// Threads: any thread may schedule and wait. Every shared structure is lock-free; the workers are
// started in the constructor and joined by Shutdown.
class JobQueue
{
public:
    static constexpr int kMaxWorkers = 128;

    // `firstProcessor` (-1 = any) is recorded on the worker threads only; `flags` is stored.
    JobQueue(int workerCount, int firstProcessor, int flags, const char* queueName, const char* workerName);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Stops the workers as `mode` says, then finishes on the calling thread whatever is still
    // queued (so no handle is left unfinished) and releases the queue's structures.
    void Shutdown(JobQueueQuitMode mode);
    void SetWorkerPriority(ThreadPriority priority);

    int GetWorkerCount() const { return m_WorkerCount; }
    const char* GetName() const { return m_Name; }
    int GetFlags() const { return m_Flags; }
    // A handle on a permanent empty group: a dependency on it counts as none.
    const JobWaitHandle& GetDefaultDependency() const { return m_DefaultDependency; }

    // Each scheduling call first waits for the work `handle` still refers to, then overwrites it.
    // `flags` are JobScheduleFlags.
    void ScheduleJob(JobWaitHandle& handle, JobFunc function, void* userData, const JobWaitHandle& dependency,
        int flags = kJobScheduleQueued);
    // Nothing happens for count 0.
    void ScheduleJobArray(
        JobWaitHandle& handle, const JobArrayEntry* jobs, uint32_t count, int flags = kJobScheduleQueued);
    // Job i calls function(userData, i); then combine(userData) runs once after all of them.
    // Count 0 schedules nothing (the combine function does not run) and leaves an empty handle.
    void ScheduleParallelJob(JobWaitHandle& handle, JobForEachFunc function, void* userData, uint32_t count,
        JobFunc combine, const JobWaitHandle& dependency, int flags = kJobScheduleQueued);

    // Returns once the work is done, helping meanwhile; the handle is cleared.
    void WaitForJobHandle(JobWaitHandle& handle);
    // The same without clearing a handle.
    void WaitAndHelp(JobGroup* group, uint32_t version);
    static bool IsComplete(const JobWaitHandle& handle);

    // Runs one ready job or takes one queued group; false when there was neither.
    bool ExecuteOneJobIfAny();
    // Runs one main-thread group; false when none was queued.
    bool ExecuteOneMainThreadJob();

    // Building blocks of the batcher: a group of `jobCount` unfilled jobs (the first one out in
    // `firstJob`) after `dependency`, and its scheduling.
    JobGroup* CreateGroup(uint32_t jobCount, const JobWaitHandle& dependency, JobNode** firstJob);
    JobWaitHandle ScheduleGroup(JobGroup* group, JobNode* firstJob, JobGroupKind kind);
    // Publishes the jobs of a group that is about to be enqueued and marks it as queued.
    JobWaitHandle PrepareQueuedGroup(JobGroup* group, JobNode* firstJob, JobGroupKind kind = kJobGroupQueued);
    // Enqueues a chain of prepared groups (their holders linked first..last) in one operation.
    void EnqueuePreparedGroups(AtomicNode* firstHolder, AtomicNode* lastHolder, uint32_t jobCount);

private:
    // How long a worker that ran out of work keeps watching for more after the last activity
    // before it sleeps.
    static constexpr uint64_t kWorkerSpinNanoseconds = 50000;
    // Pauses between two looks of a watching worker (which also yields the processor once).
    static constexpr int kPausesPerLook = 4;
    // Looks at the ready stack per look at the group queue.
    static constexpr int kLooksPerQueueLook = 8;
    // A queued job that runs at least this long is worth handing to a worker (see WorkerLoop).
    static constexpr uint64_t kWorthAWorkerNanoseconds = 1000;
    // The longest a woken worker waits for its waker to be out of the wake (see LetWakerLeave).
    static constexpr uint64_t kWakerLeaveNanoseconds = 20000;

    static void* WorkerEntry(void* queue);
    void WorkerLoop();
    bool WaitBrieflyForSignal();
    void LetWakerLeave();
    // What a watching worker saw at its last look at the group queue.
    struct QueueLook
    {
        uint64_t stamp;
        uint32_t longJobs;
        bool busy;
    };
    bool QueuedGroupNeedsWorker(QueueLook& last) const;

    void WaitForMainThreadGroup(JobGroup* group, uint32_t version);
    // Before a job of a dependent group runs: takes the dependency's jobs when nobody has, then
    // runs ready jobs until the dependency is done.
    void HelpDependency(const JobWaitHandle& dependency);
    bool ExecuteQueuedGroup();
    bool ExecuteOwnQueuedGroup(JobGroup* group);
    void RunDequeuedGroup(AtomicNode* holder, bool searcher);
    void MoveOneQueuedGroupToReadyJobs();
    void StartTakenJobs(JobGroup* group, JobNode* first, uint32_t firstCountOff);
    void ExecuteJob(JobNode* job, uint32_t countOff);
    void FinishJobs(JobGroup* group, uint32_t countOff);
    void ClearQueuedBit(JobGroup* group);
    void ParkOnDependency(JobNode* first, JobNode* last, uint32_t jobCount, JobWaitHandle dependency);
    void ReleaseParkedJobs(JobNode* first);
    void PushReadyJobs(JobNode* first, JobNode* last, uint32_t jobCount);
    void WakeWorkers(uint32_t jobCount);
    bool IsRealDependency(const JobWaitHandle& dependency) const;
    void StartWorkers(int workerCount, int firstProcessor);
    void StopWorkers(JobQueueQuitMode mode);

    AtomicStack* m_ReadyJobs = nullptr;
    AtomicQueue* m_GroupQueue = nullptr;
    AtomicQueue* m_MainThreadGroupQueue = nullptr;
    JobGroup* m_DefaultGroup = nullptr;
    JobWaitHandle m_DefaultDependency;

    int m_WorkerCount = 0;
    int m_WorkerRecordCount = 0;
    Thread* m_Workers = nullptr;
    const char* m_Name;
    const char* m_WorkerName;
    int m_Flags;
    bool m_IsShutDown = false;

    // The counters every worker touches each get a cache line of their own.
    alignas(64) JobQueueSemaphore m_Semaphore;
    alignas(64) std::atomic<int32_t> m_QuitMode {kJobQueueRunning};
    // Threads unpacking a group they took from the group queue right now: a worker does not
    // sleep while one is about to push jobs to the ready stack.
    alignas(64) std::atomic<int32_t> m_Searching {0};
    // Workers watching the ready stack and the group queue before they sleep.
    alignas(64) std::atomic<int32_t> m_Spinning {0};
    // Queued jobs that workers ran for long enough to be worth handing to a worker.
    alignas(64) std::atomic<uint32_t> m_LongQueuedJobs {0};
};
