/*
 * Runs the kit's task arrays on a fixed set of engine threads. CreateThreads allocates one thread
 * and one hand-over record per worker and starts them; each worker then sleeps on its start
 * semaphore until RunOnAllThreads gives it a task, and answers on its done semaphore. Stopping
 * uses the same start semaphore to wake a sleeping worker, after raising its quit flag. Records
 * may be deleted only once their thread has exited.
 */
#include "Runtime/GlobalIllumination/HLRTThreadGroup.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>
#include <new>

namespace
{
template<class Record> Record* NewGIRecord()
{
    void* memory = MallocLabeled(sizeof(Record), 16, kMemGI, 0, "", __LINE__);
    return memory != nullptr ? new (memory) Record() : nullptr;
}

template<class Record> void DeleteGIRecord(Record* record)
{
    if (record == nullptr)
        return;
    record->~Record();
    FreeLabeled(record, kMemGI);
}
} // namespace

HLRTThreadGroup* HLRTThreadGroup::Create(int32_t threadCount)
{
    void* memory = MallocLabeled(sizeof(HLRTThreadGroup), 16, kMemGI, 0, "", __LINE__);
    return memory != nullptr ? new (memory) HLRTThreadGroup(threadCount) : nullptr;
}

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount)
    : m_ThreadCount(threadCount)
{
}

HLRTThreadGroup::~HLRTThreadGroup()
{
    // The threads have to be joined before the arrays are freed, since stopping them reads both
    // arrays.
    DestroyThreads();
    m_Threads.clear_dealloc();
    m_Workers.clear_dealloc();
}

void HLRTThreadGroup::Release()
{
    this->~HLRTThreadGroup();
    FreeLabeled(this, kMemGI);
}

void HLRTThreadGroup::CreateThreads()
{
    DestroyThreads();
    // A zero or negative count gives empty arrays, so no worker is started and a dispatch returns
    // at once.
    const size_t count = m_ThreadCount > 0 ? size_t(m_ThreadCount) : 0;
    m_Threads.resize_initialized(count, nullptr);
    m_Workers.resize_initialized(count, nullptr);
    AllocateThreads();
    StartThreads();
}

void HLRTThreadGroup::AllocateThreads()
{
    for (Thread*& thread : m_Threads)
        thread = NewGIRecord<Thread>();
    for (HLRTWorkerData*& worker : m_Workers)
        worker = NewGIRecord<HLRTWorkerData>();
}

void HLRTThreadGroup::StartThreads()
{
    PrintToConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        HLRTWorkerData* worker = m_Workers[i];
        Thread* thread = m_Threads[i];
        // A record that could not be allocated leaves its worker without a thread.
        if (worker == nullptr || thread == nullptr)
            continue;
        worker->task = nullptr;
        // The worker reads its thread pointer as soon as it runs, so the record must be complete
        // before Run.
        worker->thread = thread;
        worker->start.Reset();
        thread->SetName(kWorkerThreadName);
        if (!thread->Run(&WorkerThreadMain, worker, 0, -1))
            worker->thread = nullptr;
    }
}

void* HLRTThreadGroup::WorkerThreadMain(void* userData)
{
    HLRTWorkerData* worker = static_cast<HLRTWorkerData*>(userData);
    worker->thread->SetPriority(kBelowNormalPriority);
    PrintToConsole("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(Thread::GetCurrentThreadID()),
        int(kBelowNormalPriority));
    while (!worker->thread->IsQuitSignaled())
    {
        worker->start.WaitForSignal();
        // A stop wakes the worker through the same semaphore as a task, so the quit flag is tested
        // again before the record is used.
        if (worker->thread->IsQuitSignaled())
            break;
        if (worker->task != nullptr)
            RunTaskProcessor(*worker->task);
        worker->task = nullptr;
        // Signals that came while the task ran (a stop, a stray dispatch) must not start another.
        worker->start.Reset();
        // Done comes last: once it is signalled the dispatcher may write the next task and signal
        // start, and a later clear or reset here would wipe that out.
        worker->done.Signal();
    }
    return nullptr;
}

void HLRTThreadGroup::RunTaskProcessor(Enlighten::TaskProcessor& task)
{
    for (;;)
    {
        // The step comes before the stop check, so a task runs at least one step even if a stop is
        // already requested.
        const bool more = Enlighten::ExecuteTaskStep(task.worker, task.threadIndex);
        const bool stop = task.stopCheck != nullptr && task.stopCheck->ShouldStop();
        if (!more || stop)
            return;
    }
}

void HLRTThreadGroup::RunOnAllThreads(Enlighten::TaskProcessor* tasks, const char*)
{
    // A worker whose records or thread could not be made has no thread and gets no task.
    const int32_t count = m_ThreadCount < int32_t(m_Workers.size()) ? m_ThreadCount : int32_t(m_Workers.size());
    for (int32_t i = 0; i < count; ++i)
    {
        HLRTWorkerData* worker = m_Workers[i];
        if (worker == nullptr || worker->thread == nullptr)
            continue;
        worker->task = tasks + i;
        // The task and the cleared done semaphore must be in place before start is signalled. A
        // reset after it could erase the answer of a quick worker and leave the wait below
        // hanging.
        worker->done.Reset();
        worker->start.Signal();
    }
    // Waiting is a separate pass so that all workers run side by side; waiting inside the first
    // loop would run the tasks one after another.
    for (int32_t i = 0; i < count; ++i)
    {
        HLRTWorkerData* worker = m_Workers[i];
        if (worker != nullptr && worker->thread != nullptr)
            worker->done.WaitForSignal();
    }
}

void HLRTThreadGroup::StopThreads()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        Thread* thread = m_Threads[i];
        if (thread == nullptr)
            continue;
        // Quit is raised before the wake-up. A sleeping worker is woken and sees the flag; a busy
        // one may reset the start signal away after its task, but its loop tests the flag before
        // it waits again.
        thread->SignalQuit();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_Workers[i] != nullptr)
            m_Workers[i]->start.Signal();
        thread->WaitForExit(true);
    }
}

void HLRTThreadGroup::DestroyThreads()
{
    // Each worker uses its thread object and its record until it exits, so both are deleted only
    // after the join.
    StopThreads();
    for (Thread*& thread : m_Threads)
    {
        DeleteGIRecord(thread);
        thread = nullptr;
    }
    for (HLRTWorkerData*& worker : m_Workers)
    {
        DeleteGIRecord(worker);
        worker = nullptr;
    }
}
