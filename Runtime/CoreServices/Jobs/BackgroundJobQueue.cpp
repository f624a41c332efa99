/*
 * Pairs a low-priority worker queue with a locked list of callbacks for the main thread.
 * Construction starts the workers and destruction stops them, with m_Started making repeated
 * starts or stops harmless. Callbacks are accepted even while stopped and wait in the list until a
 * drain after a restart.
 */
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"

#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/LazySingleton.h"

namespace
{
LazySingleton<BackgroundJobQueue> s_BackgroundJobQueue(kMemJobScheduler, 16, "", "", kLazySingletonCreateOnFirstUse, 0);
} // namespace

BackgroundJobQueue& GetBackgroundJobQueue()
{
    return s_BackgroundJobQueue.Get();
}

BackgroundJobQueue::BackgroundJobQueue()
{
    StartWorkers();
}

BackgroundJobQueue::~BackgroundJobQueue()
{
    StopWorkers();
}

bool BackgroundJobQueue::StartWorkers()
{
    if (m_Started)
        return false;
    m_Queue = CreateJobQueue("Background Workers", "BackgroundWorker", GetProcessorCount());
    m_Queue->SetWorkerPriority(kLowPriority);
    m_Started = true;
    return true;
}

void BackgroundJobQueue::StopWorkers()
{
    if (!m_Started)
        return;
    DestroyJobQueue(m_Queue, kJobQueueQuit);
    m_Queue = nullptr;
    m_Started = false;
}

void BackgroundJobQueue::ScheduleMainThreadJob(JobFunc function, void* userData)
{
    Mutex::ScopedLock lock(m_MainThreadJobsMutex);
    m_MainThreadJobs.push_back({function, userData});
}

void BackgroundJobQueue::ExecuteMainThreadJobs()
{
    if (!m_Started)
        return;
    dynamic_array<MainThreadJob> jobs(kMemJobScheduler);
    {
        Mutex::ScopedLock lock(m_MainThreadJobsMutex);
        if (m_MainThreadJobs.empty())
            return;
        // Taking the whole list under the lock lets the jobs run unlocked, so a job can call
        // ScheduleMainThreadJob without deadlocking or changing the array being walked.
        m_MainThreadJobs.swap(jobs);
    }
    for (const MainThreadJob& job : jobs)
        job.function(job.userData);
}
