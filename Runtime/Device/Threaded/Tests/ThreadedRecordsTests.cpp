/*
 * Writes command streams by hand, lets the worker perform them on the test's own thread and
 * compares what the recording device received. Records are allocated by the writing side and
 * travel by address, so the worker fills in the very objects the test holds, and they have to
 * outlive the commands that name them. The tests of broken streams expect a stopped worker, one
 * logged message and no effect from what follows the fault. Where a second worker borrows the
 * fixture's device, the device is detached before that worker dies and then given back to the
 * fixture's own.
 */
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"
#include "Runtime/Device/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclarationCache.h"

namespace
{
using ThreadedRecords = WorkerTest;

// What the client does for a declaration: look it up, and ask the worker for the real one only
// the first time the layout is seen.
ThreadedVertexDeclaration* RequestDeclaration(
    ThreadedVertexDeclarationCache& cache, GfxCommandWriter& writer, const VertexChannelsLayout& layout)
{
    auto* declaration = static_cast<ThreadedVertexDeclaration*>(cache.GetVertexDeclaration(layout));
    if (!declaration->created)
    {
        writer.WriteCommand(kGfxCmd_GetVertexDeclaration);
        // The pointer goes into the stream, so the worker stores the real declaration in this same
        // record. The cache must not be cleared while the command is still waiting.
        writer.WriteValue8(declaration);
        writer.WriteValue(layout);
        writer.Publish();
        // Set as soon as the command is written, not when it is performed. A second request before
        // the worker runs therefore writes nothing, although realDeclaration is still null at that
        // point.
        declaration->created = true;
    }
    return declaration;
}

TEST_F(ThreadedRecords, OneLayoutGivesOneDeclarationAskedForOnce)
{
    ThreadedVertexDeclarationCache cache;
    VertexChannelsLayout layout;
    layout.channels[0] = {0, 0, kVertexFormatFloat, 3};
    VertexChannelsLayout other = layout;
    other.channels[7].dimension = 4; // the last byte differs

    ThreadedVertexDeclaration* first = RequestDeclaration(cache, writer, layout);
    ThreadedVertexDeclaration* again = RequestDeclaration(cache, writer, layout);
    ThreadedVertexDeclaration* distinct = RequestDeclaration(cache, writer, other);
    // Three requests wrote only two commands, so two steps empty the stream.
    Perform(2);

    EXPECT_EQ(first, again);
    EXPECT_NE(first, distinct);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(device->declarationRequests, 2);
    EXPECT_NE(first->realDeclaration, nullptr);
    EXPECT_NE(first->realDeclaration, distinct->realDeclaration);
    // The real declarations stay with the device's own cache.
    cache.Clear();
}

TEST_F(ThreadedRecords, DrawBuffersPassesTheRealObjects)
{
    ThreadedVertexDeclarationCache cache;
    VertexChannelsLayout layout;
    layout.channels[0] = {0, 0, kVertexFormatFloat, 3};
    ThreadedVertexDeclaration* declaration = RequestDeclaration(cache, writer, layout);
    // The declaration has to be performed first: CreatedVertexBuffer performs a single command and
    // then uses the real buffer, so a waiting declaration would take that step.
    Perform(1);
    // Three floats make 12 bytes per vertex, the stride given below, and 48 bytes hold the four
    // vertices of the range.
    ThreadedBuffer* vertices = CreatedVertexBuffer(48);

    writer.WriteCommand(kGfxCmd_DrawBuffers);
    // The two ones announce one stream entry and one range, which follow in that order. The counts
    // must match what is written, or the next command would be read from the wrong place.
    writer.WriteValue8(GfxDrawBuffersPayload {nullptr, 1, 1, declaration, VertexChannelBinding(), 0});
    writer.WriteValue8(GfxDrawStreamPayload {vertices, 12, 0});
    DeviceDrawRange range;
    range.vertexCount = 4;
    writer.WriteValue(range);
    Perform(1);

    ASSERT_EQ(device->m_Draws.size(), 1u);
    const RecordingGfxDevice::DrawRecord& draw = device->m_Draws[0];
    ASSERT_EQ(draw.streams.size(), 1u);
    // The stream named the records; the device must see the real objects stored in them.
    EXPECT_EQ(draw.streams[0].buffer, vertices->realBuffer);
    EXPECT_EQ(draw.streams[0].stride, 12u);
    EXPECT_EQ(draw.declaration, declaration->realDeclaration);
    EXPECT_EQ(draw.ranges[0].vertexCount, 4);
    // The record goes with this command, so the comparisons that read vertices->realBuffer come
    // before it.
    DeleteBuffer(vertices);
    cache.Clear();
}

TEST_F(ThreadedRecords, ABufferCreatedAndDeletedBeforeTheWorkerRunsIsStillMadeAndFreed)
{
    // The delete is written while realBuffer is still null. That works because the worker reads
    // the pointer from the record only when it reaches the command, after the create before it.
    ThreadedBuffer* buffer = NewThreadedRecord<ThreadedBuffer>(kGfxBufferIndex);
    writer.WriteCommand(kGfxCmd_CreateIndexBuffer);
    writer.WriteValue8(buffer);
    writer.WriteCommand(kGfxCmd_DeleteBuffer);
    writer.WriteValue8(buffer);
    Perform(2);
    // Only the device's counts are checked, since the record no longer exists here.
    EXPECT_EQ(device->Count("CreateIndexBuffer"), 1);
    EXPECT_EQ(device->Count("DeleteBuffer"), 1);
}

TEST_F(ThreadedRecords, PoseBufferWithoutARealOneOnlyFreesTheRecord)
{
    // The recording device skins nothing on the GPU: it makes no pose buffers.
    auto* pose = NewThreadedRecord<ThreadedGPUSkinPoseBuffer>();
    writer.WriteCommand(kGfxCmd_CreateGPUSkinPoseBuffer);
    writer.WriteValue8(pose);
    Matrix4x4f bones[2];
    writer.WriteCommand(kGfxCmd_UpdateSkinPoseBuffer);
    writer.WriteValue8(pose);
    // The count of 2 precedes the block of matrices, 2 x 64 = 128 bytes. The worker has to consume
    // all of it even though there is no real pose buffer to update.
    writer.WriteValue<uint32_t>(2);
    writer.WriteDataBlock(bones, sizeof(bones), false);
    writer.WriteCommand(kGfxCmd_DeleteGPUSkinPoseBuffer);
    writer.WriteValue8(pose);
    WriteViewport(3);
    // The viewport is the fourth command. Its x arriving as 3 shows that the skipped update left
    // the reader at a command boundary.
    Perform(4);
    EXPECT_EQ(device->GetViewport().x, 3);
    EXPECT_FALSE(worker->IsQuit());
}

// Streams no writer produces: each ends in an error and a stopped worker, and nothing after the
// fault is performed.
TEST_F(ThreadedRecords, MalformedStreamsStopTheWorker)
{
    // The function pointer allows only lambdas without captures, so each case gets the writer as
    // its argument. The message is the text looked up in the captured log.
    struct Case
    {
        const char* name;
        void (*write)(GfxCommandWriter&);
        const char* message;
    };
    const Case cases[] = {
        {"five vertex streams",
            [](GfxCommandWriter& out)
            {
                out.WriteCommand(kGfxCmd_DrawBuffers);
                // Five streams are announced but no entry is written behind the payload: the count
                // itself is the fault.
                out.WriteValue8(GfxDrawBuffersPayload {nullptr, 5, 0, nullptr, VertexChannelBinding(), 0});
            },
            "more vertex streams"},
        {"a name without its zero",
            [](GfxCommandWriter& out)
            {
                out.WriteCommand(kGfxCmd_SetTextureName);
                // The length of 4 matches the four bytes that follow, so only the last byte, 'd'
                // instead of zero, is wrong.
                out.WriteValue(GfxTextureNamePayload {1, 4});
                out.WriteItem("abcd", 4);
            },
            "without its terminating zero"},
        {"a name of no bytes",
            [](GfxCommandWriter& out)
            {
                out.WriteCommand(kGfxCmd_SetTextureName);
                // With a length of 0 there is no last byte to look at; a test of byte length - 1
                // alone would reach outside the name.
                out.WriteValue(GfxTextureNamePayload {1, 0});
            },
            "without its terminating zero"},
        {"a large block without its marker",
            [](GfxCommandWriter& out)
            {
                out.WriteCommand(kGfxCmd_UploadTexture2D);
                // Just over half the ring: for 65536 bytes this gives 32772, which makes the block
                // a large one that travels in chunks.
                const uint32_t size = out.GetRing().GetBufferSize() / 2 + 4;
                out.WriteValue(GfxUploadTexture2DPayload {1, 2, size, 1, 1, 0, 1, 0, 0, 0});
                out.WriteValue(size);
                std::vector<uint8_t> chunk(kGfxLargeBlockChunkSize, 0);
                out.WriteItem(chunk.data(), uint32_t(chunk.size()));
                // Stands where the marker is expected after the first chunk.
                out.WriteValue<uint32_t>(4321);
            },
            "broken large data block"},
        {"a display list ended on the live stream",
            [](GfxCommandWriter& out) { out.WriteCommand(kGfxCmd_DisplayListEnd); }, "outside any list"},
    };
    for (const Case& test : cases)
    {
        // A stopped worker cannot serve the next case, so each gets its own. All of them read the
        // fixture's ring, which is why it is emptied at the end of each round.
        GfxDeviceWorker fresh(kGfxMaxDisplayListDepth, &ring);
        LogMessageCapture::Messages().clear();
        test.write(writer);
        // Sits behind the fault: an x of 11 on the device would mean that the worker went on
        // reading.
        WriteViewport(11);
        writer.Publish();
        fresh.AdoptRealDevice(device);
        // The fixture keeps the device: the worker must not destroy it.
        for (int step = 0; step < 4 && !fresh.IsQuit(); ++step)
            fresh.RunCommand(fresh.GetCurrentStream());
        EXPECT_TRUE(fresh.IsQuit()) << test.name;
        EXPECT_EQ(LogMessageCapture::Count(test.message), 1) << test.name;
        EXPECT_NE(device->GetViewport().x, 11) << test.name;
        // Has to happen while `fresh` still exists, since it is destroyed at the end of this
        // round.
        SetRealGfxDevice(nullptr);
        // Skip what the stopped reader left.
        ring.ResetReadWrite();
    }
    // The last round left no real device set; the fixture's worker takes it back for the teardown.
    worker->AdoptRealDevice(device);
}

// A finished stream (here the live one over plain memory) cannot hold a block larger than
// itself: such a size is refused before anything is allocated for it.
TEST_F(ThreadedRecords, ABlockLargerThanAFinishedStreamIsRefusedUnallocated)
{
    // One command word, ten payload words, the block's size and two words of data. The size claims
    // 4294967280 bytes where 8 are left.
    const uint32_t words[] = {kGfxCmd_UploadTexture2D, 1, 2, 0xFFFFFFF0u, 1, 1, 0, 1, 0, 0, 0, 0xFFFFFFF0u, 0, 0};
    CrossThreadRingBuffer finished;
    finished.CreateOverExternalMemory(words, sizeof(words));
    GfxDeviceWorker reader(kGfxMaxDisplayListDepth, &finished);
    reader.AdoptRealDevice(device);
    reader.RunCommand(&finished);
    EXPECT_TRUE(reader.IsQuit());
    EXPECT_EQ(LogMessageCapture::Count("larger than what is left of it"), 1);
    EXPECT_EQ(device->Count("UploadTexture2D"), 0);
    SetRealGfxDevice(nullptr);
    worker->AdoptRealDevice(device);
}

// The lists are built from the innermost outwards, because a call command needs the address of the
// list it calls. List 4 sets the viewport, list 3 calls it, and so on up to list 0, which the
// worker is given directly as level one.
TEST_F(ThreadedRecords, ListsNestedDeeperThanTheLimitAreRefused)
{
    // Five lists, each calling the next; the fifth would be the fifth level.
    ThreadedDisplayList* lists[6] = {};
    {
        DisplayListRecorder last;
        last.writer.WriteCommand(kGfxCmd_SetViewport);
        last.writer.WriteValue(RectInt {12, 0, 1, 1});
        lists[4] = last.Finish();
    }
    for (int level = 3; level >= 0; --level)
    {
        DisplayListRecorder recorder;
        recorder.writer.WriteCommand(kGfxCmd_CallDisplayList);
        // Performing the call uses up one reference of the called list. Finish returned just one,
        // so the test adds its own below.
        recorder.writer.WriteValue8(lists[level + 1]);
        lists[level] = recorder.Finish();
    }
    // The test keeps one reference of each called list; the first is the direct caller's own.
    for (int level = 1; level < 5; ++level)
        lists[level]->AddRef();

    worker->ExecuteDisplayList(lists[0]);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(LogMessageCapture::Count("nest deeper"), 1);
    EXPECT_NE(device->GetViewport().x, 12);
    // The refused list's reference went; the four levels in flight keep theirs until the
    // worker goes.
    EXPECT_EQ(lists[4]->GetRefCount(), 1);
    // Lists 1 to 3 fall from two references to one here. The device goes with the worker, so it is
    // not looked at afterwards.
    worker.reset();
    for (int level = 0; level < 5; ++level)
    {
        EXPECT_EQ(lists[level]->GetRefCount(), 1) << level;
        lists[level]->Release(kMemGfxDevice);
    }
}

TEST_F(ThreadedRecords, AListWithoutItsEndStopsAtTheEndOfItsBytes)
{
    DisplayListRecorder recorder;
    recorder.writer.WriteCommand(kGfxCmd_SetViewport);
    recorder.writer.WriteValue(RectInt {13, 0, 1, 1});
    recorder.writer.WriteCommand(kGfxCmd_SetViewport); // cut short: no rectangle, no end
    // Without the end command the bytes stop right after the second command id, where its
    // rectangle should begin.
    ThreadedDisplayList* list = recorder.Finish(false);
    worker->ExecuteDisplayList(list);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(LogMessageCapture::Count("ends inside a command"), 1);
    EXPECT_EQ(device->GetViewport().x, 13);
    worker.reset();
    // The caller's reference is untouched, although the list never reached an end.
    EXPECT_EQ(list->GetRefCount(), 1);
    list->Release(kMemGfxDevice);
}
} // namespace

namespace
{
// The flag lives in the test, because the object is gone by the time the test looks.
struct SharedData : ThreadSharedObject
{
    explicit SharedData(bool& destroyedFlag)
        : destroyed(destroyedFlag)
    {
    }
    ~SharedData() override { destroyed = true; }
    bool& destroyed;
};

// Outside the test because the callback is a plain function pointer, whose lambda cannot capture a
// local.
int s_PluginEvent = 0;

// Shared data comes with the reference the worker drops, on the label of its kind; programs and
// callbacks reach the device as given.
TEST_F(ThreadedRecords, ObjectsPassedByAddressReachTheDeviceOrLoseTheirReference)
{
    const std::pair<GfxCommandId, MemoryLabel> releases[] = {{kGfxCmd_ReleaseSharedMeshData, kMemVertexData},
        {kGfxCmd_ReleaseSharedTextureData, kMemTexture}, {kGfxCmd_ReleaseAsyncCommandArg, kMemTempJobAlloc}};
    bool destroyed[3] = {};
    for (int index = 0; index < 3; ++index)
    {
        void* memory = MallocLabeled(sizeof(SharedData), 16, releases[index].second, 0, __FILE__, __LINE__);
        writer.WriteCommand(releases[index].first);
        // Converted to the base before writing: the stream holds a bare address, which has to be
        // that of the ThreadSharedObject part.
        writer.WriteValue8(static_cast<ThreadSharedObject*>(new (memory) SharedData(destroyed[index])));
    }
    writer.WriteCommand(kGfxCmd_DestroySubProgram);
    writer.WriteValue8<void*>(nullptr);
    writer.WriteCommand(kGfxCmd_IssuePluginEventWithCallback);
    writer.WriteValue8<PluginRenderEventCallback>([](int eventID) { s_PluginEvent = eventID; });
    writer.WriteValue<uint32_t>(77);
    writer.WriteCommand(kGfxCmd_CreateComputeBuffer);
    writer.WriteValue<int32_t>(5);
    // The explicit types fix how many bytes enter the stream; a plain 16 would be written as an
    // int.
    writer.WriteValue8<uint64_t>(16);
    writer.WriteValue8<uint64_t>(4);
    writer.WriteValue<uint32_t>(0);
    // The stream carries this array's address, so it must stay in scope until the command has been
    // performed.
    uint8_t destination[16] = {};
    writer.WriteCommand(kGfxCmd_GetComputeBufferData);
    writer.WriteValue<int32_t>(5);
    writer.WriteValue8<uint64_t>(sizeof(destination));
    writer.WriteValue8<void*>(destination);
    WriteViewport(31);
    // Three releases and five further commands, the viewport being the last.
    Perform(8);
    worker->WaitForDone();

    EXPECT_TRUE(destroyed[0] && destroyed[1] && destroyed[2]);
    EXPECT_EQ(device->Count("DestroySubProgram"), 1);
    EXPECT_EQ(s_PluginEvent, 77);
    EXPECT_EQ(device->GetViewport().x, 31);
    EXPECT_FALSE(worker->IsQuit());
}
} // namespace
