#pragma once

#include "Platform/PhysicsKit/PxTask.h"

// Runs the kit's step tasks as jobs of the engine's global queue. A job runs the task and then
// releases it, which is how the kit learns that it finished; the fence is dropped at once.
class PhysxJobDispatcher : public physx::PxCpuDispatcher
{
public:
    void submitTask(physx::PxBaseTask& task) override { SubmitTask(task); }
    uint32_t getWorkerCount() const override { return GetWorkerCount(); }
    void SubmitTask(physx::PxBaseTask& task);
    uint32_t GetWorkerCount() const;
};
