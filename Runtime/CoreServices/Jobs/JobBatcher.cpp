/*
 * Each added job becomes a one-job group whose handle works at once, while its entry into the
 * queue is put off. The groups' holders are linked into a chain, and Kick passes the whole chain
 * to the queue. The chain's ends and the pending count change together.
 */
#include "Runtime/CoreServices/Jobs/JobBatcher.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"

#include <algorithm>

JobBatcher::JobBatcher(int flags, int batchSize)
    : JobBatcher(*GetJobQueue(), flags, batchSize)
{
}

JobBatcher::JobBatcher(JobQueue& queue, int flags, int batchSize)
    : m_Queue(queue)
    , m_Flags(flags)
    , m_BatchSize(batchSize)
{
    if (batchSize == kBatchSizeWorkerCount)
        m_BatchSize = std::max(queue.GetWorkerCount(), 1);
    else if (batchSize < 1)
        m_BatchSize = kNoBatchLimit;
    if ((flags & kJobScheduleNoDefaultDependency) == 0)
        m_DefaultDependency = queue.GetDefaultDependency();
}

JobBatcher::~JobBatcher()
{
    Kick();
}

void JobBatcher::AddJob(JobWaitHandle& handle, JobFunc function, void* userData, const JobWaitHandle* dependency)
{
    // Copied first, because the dependency may be the very handle that the wait below clears.
    JobWaitHandle after = dependency != nullptr ? *dependency : m_DefaultDependency;
    m_Queue.WaitForJobHandle(handle);

    JobNode* job;
    JobGroup* group = m_Queue.CreateGroup(1, after, &job);
    job->function = function;
    job->userData = userData;
    // A waiter may take and run the job before the batch is enqueued; the group then stays
    // alive until a worker takes its holder out of the queue.
    handle = m_Queue.PrepareQueuedGroup(group, job);

    if (m_LastGroup != nullptr)
        m_LastGroup->holder->Link(group->holder);
    else
        m_FirstGroup = group;
    m_LastGroup = group;
    // With a batch size of 3 the third job kicks; the count never equals kNoBatchLimit (-1), so
    // then nothing kicks here.
    if (++m_PendingJobs == m_BatchSize)
        Kick();
}

void JobBatcher::Kick()
{
    if (m_PendingJobs == 0)
        return;
    m_Queue.EnqueuePreparedGroups(m_FirstGroup->holder, m_LastGroup->holder, static_cast<uint32_t>(m_PendingJobs));
    // Once enqueued, the groups may finish and be recycled, so these pointers must be dropped.
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
    m_PendingJobs = 0;
}
