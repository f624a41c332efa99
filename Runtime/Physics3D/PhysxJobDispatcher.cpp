/*
 * Bridges kit tasks to the job system, passing the task's own address as the job's data, so the
 * task must stay alive until the job releases it.
 */
#include "Runtime/Physics3D/PhysxJobDispatcher.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"

namespace
{
void RunKitTask(void* userData)
{
    auto* task = static_cast<physx::PxBaseTask*>(userData);
    task->run();
    task->release();
}
} // namespace

void PhysxJobDispatcher::SubmitTask(physx::PxBaseTask& task)
{
    JobWaitHandle fence;
    ScheduleJob(fence, &RunKitTask, &task, kJobScheduleImmediate);
    ReleaseJobWaitHandle(fence);
}

uint32_t PhysxJobDispatcher::GetWorkerCount() const
{
    return uint32_t(GetJobQueueWorkerThreadCount());
}
