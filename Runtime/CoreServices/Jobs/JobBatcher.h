#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

class JobQueue;

// Collects single jobs and enqueues them on the group queue in one queue operation: once the
// batch reaches its size, on Kick, and at destruction.
//
// Threads: one batcher belongs to one thread.
class JobBatcher
{
public:
    static constexpr int kNoBatchLimit = -1;
    static constexpr int kBatchSizeWorkerCount = -2;

    // On the global queue. `flags` bit 2 drops the queue's default dependency; a batch size of
    // kNoBatchLimit (or any other value below 1) means no limit, kBatchSizeWorkerCount the number
    // of workers (at least 1).
    JobBatcher(int flags, int batchSize);
    JobBatcher(JobQueue& queue, int flags, int batchSize);
    ~JobBatcher();
    JobBatcher(const JobBatcher&) = delete;
    JobBatcher& operator=(const JobBatcher&) = delete;

    // Adds function(userData) after `dependency` (or the batcher's default dependency) and fills
    // `handle`, first waiting for the work it still refers to.
    void AddJob(JobWaitHandle& handle, JobFunc function, void* userData, const JobWaitHandle* dependency = nullptr);
    // Enqueues what has been added so far.
    void Kick();

    int GetBatchSize() const { return m_BatchSize; }
    int GetPendingJobCount() const { return m_PendingJobs; }

private:
    JobQueue& m_Queue;
    [[maybe_unused]] int m_Flags;
    int m_BatchSize;
    JobGroup* m_FirstGroup = nullptr;
    JobGroup* m_LastGroup = nullptr;
    int m_PendingJobs = 0;
    JobWaitHandle m_DefaultDependency;
};
