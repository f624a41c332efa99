#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"

#include <climits>
#include <cstring>

namespace
{
using WorkerCommands = WorkerTest;

TEST_F(WorkerCommands, UnhandledIdReportsItAndThePreviousCommandThenStops)
{
    WriteClear();
    writer.WriteCommand(static_cast<GfxCommandId>(10002));
    WriteViewport(7);
    Perform(3);

    EXPECT_EQ(LogMessageCapture::Count("Gfx command not handled: 10002 (Last command: 10004)"), 1);
    EXPECT_TRUE(worker->IsQuit());
    // What follows an unknown id is never taken for commands.
    EXPECT_EQ(device->GetViewport().x, 0);
    EXPECT_EQ(GfxDeviceWorker::GetLastCommandId(), 10002);
}

TEST_F(WorkerCommands, UnhandledIdAsTheFirstCommandReportsLastCommandZero)
{
    for (uint32_t id : {10092u, 10107u, 10126u, 10148u, 10000u, 10164u})
    {
        GfxDeviceWorker::SetLastCommandId(0);
        GfxDeviceWorker fresh(kGfxMaxDisplayListDepth, &ring);
        fresh.AdoptRealDevice(NewGfxDevice<CountingGfxDevice>());
        writer.WriteCommand(static_cast<GfxCommandId>(id));
        writer.Publish();
        fresh.RunCommand(&ring);
        const std::string expected = "Gfx command not handled: " + std::to_string(id) + " (Last command: 0)";
        EXPECT_EQ(LogMessageCapture::Count(expected), 1) << id;
        EXPECT_TRUE(fresh.IsQuit());
    }
    // The fixture's device was replaced as the registered real device by the last one.
    worker->AdoptRealDevice(device);
}

TEST_F(WorkerCommands, EndBufferWriteChecksTheRangeAndKeepsTheStreamInStep)
{
    struct Case
    {
        uint64_t offset, size;
        bool accepted;
    };
    const Case cases[] = {
        {0, 16, true}, {4, 12, true}, {0, 17, false}, // one byte over
        {17, 0, false}, // offset past the end
        {UINT64_MAX - 7, 16, false}, // offset + size wraps to 8
    };
    for (const Case& test : cases)
    {
        LogMessageCapture::Messages().clear();
        ThreadedBuffer* buffer = CreatedVertexBuffer(16);
        std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(test.size, 64)), 0xAB);
        writer.WriteCommand(kGfxCmd_EndBufferWrite);
        writer.WriteValue8(GfxEndBufferWritePayload {buffer, test.offset, bytes.size()});
        if (test.offset == UINT64_MAX - 7)
        {
            // The payload claims 16 bytes; write them to keep the stream whole.
            bytes.assign(16, 0xAB);
        }
        writer.WriteDataBlock(bytes.data(), uint32_t(bytes.size()), false);
        WriteViewport(int(test.offset % 100) + 1);
        const int writesBefore = device->Count("EndBufferWrite");
        Perform(2);

        EXPECT_EQ(LogMessageCapture::Count("Illegal offset/size in BeginBufferWrite()"), test.accepted ? 0 : 1)
            << test.offset << " " << test.size;
        EXPECT_EQ(device->Count("EndBufferWrite") - writesBefore, test.accepted ? 1 : 0);
        EXPECT_EQ(device->GetViewport().x, int(test.offset % 100) + 1);
        EXPECT_FALSE(worker->IsQuit());
        if (test.accepted)
        {
            EXPECT_EQ(device->BufferMemory(buffer->realBuffer)[size_t(test.offset)], 0xAB);
        }
        DeleteBuffer(buffer);
    }
}

TEST_F(WorkerCommands, CallsFromAListReturnToTheEnclosingListThenToTheLiveStream)
{
    DisplayListRecorder inner;
    inner.writer.WriteCommand(kGfxCmd_SetViewport);
    inner.writer.WriteValue(RectInt {2, 0, 1, 1});
    ThreadedDisplayList* innerList = inner.Finish();

    DisplayListRecorder outer;
    outer.writer.WriteCommand(kGfxCmd_SetViewport);
    outer.writer.WriteValue(RectInt {1, 0, 1, 1});
    outer.writer.WriteCommand(kGfxCmd_CallDisplayList);
    outer.writer.WriteValue8(innerList);
    outer.writer.WriteCommand(kGfxCmd_SetViewport);
    outer.writer.WriteValue(RectInt {3, 0, 1, 1});
    ThreadedDisplayList* outerList = outer.Finish();
    outerList->AddRef(); // the test's own, to see the worker's go
    innerList->AddRef();

    writer.WriteCommand(kGfxCmd_CallDisplayList);
    writer.WriteValue8(outerList);
    WriteViewport(4);
    writer.Publish();

    // Each step: the depth after it and the viewport it leaves.
    const int expectedDepth[] = {1, 1, 2, 2, 1, 1, 0, 0};
    const int expectedX[] = {0, 1, 1, 2, 2, 3, 3, 4};
    for (int step = 0; step < 8; ++step)
    {
        worker->RunCommand(worker->GetCurrentStream());
        EXPECT_EQ(worker->GetDepth(), expectedDepth[step]) << step;
        EXPECT_EQ(device->GetViewport().x, expectedX[step]) << step;
    }
    EXPECT_EQ(worker->GetCurrentStream(), &ring);
    EXPECT_EQ(outerList->GetRefCount(), 1);
    EXPECT_EQ(innerList->GetRefCount(), 1);
    outerList->Release(kMemGfxDevice);
    innerList->Release(kMemGfxDevice);
    EXPECT_FALSE(worker->IsQuit());
}

TEST_F(WorkerCommands, ExecuteDisplayListRunsAWholeListOnTheCallingThread)
{
    DisplayListRecorder recorder;
    recorder.writer.WriteCommand(kGfxCmd_SetViewport);
    recorder.writer.WriteValue(RectInt {5, 0, 1, 1});
    ThreadedDisplayList* list = recorder.Finish();

    worker->ExecuteDisplayList(list);
    EXPECT_EQ(device->GetViewport().x, 5);
    EXPECT_EQ(worker->GetDepth(), 0);
    EXPECT_EQ(list->GetRefCount(), 1);
    list->Release(kMemGfxDevice);
}

TEST_F(WorkerCommands, WaitOnCPUFenceReturnsAtOnceForPassedFencesAlsoAcrossTheWrap)
{
    writer.WriteCommand(kGfxCmd_InsertCPUFence);
    writer.WriteCommand(kGfxCmd_InsertCPUFence);
    Perform(2);
    ASSERT_EQ(worker->GetPassedFenceCount(), 2);
    // Fences issued before the count wrapped past 2^31 lie "behind" it by the signed difference.
    for (uint32_t fence : {0u, 1u, 2u, 0xFFFFFFFFu, 0x80000003u})
        worker->WaitOnCPUFence(fence);
    SUCCEED();
}

TEST_F(WorkerCommands, QuitSignalsCompletionAndNothingAfterItIsRead)
{
    writer.WriteCommand(kGfxCmd_Quit);
    WriteViewport(9);
    writer.Publish();
    worker->Run();
    worker->WaitForDone();
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->GetViewport().x, 0);
}

TEST_F(WorkerCommands, WaitingCommandsSignalAfterTheirResult)
{
    uint8_t result = 0xEE;
    writer.WriteCommand(kGfxCmd_HandleInvalidState);
    writer.WriteValue8(&result);
    writer.WriteCommand(kGfxCmd_FinishRendering);
    Perform(2);
    worker->WaitForDone();
    worker->WaitForDone();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(device->Count("FinishRendering"), 1);
}

TEST_F(WorkerCommands, PresentSignalsOnlyWhenAskedAndPassesTheDisplay)
{
    writer.WriteCommand(kGfxCmd_PresentFrameForDisplay);
    writer.WriteValue(GfxPresentPayload {1, 0, {0, 0}, 1});
    writer.WriteCommand(kGfxCmd_PresentFrameForDisplay);
    writer.WriteValue(GfxPresentPayload {0, 0, {0, 0}, 2});
    Perform(2);
    worker->WaitForPresent();
    EXPECT_EQ(device->Count("PresentFrame"), 2);
}

// The worker on its own thread: the main thread writes, waits on results and on fences, as the
// client does.
TEST_F(WorkerCommands, ThreadedWorkerPerformsTheLiveStreamUntilQuit)
{
    Thread thread;
    thread.Run(
        [](void* data) -> void*
        {
            static_cast<GfxDeviceWorker*>(data)->Run();
            return nullptr;
        },
        worker.get());
    for (int round = 1; round <= 200; ++round)
    {
        WriteViewport(round);
        writer.WriteCommand(kGfxCmd_InsertCPUFence);
        writer.Publish();
    }
    worker->WaitOnCPUFence(200);
    uint8_t result = 0;
    writer.WriteCommand(kGfxCmd_HandleInvalidState);
    writer.WriteValue8(&result);
    writer.Publish();
    worker->WaitForDone();
    EXPECT_EQ(result, 1);
    writer.WriteCommand(kGfxCmd_Quit);
    writer.Publish();
    worker->WaitForDone();
    thread.WaitForExit(false);
    EXPECT_EQ(device->GetViewport().x, 200);
    EXPECT_EQ(worker->GetPassedFenceCount(), 200);
}

TEST_F(WorkerCommands, StreamSwitchReadsTheOtherStreamUntilItsReturn)
{
    CrossThreadRingBuffer secondary;
    secondary.Create(CrossThreadRingBuffer::kModeGrowable, 0);
    GfxCommandWriter side(secondary);
    side.WriteCommand(kGfxCmd_SetViewport);
    side.WriteValue(RectInt {6, 0, 1, 1});
    side.WriteCommand(kGfxCmd_ReturnStream);
    side.WriteValue8(&secondary);
    side.Publish();

    writer.WriteCommand(kGfxCmd_SwitchStream);
    writer.WriteValue8(&secondary);
    WriteViewport(8);
    Perform(4);
    EXPECT_EQ(device->GetViewport().x, 8);
    EXPECT_EQ(worker->GetCurrentStream(), &ring);
}
} // namespace

namespace
{
TEST(GfxDeviceWorkerStartup, WithoutACreatorNoDeviceAndNoThread)
{
    UnregisterRecordingGfxDevices();
    CrossThreadRingBuffer ring;
    ring.Create(CrossThreadRingBuffer::kModeThreaded, 4096);
    GfxDeviceWorker worker(kGfxMaxDisplayListDepth, &ring);
    EXPECT_EQ(worker.Startup(kGfxRendererOpenGLES3x, true, false), nullptr);
    EXPECT_EQ(worker.GetRealDevice(), nullptr);
}

// Startup with a thread: the worker thread takes the device and performs the live stream until
// Quit; destroying the worker joins it and destroys the device.
TEST(GfxDeviceWorkerStartup, ThreadedStartupRunsTheLiveStreamOnItsOwnThread)
{
    Thread::InitializeMainThreadID();
    RegisterRecordingGfxDevices();
    CrossThreadRingBuffer ring;
    ring.Create(CrossThreadRingBuffer::kModeThreaded, kGfxLiveStreamSize);
    GfxCommandWriter writer(ring);
    {
        GfxDeviceWorker worker(kGfxMaxDisplayListDepth, &ring);
        GfxDevice* device = worker.Startup(kGfxRendererOpenGLES3x, true, false);
        ASSERT_NE(device, nullptr);
        for (int round = 1; round <= 100; ++round)
        {
            writer.WriteCommand(kGfxCmd_SetViewport);
            writer.WriteValue(RectInt {round, 0, 1, 1});
        }
        writer.WriteCommand(kGfxCmd_FinishRendering);
        writer.Publish();
        worker.WaitForDone();
        EXPECT_EQ(device->GetViewport().x, 100);
        EXPECT_FALSE(IsRealGfxDeviceThread());
        writer.WriteCommand(kGfxCmd_Quit);
        writer.Publish();
        worker.WaitForDone();
    }
    EXPECT_EQ(GetRealGfxDeviceNoCheck(), nullptr);
    UnregisterRecordingGfxDevices();
}
} // namespace

namespace
{
using WorkerGeometryJobs = WorkerTest;

void NoGeometry(void*) { }

// A schedule with no jobs reads only its count and the stream stays in step; a count whose
// records could not fit any stream stops the worker instead of reading past it.
TEST_F(WorkerGeometryJobs, JobCountsAreCheckedBeforeTheRecordsAreRead)
{
    GeometryJobFunc* function = &NoGeometry;
    writer.WriteCommand(kGfxCmd_ScheduleGeometryJobs);
    writer.WriteValue8(function);
    writer.WriteValue<uint32_t>(0);
    writer.WriteCommand(kGfxCmd_WaitGeometryJob);
    writer.WriteValue<uint32_t>(0x00FFFFFF); // no such entry: nothing
    WriteViewport(9);
    Perform(3);
    EXPECT_FALSE(worker->IsQuit());
    EXPECT_EQ(device->GetViewport().x, 9);

    writer.WriteCommand(kGfxCmd_ScheduleDynamicVBOGeometryJobs);
    writer.WriteValue8(function);
    writer.WriteValue<uint32_t>(0x03333334); // times 80 wraps to 64 bytes
    WriteViewport(11);
    Perform(2);
    EXPECT_EQ(LogMessageCapture::Count("Gfx command stream holds more geometry jobs than it can"), 1);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->GetViewport().x, 9);
}
} // namespace

namespace
{
using WorkerProperties = WorkerTest;

// A copied sheet of no bytes is refused as malformed without copying from nowhere, and the
// stream stays in step.
TEST_F(WorkerProperties, AnEmptyCopiedSheetIsRefusedAndTheStreamStaysInStep)
{
    writer.WriteCommand(kGfxCmd_SetShaderPropertiesCopied);
    writer.WriteValue8<uint64_t>(0);
    WriteViewport(5);
    Perform(2);
    EXPECT_FALSE(worker->IsQuit());
    EXPECT_EQ(device->GetViewport().x, 5);
}
} // namespace

namespace
{
using WorkerDynamicChunks = WorkerTest;

// A released chunk too large for any stream stops the worker before the dynamic VBO is asked to
// reserve it.
TEST_F(WorkerDynamicChunks, AChunkLargerThanAStreamIsRefusedBeforeItIsReserved)
{
    GfxDynamicVBOReleasePayload release {};
    release.stride = 0x10000;
    release.vertexCount = 0x10001;
    writer.WriteCommand(kGfxCmd_DynamicVBOReleaseChunk);
    writer.WriteValue8(release);
    Perform(1);
    EXPECT_EQ(LogMessageCapture::Count("Gfx command stream releases a dynamic chunk larger than a stream can hold"), 1);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_TRUE(device->Recorder().m_Chunks.empty());

    // On a finished stream the bytes must be in what is left of it.
    CrossThreadRingBuffer body;
    body.Create(CrossThreadRingBuffer::kModeGrowable, 0);
    GfxCommandWriter out(body);
    out.SetRecordingDisplayList(true);
    release.stride = 0x1000;
    release.vertexCount = 0x1000;
    out.WriteCommand(kGfxCmd_DynamicVBOReleaseChunk);
    out.WriteValue8(release);
    CrossThreadRingBuffer finished;
    finished.CreateOverExternalMemory(body.GetBuffer(), body.GetWritePosition());
    {
        GfxDeviceWorker fresh(kGfxMaxDisplayListDepth, &finished);
        auto* freshDevice = NewGfxDevice<CountingGfxDevice>();
        fresh.AdoptRealDevice(freshDevice);
        fresh.Run();
        EXPECT_EQ(LogMessageCapture::Count("Gfx command stream holds a data block larger than what is left of it"), 1);
        EXPECT_TRUE(freshDevice->Recorder().m_Chunks.empty());
    }
    body.Destroy();
    // The fixture's device was replaced as the registered real device by the fresh one.
    worker->AdoptRealDevice(device);
}
} // namespace
