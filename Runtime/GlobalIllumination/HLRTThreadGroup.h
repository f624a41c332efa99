#pragma once

#include "Platform/GIKit/ThreadGroupInterfaces.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GlobalIllumination/HLRTWorkerData.h"

class Thread;

// The kit's parallel solver phases on engine threads named "EnlightenWorker", one per count,
// below normal priority. The dispatching thread runs no task itself: it hands element i of the
// kit's task array to worker i, then waits for every worker's done signal.
//
// Threads: every operation is called from the kit's update thread, one at a time; the workers
// touch only their own HLRTWorkerData and the task they were handed.
class HLRTThreadGroup final : public Enlighten::IThreadGroup
{
public:
    static constexpr const char* kWorkerThreadName = "EnlightenWorker";

    // In engine memory (label GI); freed by Release.
    static HLRTThreadGroup* Create(int32_t threadCount);

    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;
    HLRTThreadGroup(const HLRTThreadGroup&) = delete;
    HLRTThreadGroup& operator=(const HLRTThreadGroup&) = delete;

    void Release() override;
    // Replaces any earlier set of threads with a fresh one.
    void CreateThreads() override;
    // Stops the threads one after another (each finishes its current task first) and deletes
    // them; the arrays keep their length with null entries.
    void DestroyThreads() override;
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    void RunOnAllThreads(Enlighten::TaskProcessor* tasks, const char* phase) override;

    const dynamic_array<Thread*>& GetThreads() const { return m_Threads; }
    const dynamic_array<HLRTWorkerData*>& GetWorkers() const { return m_Workers; }

    // One task: stepped until the step reports no more work or its stop check says stop.
    static void RunTaskProcessor(Enlighten::TaskProcessor& task);

private:
    void AllocateThreads();
    void StartThreads();
    void StopThreads();
    static void* WorkerThreadMain(void* userData);

    const int32_t m_ThreadCount;
    dynamic_array<Thread*> m_Threads {kMemDynamicArray};
    dynamic_array<HLRTWorkerData*> m_Workers {kMemDynamicArray};
};
