// Per-job overhead of the job system beside two yardsticks with the same number of worker
// threads: a plain pool behind one mutex and a condition variable, and oneTBB (when built with
// it). Each case runs empty or trivial work, so what is measured is the scheduling itself.
#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#if RADIR_BENCHMARK_WITH_TBB
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>
#endif

namespace
{
constexpr int kBurstJobs = 1000;
constexpr uint32_t kParallelForIndices = 1 << 20;
// The job system's parallel-for cuts the range into this many jobs per thread, as a caller that
// wants a thread held up by the machine's other work to leave little behind it would.
constexpr int kParallelForJobsPerThread = 4;
constexpr int kParallelForMaxRanges = kParallelForJobsPerThread * (JobQueue::kMaxWorkers + 1);

void EmptyJob(void*) { }

void EmptyIndexJob(void*, unsigned) { }

// A small job with real work in it (a few microseconds): a burst of these must be shared out to
// the workers, not run by the scheduling thread alone.
void SmallWorkJob(void*)
{
    uint32_t value = 1;
    for (int i = 0; i < 4000; ++i)
        value = value * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(value);
}

// The yardstick pool: one queue behind one mutex, workers sleeping on a condition variable, and
// a counting latch for completion.
class MutexPool
{
public:
    struct Latch
    {
        std::mutex mutex;
        std::condition_variable done;
        int pending = 0;

        void Add(int count)
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending += count;
        }
        void CountDown()
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (--pending == 0)
                done.notify_all();
        }
        void Wait()
        {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [this] { return pending == 0; });
        }
    };

    explicit MutexPool(int workers)
    {
        for (int i = 0; i < workers; ++i)
            m_Workers.emplace_back([this] { Work(); });
    }
    ~MutexPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_all();
        for (std::thread& worker : m_Workers)
            worker.join();
    }

    void Submit(void (*function)(void*, unsigned), void* userData, unsigned index, Latch& latch)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back({function, userData, index, &latch});
        }
        m_Wake.notify_one();
    }

private:
    struct Task
    {
        void (*function)(void*, unsigned);
        void* userData;
        unsigned index;
        Latch* latch;
    };

    void Work()
    {
        for (;;)
        {
            Task task;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
                if (m_Tasks.empty())
                    return;
                task = m_Tasks.front();
                m_Tasks.pop_front();
            }
            task.function(task.userData, task.index);
            task.latch->CountDown();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Task> m_Tasks;
    bool m_Quit = false;
    std::vector<std::thread> m_Workers;
};

// The job system as the engine runs it: processors - 1 workers, the caller's thread the last one.
class JobSystemScope
{
public:
    JobSystemScope()
    {
        Thread::InitializeMainThreadID();
        CreateJobSystem();
    }
    ~JobSystemScope() { DestroyJobSystem(); }
};

int WorkerCount()
{
    return CalculateJobSystemWorkerCount(GetProcessorCount());
}

// The mutex pool's caller only waits, so it needs a worker even on one processor.
int PoolWorkerCount()
{
    return std::max(WorkerCount(), 1);
}

// The trivial parallel-for body: one multiply-add per index.
struct Transform
{
    std::vector<uint32_t> input;
    std::vector<uint32_t> output;
    JobRange ranges[kParallelForMaxRanges];

    Transform()
        : input(kParallelForIndices)
        , output(kParallelForIndices)
    {
        for (uint32_t i = 0; i < kParallelForIndices; ++i)
            input[i] = i;
    }
    void Run(uint64_t begin, uint64_t end)
    {
        for (uint64_t i = begin; i < end; ++i)
            output[i] = input[i] * 3 + 1;
    }
    static void RunRange(void* self, unsigned index)
    {
        Transform* transform = static_cast<Transform*>(self);
        const JobRange& range = transform->ranges[index];
        transform->Run(range.start, range.start + range.count);
    }
};

// --- One empty job scheduled and waited for, again and again.

void BM_ScheduleAndWait_JobSystem(benchmark::State& state)
{
    JobSystemScope jobs;
    JobWaitHandle handle;
    for (auto _ : state)
    {
        ScheduleJob(handle, &EmptyJob, nullptr);
        WaitForJobHandle(handle);
    }
}
BENCHMARK(BM_ScheduleAndWait_JobSystem)->UseRealTime();

void BM_ScheduleAndWait_MutexPool(benchmark::State& state)
{
    MutexPool pool(PoolWorkerCount());
    MutexPool::Latch latch;
    for (auto _ : state)
    {
        latch.Add(1);
        pool.Submit(&EmptyIndexJob, nullptr, 0, latch);
        latch.Wait();
    }
}
BENCHMARK(BM_ScheduleAndWait_MutexPool)->UseRealTime();

// --- A burst of empty jobs, then one wait for all of them: the cost per job.

// Each job scheduled on its own, then waited for in order.
void RunJobSystemBurst(benchmark::State& state, JobFunc function)
{
    JobSystemScope jobs;
    JobWaitHandle handles[kBurstJobs];
    for (auto _ : state)
    {
        for (JobWaitHandle& handle : handles)
            ScheduleJob(handle, function, nullptr);
        for (JobWaitHandle& handle : handles)
            WaitForJobHandle(handle);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBurstJobs);
}

void BM_Burst_JobSystem(benchmark::State& state)
{
    RunJobSystemBurst(state, &EmptyJob);
}
BENCHMARK(BM_Burst_JobSystem)->UseRealTime();

void BM_BurstOfSmallWork_JobSystem(benchmark::State& state)
{
    RunJobSystemBurst(state, &SmallWorkJob);
}
BENCHMARK(BM_BurstOfSmallWork_JobSystem)->UseRealTime();

// The same jobs as one group: the per-job cost inside a parallel job.
void BM_BurstGroup_JobSystem(benchmark::State& state)
{
    JobSystemScope jobs;
    JobWaitHandle handle;
    for (auto _ : state)
    {
        ScheduleParallelJob(handle, &EmptyIndexJob, nullptr, kBurstJobs, nullptr);
        WaitForJobHandle(handle);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBurstJobs);
}
BENCHMARK(BM_BurstGroup_JobSystem)->UseRealTime();

void BM_Burst_MutexPool(benchmark::State& state)
{
    MutexPool pool(PoolWorkerCount());
    MutexPool::Latch latch;
    for (auto _ : state)
    {
        latch.Add(kBurstJobs);
        for (int i = 0; i < kBurstJobs; ++i)
            pool.Submit(&EmptyIndexJob, nullptr, unsigned(i), latch);
        latch.Wait();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBurstJobs);
}
BENCHMARK(BM_Burst_MutexPool)->UseRealTime();

// --- A parallel-for over 1M trivial indices, cut into job ranges.

void BM_ParallelFor_JobSystem(benchmark::State& state)
{
    JobSystemScope jobs;
    Transform transform;
    JobWaitHandle handle;
    for (auto _ : state)
    {
        const int count = SplitIndicesIntoJobRangesWithCount(
            transform.ranges, kParallelForIndices, kParallelForJobsPerThread * (WorkerCount() + 1));
        ScheduleParallelJob(handle, &Transform::RunRange, &transform, uint32_t(count), nullptr);
        WaitForJobHandle(handle);
    }
    benchmark::DoNotOptimize(transform.output.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kParallelForIndices);
}
BENCHMARK(BM_ParallelFor_JobSystem)->UseRealTime();

void BM_ParallelFor_MutexPool(benchmark::State& state)
{
    MutexPool pool(PoolWorkerCount());
    MutexPool::Latch latch;
    Transform transform;
    for (auto _ : state)
    {
        const int count = SplitIndicesIntoJobRangesWithCount(
            transform.ranges, kParallelForIndices, CalculateJobCount(WorkerCount(), kParallelForIndices, 1024));
        latch.Add(count);
        for (int i = 0; i < count; ++i)
            pool.Submit(&Transform::RunRange, &transform, unsigned(i), latch);
        latch.Wait();
    }
    benchmark::DoNotOptimize(transform.output.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kParallelForIndices);
}
BENCHMARK(BM_ParallelFor_MutexPool)->UseRealTime();

void BM_ParallelFor_SingleThread(benchmark::State& state)
{
    Transform transform;
    for (auto _ : state)
        transform.Run(0, kParallelForIndices);
    benchmark::DoNotOptimize(transform.output.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kParallelForIndices);
}
BENCHMARK(BM_ParallelFor_SingleThread)->UseRealTime();

#if RADIR_BENCHMARK_WITH_TBB
// oneTBB with the same number of threads as the job system (its workers plus the caller).
tbb::global_control TbbThreads()
{
    return tbb::global_control(tbb::global_control::max_allowed_parallelism, size_t(WorkerCount() + 1));
}

void BM_ScheduleAndWait_TBB(benchmark::State& state)
{
    tbb::global_control threads = TbbThreads();
    tbb::task_group group;
    for (auto _ : state)
    {
        group.run([] {});
        group.wait();
    }
}
BENCHMARK(BM_ScheduleAndWait_TBB)->UseRealTime();

template<class Task> void RunTbbBurst(benchmark::State& state, Task task)
{
    tbb::global_control threads = TbbThreads();
    tbb::task_group group;
    for (auto _ : state)
    {
        for (int i = 0; i < kBurstJobs; ++i)
            group.run(task);
        group.wait();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBurstJobs);
}

void BM_Burst_TBB(benchmark::State& state)
{
    RunTbbBurst(state, [] {});
}
BENCHMARK(BM_Burst_TBB)->UseRealTime();

void BM_BurstOfSmallWork_TBB(benchmark::State& state)
{
    RunTbbBurst(state, [] { SmallWorkJob(nullptr); });
}
BENCHMARK(BM_BurstOfSmallWork_TBB)->UseRealTime();

void BM_ParallelFor_TBB(benchmark::State& state)
{
    tbb::global_control threads = TbbThreads();
    Transform transform;
    for (auto _ : state)
    {
        tbb::parallel_for(tbb::blocked_range<uint64_t>(0, kParallelForIndices),
            [&](const tbb::blocked_range<uint64_t>& range) { transform.Run(range.begin(), range.end()); });
    }
    benchmark::DoNotOptimize(transform.output.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kParallelForIndices);
}
BENCHMARK(BM_ParallelFor_TBB)->UseRealTime();
#endif

// --- The ring buffer: 64 MiB through a 1 MiB ring in large blocks, writer and reader threads.

void BM_RingBufferLargeBlocks(benchmark::State& state)
{
    const uint32_t blockSize = uint32_t(state.range(0));
    std::vector<uint8_t> source(blockSize, 7), target(blockSize);
    constexpr int kBlocks = 64;
    for (auto _ : state)
    {
        CrossThreadRingBuffer ring;
        ring.Create(CrossThreadRingBuffer::kModeThreaded, 1048576);
        const uint32_t chunk = ring.GetLargeBlockChunkSize();
        std::thread writer(
            [&]
            {
                for (int i = 0; i < kBlocks; ++i)
                    ring.WriteLargeBlock(source.data(), blockSize, 16, chunk);
            });
        for (int i = 0; i < kBlocks; ++i)
            ring.ReadLargeBlock(target.data(), blockSize, 16, chunk);
        writer.join();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlocks * blockSize);
}
BENCHMARK(BM_RingBufferLargeBlocks)->Arg(1 << 20)->UseRealTime();
} // namespace
