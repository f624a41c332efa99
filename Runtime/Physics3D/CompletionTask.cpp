/*
 * Arms the final task of a step and lets the waiting thread run queued jobs meanwhile.
 */
#include "Runtime/Physics3D/CompletionTask.h"

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"

#include <thread>

void CompletionTask::Prepare(physx::PxScene& scene)
{
    m_Scene = &scene;
    Prepare(*scene.getTaskManager());
}

void CompletionTask::Prepare(physx::PxTaskManager& manager)
{
    // Cleared before the task is armed, so a finished run cannot be overwritten.
    m_Done.store(false, std::memory_order_relaxed);
    setContinuation(manager, nullptr);
}

void CompletionTask::WaitHelping()
{
    while (!IsDone())
    {
        if (!ExecuteOneJobIfAny())
            std::this_thread::yield();
    }
}
