#pragma once

#include "Platform/PhysicsKit/PxTask.h"

#include <atomic>

namespace physx
{
class PxScene;
}

// The last task of a scene step. The main thread helps the job queue until the done flag is set
// (waiting alone would deadlock: the step's tasks may sit in the queue behind the waiter).
class CompletionTask : public physx::PxLightCpuTask
{
public:
    ~CompletionTask() override { mTm = nullptr; }
    void run() override { Run(); }
    const char* getName() const override { return GetName(); }
    void Run() { m_Done.store(true, std::memory_order_release); }
    const char* GetName() const { return "Completion Task"; }
    // It never has a continuation. The worker calls this after Run, when the main thread may
    // already be preparing the next step: it must touch nothing.
    void release() override { }

    // Sets up the task for a step of the scene: one reference, not done.
    void Prepare(physx::PxScene& scene);
    // The same for tasks of a task manager of the caller's own.
    void Prepare(physx::PxTaskManager& manager);
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Helps run queued jobs until the task has run.
    void WaitHelping();

private:
    std::atomic<bool> m_Done {false};
    physx::PxScene* m_Scene = nullptr;
};
