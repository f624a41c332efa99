#pragma once

#include "Platform/System/DispatchSemaphore.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdint>

class PreloadManagerOperation;
namespace managed
{
class Domain;
}

// Runs every asynchronous load of the engine. Operations are queued from any thread; the
// "RadirPreload" thread runs their first halves one at a time, highest priority first and
// first-in first-out among equals; the main thread completes their second halves strictly in
// the order the thread took them, within a per-frame budget chosen by the thread priority.
//
// Threads and locks: m_QueueMutex guards both queues and is held only for queue manipulation and
// the priority and immediate-completion scans, never while an operation runs or integrates.
// Every entry of either queue holds one reference to its operation.
class PreloadManager
{
public:
    // Monotonic nanoseconds; replaceable so tests can measure budgets on a clock they drive.
    using Clock = uint64_t (*)();
    static constexpr int kNoTimeLimit = 2147483647;
    // Mode bits of IntegrateNext.
    enum IntegrateMode : int
    {
        kForceWithoutStartingThread = 1,
        kForceCompletion = 2,
    };

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Any thread. Adds the manager's reference; the caller keeps its own.
    void QueueOperation(PreloadManagerOperation* operation);
    // Main thread, once per frame.
    void IntegrateOnMainThread();
    // Main thread; returns when both queues are empty.
    void FinishAllOperations();
    bool HasPendingWork();
    // Main thread: completes what the thread started, stops it and drops what it never started.
    void Shutdown();

    // Completes at most one operation; true when it did.
    bool IntegrateNext(int mode, int milliseconds);
    // The main thread's time budget of one frame at the thread's present priority.
    int GetIntegrationBudget() const;
    static int GetIntegrationBudgetForPriority(int priority);

    Thread& GetThread() { return m_Thread; }
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    void SetClock(Clock clock);
    uint64_t GetTimeNanoseconds() const { return m_Clock(); }
    // For frames on a simulated clock: the loading thread's half then takes no frame time, and
    // each frame's step waits for it instead of completing it on whichever frame finds it done,
    // so what a frame sees loaded does not follow the machine's load. Give such a player a clock
    // that stands still within a frame too, or the wait spends the frame's budget.
    void SetWaitsForLoadingThread(bool waits) { m_WaitsForLoadingThread = waits; }

private:
    static void* ThreadLoop(void* userData);
    void EnsureThreadRunning(bool forced);
    void RunOneOperation();
    PreloadManagerOperation* TakeNextOperation();
    PreloadManagerOperation* PeekIntegrationFront();
    PreloadManagerOperation* WaitForReadyFront(int milliseconds);

    Thread m_Thread;
    DispatchSemaphore m_WorkSemaphore; // one signal per queued operation and one at shutdown
    DispatchSemaphore m_IntegrationDoneSemaphore; // an operation that holds the thread was completed
    Mutex m_QueueMutex;
    dynamic_array<PreloadManagerOperation*> m_PendingQueue; // in queue order
    dynamic_array<PreloadManagerOperation*> m_IntegrationQueue; // in the order the thread took them
    // The scripting domain the thread attaches to: set when the thread starts (when a scripting
    // runtime runs), cleared by the thread once attached.
    managed::Domain* m_ScriptingDomain = nullptr;
    Clock m_Clock;
    bool m_WaitsForLoadingThread = false;
};

// Created on first use; the thread starts with the first integration step that finds work.
PreloadManager& GetPreloadManager();
void DestroyPreloadManager();
void StopPreloadManagerIfCreated();
