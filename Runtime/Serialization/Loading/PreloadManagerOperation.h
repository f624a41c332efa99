#pragma once

#include "Runtime/ObjectModel/AsyncOperation.h"

#include <atomic>
#include <cstdint>

// An operation of the preload manager: one half runs on the loading thread, the other on the main
// thread inside the frame's integration step (PreloadManager).
//
// Threads: the state is written with release order by whichever side finishes a half and read
// with acquire order by the other, so a reader that sees kLoaded also sees the loading thread's
// results. The priority may be set from the main thread while the loading thread scans it.
class PreloadManagerOperation : public AsyncOperation
{
public:
    enum OperationState : int32_t
    {
        kQueuedOrRunning = 0,
        kLoaded = 1,
        kDone = 2,
    };

    bool IsDone() override { return GetState() == kDone; }
    float GetProgress() override { return m_Progress.load(std::memory_order_relaxed); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // The loading thread's half.
    virtual void RunOnLoadingThread() = 0;
    // Main thread, every frame while the operation is at the front of the integration queue,
    // also while the loading half still runs; true when ready to complete.
    virtual bool IntegrateWithinBudget(int /*milliseconds*/) { return true; }
    // The main thread's half, once.
    virtual void IntegrateMainThread() { }
    // True makes the next frame finish every queued operation.
    virtual bool NeedsImmediateCompletion() { return false; }
    // False holds the loading thread until the main thread has completed this operation.
    virtual bool LetsLoadingThreadContinue() { return true; }

    OperationState GetState() const { return OperationState(m_State.load(std::memory_order_acquire)); }
    // Sequentially consistent: everything the thread did to the operation before is visible to
    // whoever sees the new state, and the change takes its place in one order on every thread.
    void SetState(OperationState state) { m_State.store(state, std::memory_order_seq_cst); }

protected:
    PreloadManagerOperation() = default;

    // Written by the loading thread through a LoadProgress target as objects are read.
    std::atomic<float> m_Progress {0.0f};

private:
    std::atomic<int32_t> m_State {kQueuedOrRunning};
    std::atomic<int32_t> m_Priority {0};
};
