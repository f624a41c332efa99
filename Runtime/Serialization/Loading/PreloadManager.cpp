/*
 * Moves each load through two queues. QueueOperation appends to the pending queue and signals the
 * work semaphore; the loading thread picks an operation, shifts it to the integration queue and
 * runs its first half; IntegrateNext on the main thread completes the front entry and drops the
 * queue's reference. The state of an operation tells the main thread when the first half is over,
 * and a second semaphore holds the loading thread back for operations that demand it. The thread
 * is started from an integration step, not from QueueOperation, so queued work stands still until
 * the main thread steps or finishes the queues.
 */
#include "Runtime/Serialization/Loading/PreloadManager.h"

#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"

#include <atomic>
#include <new>

namespace
{
constexpr const char* kThreadName = "RadirPreload";
constexpr size_t kThreadStackSize = 0x20000;
constexpr size_t kThreadTempAllocatorSize = 262144;
constexpr double kFinishPollSeconds = 0.010;
constexpr double kFinishExtraSleepSeconds = 0.001;
constexpr double kShutdownPollSeconds = 0.010;
constexpr double kLoadingWaitPollSeconds = 0.001;

PreloadManager* s_PreloadManager = nullptr;

uint64_t MonotonicNanoseconds()
{
    return MachTicksToNanoseconds(GetMonotonicTicks());
}
} // namespace

PreloadManager::PreloadManager()
    : m_PendingQueue(kMemSerialization)
    , m_IntegrationQueue(kMemSerialization)
    , m_Clock(&MonotonicNanoseconds)
{
    m_Thread.SetName(kThreadName);
    m_Thread.SetPriority(kBelowNormalPriority);
}

PreloadManager::~PreloadManager()
{
    Shutdown();
}

void PreloadManager::SetClock(Clock clock)
{
    m_Clock = clock != nullptr ? clock : &MonotonicNanoseconds;
}

void PreloadManager::QueueOperation(PreloadManagerOperation* operation)
{
    // The semaphore keeps its count, so a signal given before the thread exists is still there
    // when ThreadLoop first waits. Retain comes before the push because the queue entry owns that
    // reference until IntegrateNext or Shutdown releases it.
    Mutex::ScopedLock lock(m_QueueMutex);
    operation->Retain();
    m_PendingQueue.push_back(operation);
    m_WorkSemaphore.Signal();
}

bool PreloadManager::HasPendingWork()
{
    Mutex::ScopedLock lock(m_QueueMutex);
    return !m_PendingQueue.empty() || !m_IntegrationQueue.empty();
}

// ---- Loading thread -----------------------------------------------------------------------

void PreloadManager::EnsureThreadRunning(bool forced)
{
    // A forced step suppresses the start: Shutdown integrates this way, and a new thread would
    // work against the one it is stopping.
    if (forced || m_Thread.IsRunning())
        return;
    {
        Mutex::ScopedLock lock(m_QueueMutex);
        if (m_PendingQueue.empty())
            return;
    }
    // Must be set before Run, since ThreadLoop reads it to decide whether to attach.
    m_ScriptingDomain = managed::Runtime::IsStarted() ? managed::Runtime::GetDomain() : nullptr;
    m_Thread.Run(&PreloadManager::ThreadLoop, this, kThreadStackSize, 1);
}

void* PreloadManager::ThreadLoop(void* userData)
{
    PreloadManager& manager = *static_cast<PreloadManager*>(userData);
    GetMemoryManager().SetThreadTempAllocatorSize(kThreadTempAllocatorSize);
    // Loaded objects may hold managed references, so the collector must see this thread's stack.
    managed::ThreadRecord* scriptingThread
        = manager.m_ScriptingDomain != nullptr ? managed::ThreadRecord::Attach(manager.m_ScriptingDomain) : nullptr;
    manager.m_ScriptingDomain = nullptr;

    for (;;)
    {
        manager.m_WorkSemaphore.Wait();
        GetGlobalCallbacks().loadingThreadPass.Invoke();
        // Tested after the wake and before taking work, so operations still pending at shutdown
        // stay in their queue for Shutdown to drop.
        if (manager.m_Thread.IsQuitSignaled())
            break;
        manager.RunOneOperation();
        GetMemoryManager().ThreadTempAllocatorFrameMaintenance();
    }
    managed::ThreadRecord::Detach(scriptingThread);
    return nullptr;
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::ScopedLock lock(m_QueueMutex);
    if (m_PendingQueue.empty())
        return nullptr;
    // Only a strictly greater priority replaces the choice: equals are taken in queue order.
    size_t chosen = 0;
    // With priorities 0, 5, 5 the scan picks index 1; the second 5 does not replace it.
    int chosenPriority = m_PendingQueue[0]->GetPriority();
    for (size_t i = 1; i < m_PendingQueue.size(); ++i)
    {
        const int priority = m_PendingQueue[i]->GetPriority();
        if (priority > chosenPriority)
        {
            chosen = i;
            chosenPriority = priority;
        }
    }
    PreloadManagerOperation* operation = m_PendingQueue[chosen];
    // Both queue changes happen under one lock, so HasPendingWork cannot see the operation in
    // neither queue. The reference moves along with the entry, without a Retain or Release.
    m_PendingQueue.erase(m_PendingQueue.begin() + chosen);
    m_IntegrationQueue.push_back(operation);
    return operation;
}

void PreloadManager::RunOneOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr)
        return;
    operation->RunOnLoadingThread();
    // Asked before the state changes: once kLoaded is visible the main thread may complete and
    // release the operation, so the pointer must not be used after SetState.
    const bool continues = operation->LetsLoadingThreadContinue();
    operation->SetState(PreloadManagerOperation::kLoaded);
    if (!continues)
        m_IntegrationDoneSemaphore.Wait();
}

// ---- Main thread --------------------------------------------------------------------------

PreloadManagerOperation* PreloadManager::PeekIntegrationFront()
{
    Mutex::ScopedLock lock(m_QueueMutex);
    return m_IntegrationQueue.empty() ? nullptr : m_IntegrationQueue[0];
}

// The integration front once the loading thread has finished its half of it and it integrates
// within the budget; none when nothing is queued. Uploads and streamed objects are moved on
// meanwhile, as a frame's steps would.
PreloadManagerOperation* PreloadManager::WaitForReadyFront(int milliseconds)
{
    for (;;)
    {
        PreloadManagerOperation* operation = PeekIntegrationFront();
        // A null front alone does not end the wait: the operation may still be pending, until the
        // thread takes it.
        if (operation == nullptr && !HasPendingWork())
            return nullptr;
        if (operation != nullptr)
        {
            const PreloadManagerOperation::OperationState state = operation->GetState();
            // The budget call stands first so that it also runs while the loading half is under
            // way. The state was read before it, for the reason given in IntegrateNext.
            if (operation->IntegrateWithinBudget(milliseconds) && state != PreloadManagerOperation::kQueuedOrRunning)
                return operation;
        }
        Thread::Sleep(kLoadingWaitPollSeconds);
        EnsureThreadRunning(false);
        ProcessAsyncUploadsForLoading();
    }
}

bool PreloadManager::IntegrateNext(int mode, int milliseconds)
{
    EnsureThreadRunning((mode & kForceWithoutStartingThread) != 0);
    // Also while the player loop is blocked in a synchronous load: streamed textures wait for it.
    ProcessAsyncUploadsForLoading();
    // Substances a loaded material queued are generated before the next operation integrates.
    const ProceduralLoadingHooks* substances = GetProceduralLoadingHooks();
    if (substances != nullptr && substances->isProcessing())
        substances->update((mode & kForceWithoutStartingThread) != 0);

    // Waiting applies to plain frame steps only; forced steps peek and return, and their callers
    // do the polling.
    PreloadManagerOperation* operation
        = m_WaitsForLoadingThread && mode == 0 ? WaitForReadyFront(milliseconds) : PeekIntegrationFront();
    if (operation == nullptr)
        return false;
    // Read before the budget call: the loading thread may finish meanwhile, and completing an
    // operation whose last streamed objects were not yet integrated would lose them.
    const PreloadManagerOperation::OperationState state = operation->GetState();
    if (!operation->IntegrateWithinBudget(milliseconds))
        return false;
    const bool allowActivation = operation->GetAllowSceneActivation();
    if (state != PreloadManagerOperation::kLoaded)
        return false;
    // Either force bit overrides a scene that holds back its activation. Without one, that
    // operation stays at the front and everything behind it waits too.
    if ((mode & (kForceWithoutStartingThread | kForceCompletion)) == 0 && !allowActivation)
        return false;

    {
        // The front is still this operation, because the loading thread only appends. Removing it
        // before IntegrateMainThread means a nested step from inside that call takes the next
        // entry instead of this one again.
        Mutex::ScopedLock lock(m_QueueMutex);
        m_IntegrationQueue.erase(m_IntegrationQueue.begin());
    }
    operation->IntegrateMainThread();
    if (!operation->LetsLoadingThreadContinue())
        m_IntegrationDoneSemaphore.Signal();
    // kDone is set before the coroutine resumes, so resumed code finds IsDone true. Release comes
    // last because it may drop the final reference.
    operation->SetState(PreloadManagerOperation::kDone);
    operation->InvokeCoroutine();
    operation->Release();
    return true;
}

int PreloadManager::GetIntegrationBudgetForPriority(int priority)
{
    // Milliseconds, indexed by priority: 2 gives 10, while 7 or -1 falls outside the table and
    // gives 4.
    static constexpr int kBudgets[] = {2, 4, 10, 4, 50};
    return priority >= 0 && priority < 5 ? kBudgets[priority] : 4;
}

int PreloadManager::GetIntegrationBudget() const
{
    return GetIntegrationBudgetForPriority(m_Thread.GetPriority());
}

void PreloadManager::IntegrateOnMainThread()
{
    bool immediate = false;
    {
        Mutex::ScopedLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_PendingQueue)
            immediate = operation->NeedsImmediateCompletion() || immediate;
        for (PreloadManagerOperation* operation : m_IntegrationQueue)
            immediate = operation->NeedsImmediateCompletion() || immediate;
    }
    // One such operation anywhere in either queue finishes both queues, including the loads queued
    // ahead of it.
    if (immediate)
    {
        FinishAllOperations();
        return;
    }

    const int budget = GetIntegrationBudget();
    const uint64_t start = GetTimeNanoseconds();
    if (!IntegrateNext(0, budget))
        return;
    for (;;)
    {
        // Whole milliseconds, rounded down: with a budget of 10, 3.7 ms spent leaves 7 for the
        // next operation, and 9.5 ms still leaves 1.
        const int elapsed = int((GetTimeNanoseconds() - start) / 1000000u);
        const int remaining = budget - elapsed;
        if (remaining < 1 || !IntegrateNext(0, remaining))
            return;
    }
}

void PreloadManager::FinishAllOperations()
{
    const ThreadPriority previous = m_Thread.GetPriority();
    m_Thread.SetPriority(kHighPriority);
    // Each pass completes at most one operation, then sleeps to give the loading thread time. The
    // raised thread priority lasts only for this loop.
    while (HasPendingWork())
    {
        IntegrateNext(kForceCompletion, kNoTimeLimit);
        Thread::Sleep(kFinishPollSeconds);
        Thread::Sleep(kFinishExtraSleepSeconds);
    }
    m_Thread.SetPriority(previous);
}

void PreloadManager::Shutdown()
{
    // Quit is signalled before the wake, so a thread woken by this signal finds it set and leaves
    // its loop.
    m_Thread.SignalQuit();
    m_WorkSemaphore.Signal();
    for (;;)
    {
        bool integrating = false;
        {
            Mutex::ScopedLock lock(m_QueueMutex);
            integrating = !m_IntegrationQueue.empty();
        }
        if (!m_Thread.IsRunning() && !integrating)
            break;
        // Integration has to go on while the thread stops: it may be held on
        // m_IntegrationDoneSemaphore, which only completing its operation signals.
        IntegrateNext(kForceWithoutStartingThread, kNoTimeLimit);
        Thread::Sleep(kShutdownPollSeconds);
    }
    m_Thread.WaitForExit(true);
    m_WorkSemaphore.Reset();

    dynamic_array<PreloadManagerOperation*> dropped(kMemSerialization);
    {
        Mutex::ScopedLock lock(m_QueueMutex);
        dropped.swap(m_PendingQueue);
        m_ScriptingDomain = nullptr;
    }
    // Outside the lock: a dropped operation's destructor may reach other managers.
    for (PreloadManagerOperation* operation : dropped)
    {
        // Dropped operations are not set to kDone, so a caller still holding one sees IsDone stay
        // false; their coroutine is cleaned up instead of invoked.
        operation->CleanupCoroutine();
        operation->Release();
    }
}

PreloadManager& GetPreloadManager()
{
    // Constructed in place in kMemManager memory, which is why DestroyPreloadManager calls the
    // destructor by hand and frees with the same label.
    if (s_PreloadManager == nullptr)
        s_PreloadManager = new (RADIR_MALLOC(kMemManager, sizeof(PreloadManager))) PreloadManager();
    return *s_PreloadManager;
}

void DestroyPreloadManager()
{
    if (s_PreloadManager == nullptr)
        return;
    PreloadManager* manager = s_PreloadManager;
    manager->Shutdown();
    manager->~PreloadManager();
    RADIR_FREE(kMemManager, manager);
    // Cleared last, so code reached during the teardown that calls GetPreloadManager gets this
    // manager instead of creating another.
    s_PreloadManager = nullptr;
}

void StopPreloadManagerIfCreated()
{
    // Stops the work but keeps the object, so references from GetPreloadManager stay valid.
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Shutdown();
}
