// The live stream against plain copies of the same bytes, and a waited-for command against a
// mutex-guarded queue with a condition variable.
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr int kCommandsPerRound = 4096;
// The command id and the rectangle written after it; the plain copy below moves the same number of
// bytes.
constexpr uint32_t kViewportCommandBytes = 4 + sizeof(RectInt);
constexpr uint32_t kUploadBytes = 1024 * 1024;

// A worker on its own thread over an 8 MiB live stream, as the threaded client runs it.
class RunningWorker
{
public:
    RunningWorker()
    {
        // The ring exists before the worker receives it, and the device is adopted before the
        // thread starts, so Run finds both ready.
        Thread::InitializeMainThreadID();
        ring.Create(CrossThreadRingBuffer::kModeThreaded, kGfxLiveStreamSize);
        worker = std::make_unique<GfxDeviceWorker>(kGfxMaxDisplayListDepth, &ring);
        worker->AdoptRealDevice(NewGfxDevice<RecordingGfxDevice>(kGfxRendererOpenGLES3x));
        thread.Run(
            [](void* data) -> void*
            {
                static_cast<GfxDeviceWorker*>(data)->Run();
                return nullptr;
            },
            worker.get());
    }
    ~RunningWorker()
    {
        // Quit is the last command and has to be published for the worker to see it. The worker
        // object is freed only after its thread has exited, because the thread runs on a bare
        // pointer to it.
        writer.WriteCommand(kGfxCmd_Quit);
        writer.Publish();
        worker->WaitForDone();
        thread.WaitForExit(false);
        worker.reset();
    }
    // Waits until the worker has performed everything written so far.
    void Drain()
    {
        // Each call inserts one fence and waits for the next number, starting at 1. A fence
        // written without raising the counter would put the two out of step.
        writer.WriteCommand(kGfxCmd_InsertCPUFence);
        writer.Publish();
        worker->WaitOnCPUFence(++fences);
    }

    // Declared first because the writer is initialised from it; it is also destroyed last, after
    // the worker that points to it.
    CrossThreadRingBuffer ring;
    GfxCommandWriter writer {ring};
    std::unique_ptr<GfxDeviceWorker> worker;
    Thread thread;
    uint32_t fences = 0;
};

void BM_WorkerSmallCommands(benchmark::State& state)
{
    RunningWorker running;
    for (auto _ : state)
    {
        for (int index = 0; index < kCommandsPerRound; ++index)
        {
            running.writer.WriteCommand(kGfxCmd_SetViewport);
            running.writer.WriteValue(RectInt {index, 0, 1, 1});
            // Publishing every 64 commands lets the worker start while the rest are written. 4096
            // divides evenly, so index 4095 publishes the last batch.
            if (index % 64 == 63)
                running.writer.Publish();
        }
        // Inside the timed loop, so the result covers performing the commands and not just writing
        // them.
        running.Drain();
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerRound);
    state.SetBytesProcessed(state.iterations() * kCommandsPerRound * kViewportCommandBytes);
}
// Real time is used since much of the work runs on the worker's thread, which the calling thread's
// CPU time would leave out.
BENCHMARK(BM_WorkerSmallCommands)->UseRealTime();

void BM_MemcpySmallCommandBytes(benchmark::State& state)
{
    std::vector<uint8_t> source(kCommandsPerRound * kViewportCommandBytes, 1);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state)
    {
        memcpy(target.data(), source.data(), source.size());
        // A compiler barrier against folding the repeated copies into one.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerRound);
    state.SetBytesProcessed(state.iterations() * int64_t(source.size()));
}
BENCHMARK(BM_MemcpySmallCommandBytes);

// Texture uploads: 1 MiB goes inline and is read where it lies; 6 MiB (over half the ring)
// goes as a large block in 4 KiB chunks into the worker's scratch.
void BM_WorkerUploadData(benchmark::State& state)
{
    RunningWorker running;
    const uint32_t bytes = uint32_t(state.range(0));
    std::vector<uint8_t> pixels(bytes, 7);
    for (auto _ : state)
    {
        // The order is fixed: command, payload, then the data block whose size the payload
        // carries.
        running.writer.WriteCommand(kGfxCmd_UploadTexture2D);
        running.writer.WriteValue(GfxUploadTexture2DPayload {1, 2, bytes, 512, 512, 4, 1, 0, 0, 0});
        running.writer.WriteDataBlock(pixels.data(), bytes, false);
        // Draining after each upload keeps one block in flight and counts the worker's share of
        // the time.
        running.Drain();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_WorkerUploadData)->Arg(kUploadBytes)->Arg(6 * kUploadBytes)->UseRealTime();

void BM_MemcpyUploadData(benchmark::State& state)
{
    const size_t bytes = size_t(state.range(0));
    std::vector<uint8_t> source(bytes, 7);
    std::vector<uint8_t> target(bytes);
    for (auto _ : state)
    {
        memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
// The same two sizes as the worker's uploads, 1 and 6 MiB, so the results can be set side by side.
BENCHMARK(BM_MemcpyUploadData)->Arg(kUploadBytes)->Arg(6 * kUploadBytes);

void BM_WorkerRoundTrip(benchmark::State& state)
{
    RunningWorker running;
    uint8_t result = 0;
    for (auto _ : state)
    {
        running.writer.WriteCommand(kGfxCmd_HandleInvalidState);
        // The address of the local travels through the stream, so it must stay valid until the
        // worker is done; the wait below ensures that in each round.
        running.writer.WriteValue8(&result);
        running.writer.Publish();
        running.worker->WaitForDone();
    }
    benchmark::DoNotOptimize(result);
}
BENCHMARK(BM_WorkerRoundTrip)->UseRealTime();

// The peer: requests through a deque under a mutex, answered through a second one.
void BM_MutexDequeRoundTrip(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable requested, answered;
    std::deque<int> requests, answers;
    bool stop = false;
    std::thread server(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;)
            {
                // The condition is tested before sleeping and after each wake-up, so an early
                // request is not missed and a spurious wake-up does no harm. Waiting releases the
                // mutex, which is what lets the client in.
                requested.wait(lock, [&] { return stop || !requests.empty(); });
                if (stop)
                    return;
                const int value = requests.front();
                requests.pop_front();
                answers.push_back(value + 1);
                answered.notify_one();
            }
        });
    int value = 0;
    for (auto _ : state)
    {
        std::unique_lock<std::mutex> lock(mutex);
        requests.push_back(value);
        requested.notify_one();
        answered.wait(lock, [&] { return !answers.empty(); });
        // The answer becomes the next request, so the value rises by one each round and each trip
        // depends on the one before.
        value = answers.front();
        answers.pop_front();
    }
    {
        // Set under the mutex so that the server cannot miss it between testing its condition and
        // going to sleep. Joining then ends the thread before the locals it refers to go away.
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    requested.notify_one();
    server.join();
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_MutexDequeRoundTrip)->UseRealTime();
} // namespace
