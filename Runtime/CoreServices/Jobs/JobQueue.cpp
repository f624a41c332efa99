#include "Runtime/CoreServices/Jobs/JobQueue.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Jobs/JobFreeLists.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <algorithm>
#include <new>
#include <sched.h>

namespace
{
using StateValue = AtomicTaggedPointer::Value;

// Not started (version - 2) or taken and running (version - 1).
bool IsPending(uint64_t tag, uint32_t version)
{
    uint32_t low = static_cast<uint32_t>(tag);
    return low == version - 2 || low == version - 1;
}

JobGroupKind KindFromFlags(int flags)
{
    switch (flags & ~kJobScheduleNoDefaultDependency)
    {
    case kJobScheduleImmediate:
        return kJobGroupImmediate;
    case kJobScheduleMainThread:
        return kJobGroupMainThread;
    default:
        return kJobGroupQueued;
    }
}

JobGroup* GroupOfHolder(AtomicNode* holder)
{
    return static_cast<JobGroup*>(holder->data[0]);
}

// Pauses the processor for a bounded while, then gives the time slice away, so that a waiter does
// not starve the thread it waits for when there are more threads than processors. The bound is
// a time, not a number of pauses: a yield on a loaded machine can cost the waiter a whole time
// slice of another program, far more than the few microseconds most waits last.
class SpinBackoff
{
public:
    void Pause()
    {
        if (m_Rounds < kPauseRounds)
        {
            ++m_Rounds;
            Thread::YieldProcessor();
            return;
        }
        const uint64_t now = GetMonotonicTicks();
        if (m_Rounds == kPauseRounds)
        {
            ++m_Rounds;
            m_SpinStart = now;
        }
        if (MachTicksToNanoseconds(now - m_SpinStart) < kSpinNanoseconds)
        {
            for (int pause = 0; pause < kPausesPerClockRead; ++pause)
                Thread::YieldProcessor();
            return;
        }
        sched_yield();
    }
    void Reset() { m_Rounds = 0; }

private:
    static constexpr int kPauseRounds = 64;
    static constexpr int kPausesPerClockRead = 16;
    static constexpr uint64_t kSpinNanoseconds = 20000;
    int m_Rounds = 0;
    uint64_t m_SpinStart = 0;
};

// What a free group's cell holds: no jobs, and the tag its last scheduling finished with. Used as
// the first guess of a compare-and-swap, which corrects it if need be.
StateValue ExpectedIdleState(const JobGroup* group)
{
    return {nullptr, group->createdTag + 2};
}

// The jobs of a group whose holder the caller has just taken out of the queue: the group cannot
// be recycled meanwhile, so a failed swap (or a torn first read) only means looking again.
JobNode* TakeQueuedJobs(JobGroup* group)
{
    StateValue state = group->state.LoadGuess();
    for (;;)
    {
        if (state.pointer == nullptr || (state.tag & 1) != 0)
            return nullptr;
        if (group->state.CompareAndSwap(state, nullptr, state.tag + 1))
            return static_cast<JobNode*>(state.pointer);
    }
}

// The group's jobs when nobody has taken them yet (tag even); null otherwise or when another
// thread takes them first. Taking moves the tag to odd.
JobNode* TakeUnstartedJobs(JobGroup* group, StateValue state)
{
    if (state.pointer == nullptr || (state.tag & 1) != 0)
        return nullptr;
    return static_cast<JobNode*>(group->state.TakeIfUnchanged(state.pointer, state.tag));
}
} // namespace

JobQueue::JobQueue(int workerCount, int firstProcessor, int flags, const char* queueName, const char* workerName)
    : m_Name(queueName)
    , m_WorkerName(workerName)
    , m_Flags(flags)
    , m_Semaphore(std::clamp(workerCount, 0, kMaxWorkers))
{
    JobFreeLists::Acquire();
    m_ReadyJobs = CreateAtomicStack();
    m_GroupQueue = CreateAtomicQueue();
    m_MainThreadGroupQueue = CreateAtomicQueue();

    // The default dependency's version is the group's own tag, so it reads as done everywhere,
    // also as a dependency given to another queue.
    m_DefaultGroup = JobFreeLists::AllocateGroup();
    m_DefaultGroup->count.store(0, std::memory_order_relaxed);
    m_DefaultGroup->jobCount = 0;
    m_DefaultGroup->dependency = JobWaitHandle();
    m_DefaultDependency = {m_DefaultGroup, static_cast<uint32_t>(m_DefaultGroup->state.LoadTag())};

    StartWorkers(std::clamp(workerCount, 0, kMaxWorkers), firstProcessor);
}

JobQueue::~JobQueue()
{
    Shutdown(kJobQueueQuit);
}

void JobQueue::StartWorkers(int workerCount, int firstProcessor)
{
    if (workerCount == 0)
        return;
    void* memory = MallocLabeled(sizeof(Thread) * workerCount, alignof(Thread), kMemThread, 0, __FILE__, __LINE__);
    m_Workers = static_cast<Thread*>(memory);
    m_WorkerRecordCount = workerCount;
    for (int i = 0; i < workerCount; ++i)
        new (&m_Workers[i]) Thread();
    // Started workers fill the first slots; a refused thread leaves its slot to the next one.
    for (int i = 0; i < workerCount; ++i)
    {
        Thread& worker = m_Workers[m_WorkerCount];
        worker.SetName(m_WorkerName);
        if (worker.Run(&JobQueue::WorkerEntry, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i))
            ++m_WorkerCount;
    }
}

void JobQueue::StopWorkers(JobQueueQuitMode mode)
{
    m_QuitMode.store(mode, std::memory_order_seq_cst);
    m_Semaphore.Signal(m_WorkerCount);
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(true);
    for (int i = 0; i < m_WorkerRecordCount; ++i)
        m_Workers[i].~Thread();
    FreeLabeled(m_Workers, kMemThread);
    m_Workers = nullptr;
    m_WorkerRecordCount = 0;
    m_WorkerCount = 0;
}

void JobQueue::Shutdown(JobQueueQuitMode mode)
{
    if (m_IsShutDown)
        return;
    m_IsShutDown = true;
    StopWorkers(mode);

    // Work still queued would leave its handles unfinished for good (and its nodes lost): run it.
    while (ExecuteOneJobIfAny() || ExecuteOneMainThreadJob())
    {
    }

    JobFreeLists::FreeGroup(m_DefaultGroup);
    m_DefaultGroup = nullptr;
    m_DefaultDependency = JobWaitHandle();
    DestroyAtomicStack(m_ReadyJobs);
    DestroyAtomicQueue(m_GroupQueue);
    DestroyAtomicQueue(m_MainThreadGroupQueue);
    m_ReadyJobs = nullptr;
    m_GroupQueue = nullptr;
    m_MainThreadGroupQueue = nullptr;
    JobFreeLists::Release();
}

void JobQueue::SetWorkerPriority(ThreadPriority priority)
{
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(priority);
}

void* JobQueue::WorkerEntry(void* queue)
{
    static_cast<JobQueue*>(queue)->WorkerLoop();
    return nullptr;
}

void JobQueue::WorkerLoop()
{
    // Whether this worker takes queued groups as soon as it sees them. Handing a group to a
    // worker costs the thread that scheduled it (and most often waits for it) a few cache misses
    // on the group and the queue: more than running a tiny job itself. So after a queued job that
    // ran shorter than that, the worker leaves the queue to those threads and takes from it again
    // only when a look finds the queue's head standing still, or when it is woken.
    bool eager = true;
    while (m_QuitMode.load(std::memory_order_acquire) != kJobQueueQuit)
    {
        if (AtomicNode* job = m_ReadyJobs->Pop())
        {
            ExecuteJob(static_cast<JobNode*>(job), 1);
            continue;
        }
        if (eager)
        {
            const uint64_t start = GetMonotonicTicks();
            if (ExecuteQueuedGroup())
            {
                eager = MachTicksToNanoseconds(GetMonotonicTicks() - start) >= kWorthAWorkerNanoseconds;
                // Tells the watchers that the queue moves with work worth their joining in.
                if (eager)
                    m_LongQueuedJobs.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
        }
        // Another thread is unpacking a group: its jobs are about to appear on the ready stack.
        // Wait for it by reading only; searching again would make this worker a searcher that
        // the others wait for in turn, and idle workers would keep each other (and the shared
        // stack and queue) busy for good.
        if (m_Searching.load(std::memory_order_seq_cst) != 0)
        {
            SpinBackoff backoff;
            while (m_Searching.load(std::memory_order_seq_cst) != 0 && m_ReadyJobs->IsEmpty())
                backoff.Pause();
        }
        // An unpacker may have pushed and left between our look at the stack and at the counter.
        if (!m_ReadyJobs->IsEmpty() || (eager && !m_GroupQueue->IsEmpty()))
            continue;
        if (m_QuitMode.load(std::memory_order_acquire) == kJobQueueQuitWhenIdle)
        {
            if (m_GroupQueue->IsEmpty())
                break;
            // Nobody is left to wait for what is queued: take it rather than watch for a waiter.
            eager = true;
            continue;
        }
        // A worker that finds work by watching, or is woken for it, takes what it finds.
        if (!WaitBrieflyForSignal())
        {
            m_Semaphore.WaitForSignal();
            LetWakerLeave();
        }
        eager = true;
    }
}

// A woken worker leaves the queued groups alone until the thread that woke it is out of the wake:
// that thread most often waits for its group right after and takes it itself. On a virtual
// machine a wake lasts microseconds (the wake-up interrupt leaves the machine), in which the woken
// worker would take the group from under its scheduler and leave it waiting for the whole job.
// Ready jobs are taken at once; the wait is bounded should the waker lose its processor.
void JobQueue::LetWakerLeave()
{
    const uint64_t start = GetMonotonicTicks();
    while (m_Semaphore.IsWaking() && m_ReadyJobs->IsEmpty()
        && MachTicksToNanoseconds(GetMonotonicTicks() - start) < kWakerLeaveNanoseconds)
        Thread::YieldProcessor();
}

// A worker that just ran out of work watches for more before it sleeps: in a burst of scheduling,
// the next job usually comes sooner than a sleeping thread would wake up. It sleeps once nothing
// has been queued or taken for a few microseconds.
//
// It watches the ready stack and the group queue themselves, with plain reads, and counts as
// spinning meanwhile: scheduling then needs neither a wake-up nor a hand-off for it, only a look
// at the count. It looks only every few pauses and a yield, and at the queue more rarely still,
// since each look shares cache lines that the scheduling thread is about to write. A queued group
// is left alone while the queue moves, since the thread that scheduled it usually waits for it
// right away and runs it itself; taking it from under that thread costs both of them the group's
// cache lines.
bool JobQueue::WaitBrieflyForSignal()
{
    m_Spinning.fetch_add(1, std::memory_order_seq_cst);
    uint64_t lastActivity = GetMonotonicTicks();
    uint64_t activityStamp = m_GroupQueue->GetHeadStamp();
    bool found = false;
    QueueLook queueLook {activityStamp, m_LongQueuedJobs.load(std::memory_order_relaxed), false};
    for (int look = 1;; ++look)
    {
        if (!m_ReadyJobs->IsEmpty())
        {
            found = true;
            break;
        }
        // The queue's lines are the ones the scheduling thread writes for every group: look
        // there less often.
        if (look % kLooksPerQueueLook == 0 && QueuedGroupNeedsWorker(queueLook))
        {
            found = true;
            break;
        }
        if (m_Semaphore.GetCount() > 0 && m_Semaphore.TryTakeSignal())
        {
            found = true;
            break;
        }
        if (m_QuitMode.load(std::memory_order_relaxed) != kJobQueueRunning)
            break;
        for (int pause = 0; pause < kPausesPerLook; ++pause)
            Thread::YieldProcessor();
        // On a busy machine a watcher must not keep a processor from a thread with work: the
        // waiter it leaves a group to, or a worker running a job the waiter waits for.
        sched_yield();
        if (look % (4 * kLooksPerQueueLook) == 0)
        {
            // Groups taken from the queue (by waiters too) count as activity: while a thread keeps
            // scheduling and waiting, the next group is near.
            const uint64_t now = GetMonotonicTicks();
            const uint64_t stamp = m_GroupQueue->GetHeadStamp();
            if (stamp != activityStamp || queueLook.busy)
            {
                activityStamp = stamp;
                lastActivity = now;
            }
            else if (MachTicksToNanoseconds(now - lastActivity) > kWorkerSpinNanoseconds)
                break;
        }
    }
    // Schedulers publish work with a read-modify-write, then read the count: either their
    // publishing comes first in the total order, and the look below sees the work, or this
    // worker's leaving does, and they see it gone and wake a sleeper.
    m_Spinning.fetch_sub(1, std::memory_order_seq_cst);
    return found || !m_ReadyJobs->IsEmpty() || !m_GroupQueue->IsEmpty();
}

// A watching worker's look at the group queue: true when groups were queued at this look and the
// last one, and since then nobody has taken one, or workers have finished queued jobs long enough
// to be worth sharing. A queue that moves otherwise is being run through by the threads that
// scheduled its tiny jobs. A group just queued is left to its scheduler for a look, since that
// thread most often waits for it at once.
bool JobQueue::QueuedGroupNeedsWorker(QueueLook& last) const
{
    const uint64_t stamp = m_GroupQueue->GetHeadStamp();
    const uint32_t longJobs = m_LongQueuedJobs.load(std::memory_order_relaxed);
    const bool stoodStill = stamp == last.stamp;
    const bool longJobsRan = longJobs != last.longJobs;
    const bool wasBusy = last.busy;
    last = {stamp, longJobs, !m_GroupQueue->IsEmpty()};
    return wasBusy && last.busy && (stoodStill || longJobsRan);
}

bool JobQueue::IsRealDependency(const JobWaitHandle& dependency) const
{
    // Group versions are even; an odd one marks a fence list that is still being filled.
    return dependency.group != nullptr && dependency.group != m_DefaultGroup && (dependency.version & 1) == 0;
}

JobGroup* JobQueue::CreateGroup(uint32_t jobCount, const JobWaitHandle& dependency, JobNode** firstJob)
{
    JobGroup* group = JobFreeLists::AllocateGroup();
    JobNode* first = nullptr;
    JobNode* last = nullptr;
    for (uint32_t i = 0; i < jobCount; ++i)
    {
        JobNode* job = JobFreeLists::AllocateJob();
        job->group = group;
        job->index = 0;
        if (last != nullptr)
            last->Link(job);
        else
            first = job;
        last = job;
    }
    if (last != nullptr)
        last->Link(nullptr);

    group->jobCount = jobCount;
    group->count.store(jobCount, std::memory_order_relaxed);
    group->lastJob = last;
    group->combine = nullptr;
    group->combineUserData = nullptr;
    group->dependency = IsRealDependency(dependency) ? dependency : JobWaitHandle();
    *firstJob = first;
    return group;
}

JobWaitHandle JobQueue::ScheduleGroup(JobGroup* group, JobNode* firstJob, JobGroupKind kind)
{
    if (group->jobCount == 0)
    {
        JobFreeLists::FreeGroup(group);
        return JobWaitHandle();
    }
    if (kind != kJobGroupImmediate)
    {
        uint32_t jobCount = group->jobCount;
        JobWaitHandle handle = PrepareQueuedGroup(group, firstJob, kind);
        // Once enqueued the group may run, finish and be recycled before this returns.
        if (kind == kJobGroupMainThread)
        {
            m_MainThreadGroupQueue->Enqueue(group->holder);
            return handle;
        }
        m_GroupQueue->Enqueue(group->holder);
        WakeWorkers(jobCount);
        return handle;
    }

    // Immediate: the jobs are taken at once (tag odd) and go straight to work.
    group->kind.store(kind, std::memory_order_relaxed);
    StateValue state = ExpectedIdleState(group);
    while (!group->state.CompareAndSwap(state, nullptr, state.tag + 1))
    {
    }
    group->createdTag = state.tag;
    JobWaitHandle handle {group, static_cast<uint32_t>(state.tag) + 2};
    JobNode* last = group->lastJob;
    uint32_t jobCount = group->jobCount;
    JobWaitHandle dependency = group->dependency;
    if (dependency.group != nullptr)
        ParkOnDependency(firstJob, last, jobCount, dependency);
    else
        PushReadyJobs(firstJob, last, jobCount);
    return handle;
}

JobWaitHandle JobQueue::PrepareQueuedGroup(JobGroup* group, JobNode* firstJob, JobGroupKind kind)
{
    group->kind.store(kind, std::memory_order_relaxed);
    group->count.store(group->jobCount | JobGroup::kQueuedBit, std::memory_order_relaxed);
    // Only failing compare-and-swaps of threads with stale handles touch an unpublished group's
    // cell, so this keeps the tag.
    StateValue state = ExpectedIdleState(group);
    while (!group->state.CompareAndSwap(state, firstJob, state.tag))
    {
    }
    group->createdTag = state.tag;
    return JobWaitHandle {group, static_cast<uint32_t>(state.tag) + 2};
}

void JobQueue::EnqueuePreparedGroups(AtomicNode* firstHolder, AtomicNode* lastHolder, uint32_t jobCount)
{
    m_GroupQueue->EnqueueAll(firstHolder, lastHolder);
    WakeWorkers(jobCount);
}

void JobQueue::WakeWorkers(uint32_t jobCount)
{
    if (m_WorkerCount == 0)
        return;
    // The work is published (by a read-modify-write, see WaitBrieflyForSignal): spinning workers
    // find it by themselves; sleepers are woken for the rest.
    const int32_t wanted = static_cast<int32_t>(std::min<uint32_t>(jobCount, m_WorkerCount));
    const int32_t spinning = m_Spinning.load(std::memory_order_seq_cst);
    if (wanted > spinning)
        m_Semaphore.Signal(wanted - spinning);
}

void JobQueue::PushReadyJobs(JobNode* first, JobNode* last, uint32_t jobCount)
{
    m_ReadyJobs->PushAll(first, last);
    WakeWorkers(jobCount);
}

void JobQueue::ScheduleJob(
    JobWaitHandle& handle, JobFunc function, void* userData, const JobWaitHandle& dependency, int flags)
{
    // The handle may be its own dependency: keep that before the handle is cleared.
    JobWaitHandle after = dependency;
    WaitForJobHandle(handle);
    JobNode* job;
    JobGroup* group = CreateGroup(1, after, &job);
    job->function = function;
    job->userData = userData;
    handle = ScheduleGroup(group, job, KindFromFlags(flags));
}

void JobQueue::ScheduleJobArray(JobWaitHandle& handle, const JobArrayEntry* jobs, uint32_t count, int flags)
{
    if (count == 0)
        return;
    WaitForJobHandle(handle);
    count = std::min(count, JobGroup::kCountMask);
    JobNode* first;
    JobGroup* group = CreateGroup(count, JobWaitHandle(), &first);
    JobNode* job = first;
    for (uint32_t i = 0; i < count; ++i, job = job->NextJob())
    {
        job->function = jobs[i].function;
        job->userData = jobs[i].userData;
    }
    handle = ScheduleGroup(group, first, KindFromFlags(flags));
}

void JobQueue::ScheduleParallelJob(JobWaitHandle& handle, JobForEachFunc function, void* userData, uint32_t count,
    JobFunc combine, const JobWaitHandle& dependency, int flags)
{
    JobWaitHandle after = dependency;
    WaitForJobHandle(handle);
    if (count == 0)
        return;
    // The index shares its word with the flag that marks an indexed job.
    count = std::min(count, JobGroup::kCountMask);
    JobNode* first;
    JobGroup* group = CreateGroup(count, after, &first);
    group->combine = combine;
    group->combineUserData = userData;
    JobNode* job = first;
    for (uint32_t i = 0; i < count; ++i, job = job->NextJob())
    {
        job->forEachFunction = function;
        job->userData = userData;
        job->index = i | JobNode::kTakesIndex;
    }
    handle = ScheduleGroup(group, first, KindFromFlags(flags));
}

bool JobQueue::IsComplete(const JobWaitHandle& handle)
{
    return handle.group == nullptr || !IsPending(handle.group->state.LoadTag(), handle.version);
}

void JobQueue::WaitForJobHandle(JobWaitHandle& handle)
{
    WaitAndHelp(handle.group, handle.version);
    handle = JobWaitHandle();
}

void JobQueue::WaitAndHelp(JobGroup* group, uint32_t version)
{
    if (group == nullptr)
        return;
    // A guess is enough: a torn one only fails the take below, and the loop still finishes.
    StateValue state = group->state.LoadGuess();
    if (!IsPending(state.tag, version))
        return;
    // Read after the tag: should the group have moved on meanwhile, the tag checks below fail.
    if (group->kind.load(std::memory_order_relaxed) == kJobGroupMainThread)
    {
        WaitForMainThreadGroup(group, version);
        return;
    }
    if (static_cast<uint32_t>(state.tag) == version - 2)
    {
        if (ExecuteOwnQueuedGroup(group))
        {
        }
        else if (JobNode* first = TakeUnstartedJobs(group, state))
            StartTakenJobs(group, first, 1);
    }

    const bool onMainThread = Thread::CurrentThreadIsMainThread();
    SpinBackoff backoff;
    while (IsPending(group->state.LoadTag(), version))
    {
        if (AtomicNode* job = m_ReadyJobs->Pop())
        {
            ExecuteJob(static_cast<JobNode*>(job), 1);
            backoff.Reset();
            continue;
        }
        // A worker may be waiting for a main-thread group that this thread alone can run.
        if (onMainThread && ExecuteOneMainThreadJob())
            continue;
        // Rather than idle while our group runs elsewhere, take on queued work: most often the
        // rest of what this thread has just scheduled.
        if (ExecuteQueuedGroup())
        {
            backoff.Reset();
            continue;
        }
        backoff.Pause();
    }

    // Without workers nobody else takes groups from the queue: move one along per wait, so that
    // the queue drains and later waits can run its jobs.
    if (m_WorkerCount == 0)
        MoveOneQueuedGroupToReadyJobs();
}

void JobQueue::HelpDependency(const JobWaitHandle& dependency)
{
    WaitAndHelp(dependency.group, dependency.version);
}

void JobQueue::WaitForMainThreadGroup(JobGroup* group, uint32_t version)
{
    const bool onMainThread = Thread::CurrentThreadIsMainThread();
    SpinBackoff backoff;
    while (IsPending(group->state.LoadTag(), version))
    {
        if (onMainThread && ExecuteOneMainThreadJob())
            continue;
        if (AtomicNode* job = m_ReadyJobs->Pop())
        {
            ExecuteJob(static_cast<JobNode*>(job), 1);
            continue;
        }
        backoff.Pause();
    }
}

// Runs the first of a group's freshly taken jobs here and hands the rest to the ready stack, or
// parks them all when the group waits for another one.
void JobQueue::StartTakenJobs(JobGroup* group, JobNode* first, uint32_t firstCountOff)
{
    JobNode* last = group->lastJob;
    uint32_t jobCount = group->jobCount;
    JobWaitHandle dependency = group->dependency;
    if (dependency.group != nullptr)
    {
        ParkOnDependency(first, last, jobCount, dependency);
        return;
    }
    if (JobNode* second = first->NextJob())
        PushReadyJobs(second, last, jobCount - 1);
    ExecuteJob(first, firstCountOff);
}

bool JobQueue::ExecuteOneJobIfAny()
{
    if (AtomicNode* job = m_ReadyJobs->Pop())
    {
        ExecuteJob(static_cast<JobNode*>(job), 1);
        return true;
    }
    return ExecuteQueuedGroup();
}

bool JobQueue::ExecuteQueuedGroup()
{
    // A look that only reads first: idle workers polling an empty queue would otherwise keep the
    // queue's head moving between them for nothing.
    if (m_GroupQueue->IsEmpty())
        return false;
    m_Searching.fetch_add(1, std::memory_order_seq_cst);
    AtomicNode* holder = m_GroupQueue->Dequeue();
    if (holder == nullptr)
    {
        m_Searching.fetch_sub(1, std::memory_order_seq_cst);
        return false;
    }
    RunDequeuedGroup(holder, true);
    return true;
}

// The waiter of a group that is first in the queue takes it out itself: a worker then never
// touches the group's cache lines, and the waiter does not wait for a worker to finish a job it
// could have run at once.
//
// It does not count as a searcher: pushing the group's other jobs wakes workers for them anyway,
// and the count's cache line stays with the idle workers that read it.
bool JobQueue::ExecuteOwnQueuedGroup(JobGroup* group)
{
    AtomicNode* holder = m_GroupQueue->DequeueIfFirst(group);
    if (holder == nullptr)
        return false;
    RunDequeuedGroup(holder, false);
    return true;
}

// A searcher counts as one while it unpacks a group with jobs for others, so that idle workers
// stay awake for them; a group of one job has nothing to unpack, and most are single jobs.
void JobQueue::RunDequeuedGroup(AtomicNode* holder, bool searcher)
{
    JobGroup* group = GroupOfHolder(holder);
    group->holder = holder;

    // Null when a waiter took the jobs first: then the group only leaves the queue. The holder
    // still counts in the group's count word, so the group stays ours until ClearQueuedBit.
    JobNode* first = TakeQueuedJobs(group);
    JobNode* last = group->lastJob;
    uint32_t jobCount = group->jobCount;
    JobWaitHandle dependency = group->dependency;
    if (first == nullptr || dependency.group != nullptr)
    {
        if (first != nullptr)
            ParkOnDependency(first, last, jobCount, dependency);
        if (searcher)
            m_Searching.fetch_sub(1, std::memory_order_seq_cst);
        ClearQueuedBit(group);
        return;
    }
    if (JobNode* second = first->NextJob())
        PushReadyJobs(second, last, jobCount - 1);
    if (searcher)
        m_Searching.fetch_sub(1, std::memory_order_seq_cst);
    ExecuteJob(first, JobGroup::kQueuedBit + 1);
}

void JobQueue::MoveOneQueuedGroupToReadyJobs()
{
    AtomicNode* holder = m_GroupQueue->Dequeue();
    if (holder == nullptr)
        return;
    JobGroup* group = GroupOfHolder(holder);
    group->holder = holder;
    if (JobNode* first = TakeUnstartedJobs(group, group->state.Load()))
    {
        if (group->dependency.group != nullptr)
            ParkOnDependency(first, group->lastJob, group->jobCount, group->dependency);
        else
            PushReadyJobs(first, group->lastJob, group->jobCount);
    }
    ClearQueuedBit(group);
}

bool JobQueue::ExecuteOneMainThreadJob()
{
    AtomicNode* holder = m_MainThreadGroupQueue->Dequeue();
    if (holder == nullptr)
        return false;
    JobGroup* group = GroupOfHolder(holder);
    group->holder = holder;
    JobNode* job = TakeUnstartedJobs(group, group->state.Load());
    if (job == nullptr)
    {
        ClearQueuedBit(group);
        return true;
    }
    // Every job runs here, never on a worker; the first one also counts off the queued bit.
    uint32_t countOff = JobGroup::kQueuedBit + 1;
    while (job != nullptr)
    {
        JobNode* next = job->NextJob();
        ExecuteJob(job, countOff);
        countOff = 1;
        job = next;
    }
    return true;
}

void JobQueue::ExecuteJob(JobNode* job, uint32_t countOff)
{
    JobGroup* group = job->group;
    const uint32_t index = job->index;
    void* userData = job->userData;
    const bool takesIndex = (index & JobNode::kTakesIndex) != 0;
    const JobFunc function = takesIndex ? nullptr : job->function;
    const JobForEachFunc forEachFunction = takesIndex ? job->forEachFunction : nullptr;
    JobFreeLists::FreeJob(job);

    // The group cannot finish while this job is pending, so its dependency stays put.
    const JobWaitHandle& dependency = group->dependency;
    if (dependency.group != nullptr)
        HelpDependency(dependency);

    if (takesIndex)
        forEachFunction(userData, index & ~JobNode::kTakesIndex);
    else
        function(userData);
    FinishJobs(group, countOff);
}

void JobQueue::FinishJobs(JobGroup* group, uint32_t countOff)
{
    // When what is left is exactly this thread's share (a single job, with the queued bit when
    // this thread took the group out of the queue), nobody else can change the count any more:
    // a store does instead of a locked subtraction.
    uint32_t remaining;
    if (group->count.load(std::memory_order_acquire) == countOff)
    {
        group->count.store(0, std::memory_order_relaxed);
        remaining = 0;
    }
    else
        remaining = group->count.fetch_sub(countOff, std::memory_order_acq_rel) - countOff;
    if ((remaining & JobGroup::kCountMask) != 0)
        return;

    if (group->combine != nullptr)
        group->combine(group->combineUserData);
    // The tag moves on to even, completing every handle; what was parked on the group is ours.
    // Nothing parked is the likely case, and a wrong guess only costs the retry.
    StateValue state {nullptr, group->createdTag + 1};
    while (!group->state.CompareAndSwap(state, nullptr, state.tag + 1))
    {
    }
    JobNode* parked = static_cast<JobNode*>(state.pointer);
    // With the queued bit still set, the thread that takes the holder out of the queue recycles.
    if (remaining == 0)
        JobFreeLists::FreeGroup(group);
    if (parked != nullptr)
        ReleaseParkedJobs(parked);
}

void JobQueue::ClearQueuedBit(JobGroup* group)
{
    uint32_t old = group->count.fetch_and(~JobGroup::kQueuedBit, std::memory_order_acq_rel);
    if ((old & JobGroup::kCountMask) != 0)
        return;
    // Every job has run; the last one may still be completing the group.
    SpinBackoff backoff;
    while ((group->state.LoadTag() & 1) != 0)
        backoff.Pause();
    JobFreeLists::FreeGroup(group);
}

// Puts the chain first..last (of a group that depends on `dependency`) on the dependency's
// waiting list. A dependency nobody has started is taken over: the chain parks on it and its own
// jobs continue down its own dependency, so that work is pulled forward in dependency order:
//
//   C after B after A, none started:   C parks on B, B's jobs park on A, A's jobs become ready.
//
// Whatever is left unparked (dependencies done, or the end of the line) goes on the ready stack.
void JobQueue::ParkOnDependency(JobNode* first, JobNode* last, uint32_t jobCount, JobWaitHandle dependency)
{
    for (JobGroup* target = dependency.group; target != nullptr; target = dependency.group)
    {
        StateValue state = target->state.Load();
        const uint32_t tag = static_cast<uint32_t>(state.tag);
        if (tag == dependency.version - 1)
        {
            // Running: hang the chain in front of the waiting list while the tag holds.
            const uint64_t runningTag = state.tag;
            for (;;)
            {
                last->Link(static_cast<JobNode*>(state.pointer));
                if (target->state.CompareAndSwap(state, first, runningTag))
                    return;
                if (state.tag != runningTag)
                    break;
            }
            break;
        }
        // Done, or a main-thread group that only the main thread may start.
        if (tag != dependency.version - 2 || target->kind.load(std::memory_order_relaxed) == kJobGroupMainThread)
            break;
        JobNode* taken = TakeUnstartedJobs(target, state);
        if (taken == nullptr)
            continue;
        // The target cannot finish while its jobs are in our hands, so the chain parks for sure.
        StateValue running {nullptr, state.tag + 1};
        last->Link(nullptr);
        while (!target->state.CompareAndSwap(running, first, state.tag + 1))
            last->Link(static_cast<JobNode*>(running.pointer));
        first = taken;
        last = target->lastJob;
        jobCount = target->jobCount;
        dependency = target->dependency;
    }
    PushReadyJobs(first, last, jobCount);
}

void JobQueue::ReleaseParkedJobs(JobNode* first)
{
    uint32_t count = 1;
    JobNode* last = first;
    while (JobNode* next = last->NextJob())
    {
        last = next;
        ++count;
    }
    PushReadyJobs(first, last, count);
}
