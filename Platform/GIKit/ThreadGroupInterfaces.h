#pragma once

#include "Platform/GIKit/GeoTypes.h"

#include <cstdint>

// The kit's parallel phases run through a thread group the application supplies: one task record
// per thread, each stepped until its worker reports no more work or its stop check says stop.
namespace Enlighten
{
// Asked after every step whether the phase is to end early.
class ITaskStopCheck
{
public:
    virtual ~ITaskStopCheck() = default;
    virtual bool ShouldStop() = 0;
};

// The object a task step runs on: one unit of work for the given thread index per step; false
// when the phase has none left for that thread.
class ITaskWorker
{
public:
    virtual ~ITaskWorker() = default;
    virtual bool Step(int32_t threadIndex) = 0;
};

struct TaskProcessor
{
    ITaskWorker* worker;
    ITaskStopCheck* stopCheck;
    int32_t threadIndex;
    int32_t padding;
};
static_assert(sizeof(TaskProcessor) == 24);

// The kit's task step on one record.
inline bool ExecuteTaskStep(ITaskWorker* worker, int32_t threadIndex)
{
    return worker->Step(threadIndex);
}

// Called by the kit's update thread only: CreateThreads when it starts, RunOnAllThreads once per
// phase (never concurrently), DestroyThreads when it ends; Release when the manager goes.
class IThreadGroup : public Geo::IGeoReleasable
{
public:
    virtual void CreateThreads() = 0;
    virtual void DestroyThreads() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // `tasks` holds GetNumThreads records; returns when all are done.
    virtual void RunOnAllThreads(TaskProcessor* tasks, const char* phase) = 0;
};
} // namespace Enlighten
