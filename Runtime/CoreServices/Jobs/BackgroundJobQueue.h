#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

class JobQueue;

// A second job queue for long-running, low-priority work, with one "BackgroundWorker" per
// processor at the lowest priority, plus the callbacks that background work hands back to the
// main thread; the player loop runs those first in every frame.
//
// Threads: any thread may add main-thread jobs (under m_MainThreadJobsMutex); the main thread
// starts and stops the workers and drains the list.
class BackgroundJobQueue
{
public:
    struct MainThreadJob
    {
        JobFunc function;
        void* userData;
    };

    // Starts the workers.
    BackgroundJobQueue();
    ~BackgroundJobQueue();
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

    // False when already started.
    bool StartWorkers();
    // Workers finish the job they run and exit; what is still queued runs on this thread.
    void StopWorkers();
    bool IsStarted() const { return m_Started; }
    // The background queue to schedule on; null while stopped.
    JobQueue* GetQueue() const { return m_Queue; }

    // Hands function(userData) to the main thread's next drain.
    void ScheduleMainThreadJob(JobFunc function, void* userData);
    // Runs the main-thread jobs added so far, in order, outside the lock; jobs they add run at
    // the next call. Nothing while stopped.
    void ExecuteMainThreadJobs();

private:
    JobQueue* m_Queue = nullptr;
    dynamic_array<MainThreadJob> m_MainThreadJobs {kMemDynamicArray};
    Mutex m_MainThreadJobsMutex;
    bool m_Started = false;
};

// The process-wide background queue, created on first use.
BackgroundJobQueue& GetBackgroundJobQueue();
