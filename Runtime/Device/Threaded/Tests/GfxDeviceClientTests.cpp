#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Tests/VirtualSlotOf.h"
#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"
#include "Runtime/Device/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include "Platform/System/MonotonicClock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// A small scene: states, matrices, rectangles, a buffer with data, a declaration, draws.
void DrawSmallScene(GfxDevice& device)
{
    // The call logs of two clients are compared entry by entry, so this function must make the
    // same calls in the same order whichever device it is given.
    BlendStateDesc blend;
    blend.sourceColor = uint8_t(5);
    blend.destinationColor = uint8_t(10);
    device.SetBlendState(device.CreateBlendState(blend));
    device.SetDepthState(device.CreateDepthState(DepthStateDesc {1, 4}));
    device.SetRasterState(device.CreateRasterState(RasterStateDesc {kCullOff, 2, 1.5f}));
    StencilStateDesc stencil;
    stencil.enabled = 1;
    device.SetStencilState(device.CreateStencilState(stencil), 3);
    device.SetViewport(RectInt {0, 0, 64, 32});
    device.SetScissorRect(RectInt {1, 2, 3, 4});
    device.DisableScissor();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix[12] = 2.0f;
    device.SetWorldMatrix(matrix);
    device.SetViewMatrix(matrix);
    device.SetProjectionMatrix(matrix);
    device.Clear(7, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, 0, GetDefaultPassContext());
    VertexBuffer* vertices = device.CreateVertexBuffer();
    // Four vertices of three floats: 12 floats, 48 bytes, which agrees with the stride of 12 bytes
    // and the vertex count of 4 used for the draws.
    const float data[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    device.UpdateBuffer(vertices, 0, 0, sizeof(data), data, 0);
    VertexChannelsLayout layout {};
    layout.channels[0].dimension = 3;
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    VertexStreamSource stream {vertices, 12};
    // No index buffer is passed to the draws, so the range counts vertices and leaves the index
    // count at zero.
    DeviceDrawRange range;
    range.vertexCount = 4;
    range.indexCount = 0;
    VertexChannelBinding channels {};
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
    device.SetWireframe(true);
    // The same layout is asked for a second time on purpose: the threaded test expects a single
    // request on the real device and one declaration shared by both draws.
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), channels);
    // On a threaded client the draws may still be queued here. The delete goes into the same
    // stream behind them, so the worker reaches it after the buffer was used.
    device.DeleteBuffer(vertices);
}

// The client's own two operations come right after the base table, not after the threadable ones.
TEST(GfxDeviceClientSlots, TheRecordingOperationsFollowTheBaseTable)
{
    // Slots count from zero: with N operations in the base table they hold 0 to N-1, and the first
    // operation added by the client gets N. A virtual method added to the base without its slot
    // constant would shift the two real slots and fail here.
    EXPECT_EQ(kGfxClientSlotBeginRecording, kGfxDeviceSlotCount);
    EXPECT_EQ(SlotOf(&GfxDeviceClient::BeginRecording), kGfxClientSlotBeginRecording);
    EXPECT_EQ(SlotOf(&GfxDeviceClient::EndRecording), kGfxClientSlotEndRecording);
}

// The direct client serves as the reference, and the threaded one must leave the same log on its
// real device for the same scene.
TEST_F(ClientTest, AThreadedClientPerformsTheSameOperationsAsADirectOne)
{
    GfxDeviceClient& direct = NewClient(0);
    GfxDeviceClient& threaded = NewClient(kGfxCreateThreaded);
    ASSERT_FALSE(direct.IsThreaded());
    ASSERT_TRUE(threaded.IsThreaded());
    // The logs already hold the states created on attaching. Their lengths are taken before the
    // scene, so that CallsSince returns the scene's calls alone.
    const size_t directStart = Real(direct).Calls().size();
    const size_t threadedStart = Real(threaded).Calls().size();
    EXPECT_EQ(directStart, threadedStart) << "the same default states on attaching";
    DrawSmallScene(direct);
    DrawSmallScene(threaded);
    // The worker fills the threaded device's log and draw list, so the main thread may read them
    // after this wait and not before.
    Sync(threaded);
    std::vector<std::string> directCalls = CallsSince(Real(direct), directStart);
    std::vector<std::string> threadedCalls = CallsSince(Real(threaded), threadedStart);
    // Only the waited finish differs: the direct client called it too, in the same place.
    EXPECT_EQ(threadedCalls.back(), "FinishRendering");
    // This last entry comes from synchronising the threaded client. The direct client was not
    // synchronised, so the entry has to go before the logs can match.
    threadedCalls.pop_back();
    EXPECT_EQ(threadedCalls, directCalls);
    ASSERT_EQ(Real(threaded).m_Draws.size(), 2u);
    EXPECT_EQ(Real(threaded).m_Draws[0].ranges[0].vertexCount, Real(direct).m_Draws[0].ranges[0].vertexCount);
    EXPECT_NE(Real(threaded).m_Draws[0].declaration, nullptr) << "the record resolved to the real declaration";
    EXPECT_EQ(Real(threaded).m_Draws[0].streams[0].stride, 12u);
    // The scene asks for the layout twice; the second request is answered by the client and sends
    // no further command.
    EXPECT_EQ(static_cast<CountingGfxDevice&>(Real(threaded)).declarationRequests, 1)
        << "one declaration command per layout";
    EXPECT_EQ(Real(threaded).m_Draws[0].declaration, Real(threaded).m_Draws[1].declaration);
    EXPECT_EQ(Real(threaded).GetViewport().width, 64);
    EXPECT_TRUE(threaded.GetWireframe());
    // The shadow is updated by the setter itself, so this answer would hold without the earlier
    // wait. The height 32 is the last member of the scene's viewport.
    EXPECT_EQ(threaded.GetViewport().height, 32) << "answered from the client's shadow";
    // The scene sets a scissor rectangle and then disables scissoring, so the disabling must win
    // in the shadow too.
    EXPECT_FALSE(threaded.IsScissorEnabled());
}

// The 37 are 16 blend, 18 depth and 3 raster states, made when the real device is attached. A
// descriptor that matches one of them must be answered without a command and without a cache
// entry.
TEST_F(ClientTest, ThirtySevenDefaultStatesAnswerCommonDescriptorsWithoutCreating)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    // The default states are created on the worker's side, so their counts are complete after this
    // wait.
    Sync(client);
    EXPECT_EQ(Real(client).Count("CreateBlendState"), 16);
    EXPECT_EQ(Real(client).Count("CreateDepthState"), 18);
    EXPECT_EQ(Real(client).Count("CreateRasterState"), 3);
    BlendStateDesc masked;
    masked.writeMask = 5;
    const DeviceBlendState* first = client.CreateBlendState(masked);
    EXPECT_EQ(client.CreateBlendState(masked), first);
    // The two raster descriptors differ in the sign bit of the bias. -0.0f equals 0.0f as a number
    // but not as bytes, so a lookup that compared raw bytes would miss the default and create a
    // fourth raster state.
    const DeviceRasterState* plain = client.CreateRasterState(RasterStateDesc {kCullFront, 0, 0.0f});
    EXPECT_EQ(client.CreateRasterState(RasterStateDesc {kCullFront, 0, -0.0f}), plain) << "-0.0 is no bias";
    // This source factor is not covered by the defaults, so the first call creates a state and the
    // second must find it in the cache.
    BlendStateDesc blended;
    blended.sourceColor = uint8_t(5);
    EXPECT_EQ(client.CreateBlendState(blended), client.CreateBlendState(blended));
    StencilStateDesc stencil;
    stencil.enabled = 1;
    EXPECT_EQ(client.CreateStencilState(stencil), client.CreateStencilState(stencil));
    // The two entries are the blended state and the stencil state. The masked blend state and the
    // plain raster state were found among the defaults.
    EXPECT_EQ(client.GetStateCacheSize(), 2u) << "defaults never reach the maps";
    Sync(client);
    // 16 defaults plus the one blended state make 17; the two requests for write mask 5 and the
    // repeated request for the blended state added nothing.
    EXPECT_EQ(Real(client).Count("CreateBlendState"), 17);
    EXPECT_EQ(Real(client).Count("CreateStencilState"), 1);
    EXPECT_EQ(Real(client).Count("CreateRasterState"), 3);
}

// Compare function 8 is the last one accepted. 9 and 255 lie beyond it, with depth writing on or
// off, and must give null and one log message apiece instead of indexing past the default states.
TEST_F(ClientTest, ACompareFunctionOutsideTheTableIsRefused)
{
    LogMessageCapture log;
    GfxDeviceClient& client = NewClient(0);
    EXPECT_NE(client.CreateDepthState(DepthStateDesc {1, 8}), nullptr);
    EXPECT_EQ(client.CreateDepthState(DepthStateDesc {1, 9}), nullptr);
    EXPECT_EQ(client.CreateDepthState(DepthStateDesc {0, 255}), nullptr);
    EXPECT_EQ(LogMessageCapture::Count("invalid compare function"), 2);
}

// Looks at the signal flag in the serialized command itself, because the real device's log shows
// that a present happened but not whether it was asked to signal.
TEST_F(ClientTest, PresentsSignalOnlyWhenNoneIsPendingAndBeginFrameWaitsForIt)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    CrossThreadRingBuffer& ring = client.GetCurrentStream();
    // The bytes stay in the ring after the worker read them (far from its end).
    auto signalOfNextPresent = [&]
    {
        // The command starts where the writer stands before the call: a 4-byte command id, then
        // the payload.
        const uint32_t start = ring.GetWritePosition();
        client.PresentFrame();
        uint32_t id = 0;
        GfxPresentPayload present {};
        // The fields are copied out with memcpy, since a payload that follows a 4-byte id need not
        // lie at an address aligned for its type.
        memcpy(&id, ring.GetBuffer() + start, 4);
        memcpy(&present, ring.GetBuffer() + start + 4, sizeof(present));
        EXPECT_EQ(id, uint32_t(kGfxCmd_PresentFrameForDisplay));
        return int(present.signal);
    };
    // The signal stays pending until BeginFrame has waited for it, however quickly the worker
    // presents. The expected flags 1, 0 and, after BeginFrame, 1 therefore do not depend on
    // timing.
    EXPECT_EQ(signalOfNextPresent(), 1);
    EXPECT_EQ(signalOfNextPresent(), 0) << "a present is still pending";
    client.BeginFrame(); // waits for the first present's signal
    EXPECT_EQ(signalOfNextPresent(), 1);
    client.EndFrame();
    EXPECT_FALSE(client.IsInsideFrame());
    Sync(client);
    // A present without a signal is still performed, so the real device sees all three.
    EXPECT_EQ(Real(client).Count("PresentFrame"), 3);
}

// Waiting for a fence that nobody has inserted could block for good, so the client has to compare
// the number with those it has issued before it waits.
TEST_F(ClientTest, AFenceNotYetIssuedIsRefusedAndAnIssuedOneIsWaitedFor)
{
    LogMessageCapture log;
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    // This reads the number the next insertion will return without issuing it, which gives the
    // test a fence that is exactly one too new.
    const uint32_t next = client.GetNextCPUFence();
    client.WaitOnCPUFence(next);
    EXPECT_EQ(LogMessageCapture::Count("CPU fence is invalid or very old!"), 1);
    // The refused wait must not use up the number: the insertion still returns the one announced
    // before.
    EXPECT_EQ(client.InsertCPUFence(), next);
    client.WaitOnCPUFence(next);
    // The wait returns once the worker has passed the fence, so its count must have reached that
    // number by now.
    EXPECT_GE(client.GetWorker()->GetPassedFenceCount(), int(next));
    EXPECT_EQ(LogMessageCapture::Count("CPU fence is invalid or very old!"), 1);
    GfxDeviceClient& direct = NewClient(0);
    // A direct client has no queue to mark, so it hands out 0, and even the number 5, which it
    // never issued, is accepted without a message.
    EXPECT_EQ(direct.InsertCPUFence(), 0u);
    direct.WaitOnCPUFence(5);
    EXPECT_EQ(LogMessageCapture::Count("CPU fence is invalid or very old!"), 1) << "a direct client never waits";
}

// Taking the context is counted by depth. The inner pair must change nothing, since a release at
// the inner level would give the device back to the worker while the outer level still uses it.
TEST_F(ClientTest, NestedContextTakingWritesOwnershipOnlyAtTheOutermostPair)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    auto& device = static_cast<ContextCountingDevice&>(Real(client));
    // Attaching has already moved the context, so the counts are taken here and the differences
    // compared below. They are atomic because both threads make and release contexts.
    const int makes = device.makes.load();
    const int releases = device.releases.load();
    client.MakeContextCurrent();
    // While this thread owns the context its calls go straight to the real device, and so the
    // client stops serializing.
    EXPECT_FALSE(client.IsSerializing());
    client.MakeContextCurrent();
    client.ReleaseContext();
    EXPECT_FALSE(client.IsSerializing()) << "still owned by the outer level";
    client.ReleaseContext();
    EXPECT_TRUE(client.IsSerializing());
    Sync(client);
    // One acquire (the worker lets go, this thread takes it) and one release (the reverse).
    EXPECT_EQ(device.makes.load() - makes, 2);
    // The worker releases once when the context is taken from it and this thread releases once
    // when handing it back. Had the inner pair also written ownership, both differences would be
    // 4.
    EXPECT_EQ(device.releases.load() - releases, 2);
}

// A size mismatch is reported but not refused, so the caller still gets both surfaces bound.
TEST_F(ClientTest, MismatchedColorAndDepthSizesLogAndStillSetBoth)
{
    LogMessageCapture log;
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    RenderSurfaceBase* color = client.AllocRenderSurface(true);
    RenderSurfaceBase* depth = client.AllocRenderSurface(false);
    // The sizes are written straight into the client's records, since the check under test reads
    // just these fields.
    color->width = color->height = 512;
    depth->width = depth->height = 256;
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.depthSurface = depth;
    client.SetRenderTargets(setup);
    EXPECT_EQ(LogMessageCapture::Count("Dimensions of color surface does not match dimensions of depth surface"), 1);
    EXPECT_EQ(client.GetActiveRenderColorSurface(0), color);
    EXPECT_EQ(client.GetActiveRenderDepthSurface(), depth);
    // The target size follows the colour surface, 512, and not the smaller depth surface.
    EXPECT_EQ(client.GetCurrentTargetWidth(), 512);
    Sync(client);
    // The client's getter above answers with its own record, while the real device must have
    // received the surface that record points to. The binding happens on the worker, hence the
    // wait before this check.
    EXPECT_EQ(Real(client).GetActiveRenderColorSurface(0), reinterpret_cast<ClientRenderSurface*>(color)->realSurface)
        << "the worker binds the real surfaces";
    client.DeallocRenderSurface(color);
    client.DeallocRenderSurface(depth);
}

// Walks a surface's state through its values: 0 with nothing tracked, 1 after a clear, 2 after a
// draw, 3 once it is unbound with contents, and back to 0 on a discard.
TEST_F(ClientTest, SurfaceStatesChangeOnlyInsideStatisticsFramesButDiscardsAlwaysReset)
{
    GfxDeviceClient& client = NewClient(0);
    RenderSurfaceBase* color = client.AllocRenderSurface(true);
    auto* record = reinterpret_cast<ClientRenderSurface*>(color);
    RenderTargetSetup setup;
    setup.color[0] = color;
    client.SetRenderTargets(setup);
    client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, GetDefaultPassContext());
    EXPECT_EQ(record->surfaceState, 0u) << "no statistics frame";
    client.BeginFrameStats();
    client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, GetDefaultPassContext());
    EXPECT_EQ(record->surfaceState, 1u);
    // This is the hook for an upcoming draw; calling it directly moves the state on without
    // needing a buffer or a shader.
    client.BeforeDrawCall();
    EXPECT_EQ(record->surfaceState, 2u);
    // An empty set-up binds no colour surface, so the one bound until now is the one being left.
    client.SetRenderTargets(RenderTargetSetup {});
    EXPECT_EQ(record->surfaceState, 3u) << "left behind holding contents";
    client.EndFrameStats();
    // The statistics frame has already ended, which shows that a discard resets the state outside
    // such a frame, unlike the clear at the start of this test.
    client.DiscardContents(color);
    EXPECT_EQ(record->surfaceState, 0u);
    // A null surface must be accepted and ignored.
    client.DiscardContents(nullptr);
    client.DeallocRenderSurface(color);
}

// A recording with an upload is performed once by EndRecording and then discarded.
TEST_F(ClientTest, ARecordingWithAnUploadIsPerformedOnceThenDiscarded)
{
    // Zero makes a direct client, the other value a threaded one; the outcome must not depend on
    // which of them records.
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        ASSERT_TRUE(client.BeginRecording());
        EXPECT_EQ(client.GetRecordingDepth(), 1);
        const uint8_t texels[16] = {};
        client.UploadTexture2D(3, 2, texels, sizeof(texels), 2, 2, 4, 1, 0, 0);
        client.SetViewport(RectInt {0, 0, 9, 9});
        // The pointer starts as a non-null dummy, so the null check after EndRecording proves that
        // the method wrote it. It is not dereferenced.
        ThreadedDisplayList* list = reinterpret_cast<ThreadedDisplayList*>(1);
        // False means that no list is kept for reuse, not that the commands were lost: they have
        // been performed, as the checks after the wait show.
        EXPECT_FALSE(client.EndRecording(&list, nullptr));
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(client.GetRecordingDepth(), 0);
        EXPECT_EQ(&client.GetCurrentStream(), &client.GetCurrentStream());
        // Recording serializes in both modes. Afterwards a direct client must be back to immediate
        // calls and a threaded one back to its ring.
        EXPECT_EQ(client.IsSerializing(), client.IsThreaded()) << "back on the live context";
        Sync(client);
        // A count of 0 would mean the recording was dropped unperformed, and 2 that it was
        // performed both while recording and at its end.
        EXPECT_EQ(Real(client).Count("UploadTexture2D"), 1) << "flags " << flags;
        EXPECT_EQ(Real(client).GetViewport().width, 9);
    }
}

// The viewport width goes to 5 when EndRecording performs the list, to 7 through a live call, and
// back to 5 through the replay. A final 7 would mean that the call did nothing.
TEST_F(ClientTest, AReusableListReplaysAndSurvivesItsReleaseUntilPerformed)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(RectInt {0, 0, 5, 5});
    client.SetStencilRefBits(6);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.EndRecording(&list, nullptr));
    ASSERT_NE(list, nullptr);
    client.SetViewport(RectInt {0, 0, 7, 7});
    EXPECT_TRUE(client.CallDisplayList(list));
    // The holder lets go while the call may still wait in the ring. Without a reference of its own
    // the queued call would read freed memory.
    list->Release(kMemGfxDevice); // queued calls hold their own references
    Sync(client);
    EXPECT_EQ(Real(client).GetViewport().width, 5) << "performed again by the call";
}

// A holder calls a list through its device-independent side on the global device, which must
// be the client; on any other device the call is refused.
TEST_F(ClientTest, AListIsCalledOnTheGlobalClient)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(RectInt {0, 0, 3, 3});
    ThreadedDisplayList* recorded = nullptr;
    ASSERT_TRUE(client.EndRecording(&recorded, nullptr));
    GfxDisplayList* list = recorded;
    client.SetViewport(RectInt {0, 0, 7, 7});
    // The global device is set to the real one first, so the list finds a device that is not a
    // client and must refuse instead of handing it a stream.
    SetGfxDevice(client.GetRealDevice());
    EXPECT_FALSE(list->Call(nullptr)) << "the real device cannot read a client's stream";
    SetGfxDevice(&client);
    EXPECT_TRUE(list->Call(nullptr));
    // The global pointer is cleared before the test ends, so it does not go on pointing at this
    // test's client.
    SetGfxDevice(nullptr);
    Sync(client);
    // Width 3 comes from the accepted call; had that one been refused as well, the live viewport's
    // 7 would remain.
    EXPECT_EQ(Real(client).GetViewport().width, 3);
    list->Release(kMemGfxDevice);
}

TEST_F(ClientTest, RecordingRefusesASecondRecordingAndCallsOfLists)
{
    LogMessageCapture log;
    GfxDeviceClient& client = NewClient(0);
    // The first recording must survive the refused attempt to open another: the EndRecording that
    // follows still returns its list.
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(RectInt {0, 0, 4, 4});
    EXPECT_FALSE(client.BeginRecording()) << "no third recording context";
    ThreadedDisplayList* inner = nullptr;
    ASSERT_TRUE(client.EndRecording(&inner, nullptr));
    ASSERT_TRUE(client.BeginRecording());
    // The inner list's one reference would be dropped at every performance of the outer list.
    EXPECT_FALSE(client.CallDisplayList(inner));
    ThreadedDisplayList* outer = nullptr;
    // The refused call left no command in the outer recording, yet an empty recording still gives
    // a usable list.
    ASSERT_TRUE(client.EndRecording(&outer, nullptr));
    client.SetViewport(RectInt {0, 0, 8, 8});
    EXPECT_TRUE(client.CallDisplayList(outer));
    // The client is direct, so a call has taken effect on the real device when it returns and no
    // wait is needed. Width 8 shows that the outer list did not carry the inner list's viewport of
    // 4.
    EXPECT_EQ(Real(client).GetViewport().width, 8) << "the outer list holds nothing";
    EXPECT_TRUE(client.CallDisplayList(inner));
    EXPECT_EQ(Real(client).GetViewport().width, 4);
    outer->Release(kMemGfxDevice);
    inner->Release(kMemGfxDevice);
    EXPECT_EQ(LogMessageCapture::Count("already being recorded"), 1);
    EXPECT_EQ(LogMessageCapture::Count("cannot be called while another is being recorded"), 1);
}

TEST_F(ClientTest, CreationFollowsTheFlags)
{
    // With this flag the factory returns the real device without a client around it, and the test
    // itself has to destroy it.
    GfxDevice* real = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateNoClient);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(dynamic_cast<GfxDeviceClient*>(real), nullptr);
    DestroyGfxDevice(real);
    GfxDeviceClient& detached = NewClient(kGfxCreateDetached);
    // A detached client has no real device to ask, so it reports the null renderer whatever
    // renderer the caller had in mind.
    EXPECT_EQ(detached.GetRealDevice(), nullptr);
    EXPECT_EQ(detached.GetRenderer(), kGfxRendererNull);
    // From here on no real device can be created, which makes the factory's failure path
    // reachable.
    UnregisterRecordingGfxDevices();
    EXPECT_EQ(CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateThreaded), nullptr)
        << "no real device, no client";
    EXPECT_EQ(CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateDoNotInstall), nullptr)
        << "no worker without detaching";
}
} // namespace

namespace
{
VertexChannelBinding Binding()
{
    VertexChannelBinding binding {};
    return binding;
}

TEST_F(ClientTest, AnEmptyChunkSucceedsWithoutMemoryAndAnEmptyReleaseSendsNothing)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    DynamicVBO& vbo = client.GetDynamicVBO();
    ASSERT_NE(dynamic_cast<ThreadedDynamicVBO*>(&vbo), nullptr);
    DynamicVBOChunkHandle chunk;
    // Both pointers are preset to a non-null address, so that the checks for null prove the empty
    // request wrote them.
    chunk.vertexData = chunk.indexData = &chunk;
    EXPECT_TRUE(vbo.GetChunk(12, 0, 0, kPrimitiveTriangles, chunk));
    EXPECT_EQ(chunk.vertexData, nullptr);
    EXPECT_EQ(chunk.indexData, nullptr);
    // The stream's write position tells whether any command was sent. It is compared once at the
    // end, so it covers both of the following chunks.
    const uint32_t before = client.GetCurrentStream().GetWritePosition();
    ASSERT_TRUE(vbo.GetChunk(12, 4, 6, kPrimitiveTriangles, chunk));
    // Memory was reserved for 4 vertices and 6 indices, but none were written. The release must
    // free the staging without queuing a copy.
    vbo.ReleaseChunk(chunk, 0, 0);
    EXPECT_EQ(static_cast<ThreadedDynamicVBO&>(vbo).GetStagedVertexBytes(), 0u) << "staging freed";
    ASSERT_TRUE(vbo.GetChunk(12, 4, 6, kPrimitiveTriangles, chunk));
    // A chunk that reserved indices cannot be drawn without them, so 4 vertices with 0 indices
    // count as empty, and the draw that follows must be dropped too.
    vbo.ReleaseChunk(chunk, 4, 0); // indices reserved, none written
    vbo.DrawChunk(chunk, Binding(), 1, nullptr, nullptr, 0);
    EXPECT_EQ(client.GetCurrentStream().GetWritePosition(), before) << "nothing sent";
}

// Staged chunk memory is 32-byte aligned for the caller's vertex and index writes, wherever the
// temporary allocator's free position stands.
TEST_F(ClientTest, StagedChunkMemoryIsAlignedWhateverTheTemporaryAllocatorHolds)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    DynamicVBO& vbo = client.GetDynamicVBO();
    // Blocks of these sizes, taken with an alignment of 1, leave the allocator's free position off
    // a 32-byte boundary before the chunk is staged.
    for (size_t odd : {1u, 3u, 5u, 17u})
    {
        void* before = MallocLabeled(odd, 1, kMemTempAlloc, 0, __FILE__, __LINE__);
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(12, 3, 3, kPrimitiveTriangles, chunk));
        // Three vertices of 12 bytes take 36 bytes, and 36 % 32 is 4. Index memory placed directly
        // behind them would be misaligned, so it needs an alignment step of its own.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk.vertexData) % 32, 0u) << odd;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk.indexData) % 32, 0u) << odd;
        // The staging is given back before the block that was allocated ahead of it, in the
        // reverse order of taking.
        vbo.ReleaseChunk(chunk, 0, 0);
        FreeLabeled(before, kMemTempAlloc);
    }
}

// Chunks queued by the client are copied and drawn on the worker's dynamic VBO under the ids
// they were sent with.
TEST_F(ClientTest, QueuedChunksDrawOnTheWorkersDynamicVBOWithTheirIds)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    DynamicVBO& vbo = client.GetDynamicVBO();
    DynamicVBO::AdvanceFrame();
    std::vector<uint32_t> ids;
    // The two passes cover both shapes of a chunk: 0x11 has indices and an explicit draw range,
    // 0x22 has vertices only and is drawn without a range.
    for (uint8_t fill : {uint8_t(0x11), uint8_t(0x22)})
    {
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(4, 3, fill == 0x11 ? 3 : 0, kPrimitiveTriangles, chunk));
        // Three vertices of 4 bytes make 12 bytes, the whole reserved vertex area.
        memset(chunk.vertexData, fill, 12);
        // A chunk that asked for no indices gets a null index pointer, so the copy has to be
        // skipped for the second pass.
        if (chunk.indexData != nullptr)
        {
            const uint16_t indices[3] = {0, 1, 2};
            memcpy(chunk.indexData, indices, sizeof(indices));
        }
        vbo.ReleaseChunk(chunk, 3, fill == 0x11 ? 3 : 0);
        DynamicVBODrawRange range;
        range.vertexCount = 3;
        range.indexCount = 3;
        vbo.DrawChunk(chunk, Binding(), 1, nullptr, fill == 0x11 ? &range : nullptr, fill == 0x11 ? 1 : 0);
        // The id is kept beyond the chunk handle's life, to compare it with what the worker's side
        // drew.
        ids.push_back(chunk.id);
    }
    Sync(client);
    auto& real = static_cast<RecordingDynamicVBO&>(Real(client).GetDynamicVBO());
    // The real dynamic VBO must have been created on the worker, the thread that uses it.
    ASSERT_TRUE(real.IsCreatedOffMainThread());
    // Comparing whole vectors checks the ids, their order, and that neither chunk was drawn twice.
    EXPECT_EQ(real.m_DrawnChunks, ids);
    ASSERT_NE(real.Find(ids[0]), nullptr);
    EXPECT_EQ(real.Find(ids[0])->vertices[0], 0x11);
    EXPECT_EQ(real.Find(ids[0])->indices[2], 2);
    // Byte 11 is the last of the 12, so the whole vertex area came across and not just its start.
    EXPECT_EQ(real.Find(ids[1])->vertices[11], 0x22);
    EXPECT_EQ(real.Find(ids[1])->verticesReleased, 3u);
}

TEST_F(ClientTest, ADirectClientsDynamicVBOIsTheRealOne)
{
    GfxDeviceClient& client = NewClient(0);
    DynamicVBO& vbo = client.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(4, 2, 0, kPrimitiveTriangles, chunk));
    // A direct client takes the chunk's memory from the real dynamic VBO, so nothing is staged and
    // the caller's writes need no second copy.
    EXPECT_EQ(static_cast<ThreadedDynamicVBO&>(vbo).GetStagedVertexBytes(), 0u) << "no staging";
    vbo.ReleaseChunk(chunk, 2, 0);
    vbo.DrawChunk(chunk, Binding(), 1, nullptr, nullptr, 0);
    auto& real = static_cast<RecordingDynamicVBO&>(Real(client).GetDynamicVBO());
    // The draw was performed during the call, so it can be checked without a wait, and the real
    // side knows the chunk by the id the caller holds.
    EXPECT_EQ(real.m_DrawnChunks, std::vector<uint32_t> {chunk.id});
}
} // namespace

namespace
{
// Each call writes the sheet's current values into the recorded bytes: a viewport rectangle
// patched as a vector and a world matrix patched as a matrix.
TEST_F(ClientTest, CallsPatchRecordedValuesFromTheirSheet)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        ASSERT_TRUE(client.BeginRecording());
        // A command starts with a 4-byte id, so its value begins 4 bytes after the current write
        // position. The offset must be taken before the call that writes the command.
        const int64_t viewportAt = client.GetCurrentStream().GetWritePosition() + 4;
        // None of the recorded members is zero, so the zeros expected later can only come from the
        // patch.
        client.SetViewport(RectInt {1, 2, 3, 4});
        const int64_t matrixAt = client.GetCurrentStream().GetWritePosition() + 4;
        Matrix4x4f scaled;
        scaled.SetIdentity();
        scaled[0] = 3.0f;
        client.SetWorldMatrix(scaled);
        // The first member is the value's place in the sheet, here -1 for not known, and the
        // second is the name id to look it up by. 777 is never put into the sheet.
        client.GetRecordingPatches().lists[kValuePatchVector].push_back(ValuePatch {-1, 777, viewportAt, 0, 0});
        client.GetRecordingPatches().lists[kValuePatchMatrix].push_back(ValuePatch {-1, 778, matrixAt, 0, 0});
        ShaderPropertySheet sheet(kMemTempAlloc);
        ThreadedDisplayList* list = nullptr;
        // The sheet is still empty, so this first performance shows what a patch writes when its
        // value is missing.
        ASSERT_TRUE(client.EndRecording(&list, &sheet));
        Sync(client);
        // The patch writes floats over the rectangle's integers. 0.0f has all bits clear, the same
        // as integer 0, so x and width read back as 0 instead of the recorded 1 and 3.
        EXPECT_EQ(Real(client).GetViewport().width, 0) << "a missing vector writes four zero floats";
        EXPECT_EQ(Real(client).GetViewport().x, 0);
        // The recorded matrix held 3 in this element, so a 1 shows that the identity replaced it.
        EXPECT_EQ(Real(client).GetWorldMatrix()[0], 1.0f) << "a missing matrix writes the identity";
        Matrix4x4f given;
        given.SetIdentity();
        given[5] = 7.0f;
        sheet.SetMatrix(778, given);
        // The list is unchanged; the sheet now holds a matrix under 778, and this call must pick
        // it up at the moment it is made.
        client.CallDisplayList(list, &sheet);
        Sync(client);
        EXPECT_EQ(Real(client).GetWorldMatrix()[5], 7.0f) << "flags " << flags;
        list->Release(kMemGfxDevice);
    }
}
} // namespace

namespace
{
// A GPU program that binds nothing, and a sub-program entry holding it with one vector value.
class StubGpuProgram : public GpuProgram
{
public:
    explicit StubGpuProgram(int32_t kind) { stageKind = kind; }
    void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
};

class StubSubProgram : public TestSubProgram
{
public:
    // The base class is constructed before the members below, so it receives the addresses of
    // objects that do not exist yet. It may store these pointers but must not use them in its
    // constructor.
    explicit StubSubProgram(int32_t kind)
        : TestSubProgram(&program, &parameters)
        , program(kind)
    {
        // One four-component float vector at offset 0, under the same name that StubColorId looks
        // up.
        parameters.AddVectorParam(0, kProgramValueFloat, 4, "_StubColor", -1, nullptr);
    }
    StubGpuProgram program;
    ProgramParameterSet parameters;
};

// Gives the id for the name used by the stub's parameter, so that a value set in a sheet under
// this id is the one the program's set-up finds.
int32_t StubColorId()
{
    int32_t id = -1;
    FastPropertyName::Init(id, "_StubColor");
    return id;
}

// What the real device last bound at the vertex stage: its program and the vector value there.
struct BoundStage
{
    GpuProgram* program = nullptr;
    const ProgramParameterSet* parameters = nullptr;
    // The tests bind components between 0 and 1, so -1 marks a value that was never bound.
    Vector4f value {-1, -1, -1, -1};
};

// The callback keeps a reference to the caller's object, which must outlive the last shader set-up
// the device performs. On a threaded client the callback runs on the worker, so the fields are to
// be read after a Sync.
void WatchVertexStage(RecordingGfxDevice& device, BoundStage& bound)
{
    device.m_OnSetShaders
        = [&bound](GpuProgram* const* programs, const ProgramParameterSet* const* sets, const uint8_t* const* values)
    {
        bound.program = programs[kShaderStageVertex];
        bound.parameters = sets[kShaderStageVertex];
        // The stream's first record: its position, then the 16-byte vector.
        if (values[kShaderStageVertex] != nullptr)
            memcpy(&bound.value, values[kShaderStageVertex] + 4, sizeof(bound.value));
    };
}

TEST_F(ClientTest, ShadedStagesReachTheRealDeviceWithTheirValuesThreadedOrDirect)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        BoundStage bound;
        WatchVertexStage(Real(client), bound);
        StubSubProgram linked(kGpuProgramStageGlsl);
        // Slot 1 is the vertex stage. The linked program is given there alone, yet it serves the
        // fragment stage as well and has to switch on both flags.
        ShaderSubProgram* stages[6] = {nullptr, &linked};
        ShaderPropertySheet local(kMemTempAlloc);
        local.SetVector(StubColorId(), Vector4f(0.25f, 0.5f, 0.75f, 1), false);
        client.SetShadersMainThread(stages, &local, nullptr);
        EXPECT_TRUE(client.IsShaderActive(kShaderStageVertex)) << "one program for every stage";
        EXPECT_TRUE(client.IsShaderActive(kShaderStageFragment));
        EXPECT_FALSE(client.IsShaderActive(kShaderStageGeometry));
        // This is checked ahead of the wait: the client prepares the parameter set on the calling
        // thread, before the worker needs it.
        EXPECT_EQ(linked.parameters.GetState(), ProgramParameterSet::kStateReady);
        Sync(client);
        EXPECT_EQ(bound.program, &linked.program) << "flags " << flags;
        EXPECT_EQ(bound.parameters, &linked.parameters);
        EXPECT_EQ(bound.value, Vector4f(0.25f, 0.5f, 0.75f, 1));

        // Separate programs set only their own stage's flag.
        StubSubProgram vertex(kGpuProgramStageVertex);
        StubSubProgram fragment(kGpuProgramStageFragment);
        ShaderSubProgram* split[6] = {nullptr, &vertex, &fragment};
        client.SetShadersMainThread(split, &local, nullptr);
        EXPECT_TRUE(client.IsShaderActive(kShaderStageVertex));
        EXPECT_TRUE(client.IsShaderActive(kShaderStageFragment));
        ShaderSubProgram* fragmentOnly[6] = {nullptr, nullptr, &fragment};
        client.SetShadersMainThread(fragmentOnly, &local, nullptr);
        EXPECT_FALSE(client.IsShaderActive(kShaderStageVertex)) << "cleared before the stages are noted";
        // The queued set-ups refer to the programs, and the callback to the bound values, all
        // locals of this pass. The worker must be done with them before they go out of scope.
        Sync(client);
    }
}

// A recorded set-up reads a global value: each call binds the value the sheet holds then.
TEST_F(ClientTest, ARecordedShaderSetUpIsPatchedWithTheCallersGlobalValue)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        BoundStage bound;
        WatchVertexStage(Real(client), bound);
        StubSubProgram linked(kGpuProgramStageGlsl);
        ShaderSubProgram* stages[6] = {nullptr, &linked};
        ShaderPropertySheet global(kMemTempAlloc);
        global.SetVector(StubColorId(), Vector4f(1, 0, 0, 1), false);
        ASSERT_TRUE(client.BeginRecording());
        client.SetViewport(RectInt {0, 0, 8, 8});
        // The value is given through the global sheet and the local one is null. A value that came
        // from global state can change between calls, so the recording has to note where it lies.
        client.SetShadersMainThread(stages, nullptr, &global);
        ThreadedDisplayList* list = nullptr;
        ASSERT_TRUE(client.EndRecording(&list, &global));
        Sync(client);
        // EndRecording performs the list with the sheet it is given, so the first binding shows
        // the value as it was at recording time.
        EXPECT_EQ(bound.value, Vector4f(1, 0, 0, 1)) << "flags " << flags;
        global.SetVector(StubColorId(), Vector4f(0, 1, 0, 1), false);
        client.CallDisplayList(list, &global);
        Sync(client);
        // A list that had frozen the value would bind (1, 0, 0, 1) again.
        EXPECT_EQ(bound.value, Vector4f(0, 1, 0, 1)) << "flags " << flags;
        EXPECT_TRUE(client.IsShaderActive(kShaderStageFragment));
        list->Release(kMemGfxDevice);
    }
}

TEST_F(ClientTest, ProgramsAreMadeAndDestroyedOnTheRealDeviceAndSharedSheetsComeBack)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        CountingGfxDevice& real = static_cast<CountingGfxDevice&>(Real(client));
        CreateGpuProgramOutput output;
        const char text[] = "void main() {}";
        // Also while a list is recorded: the program is made at once, outside the list.
        ASSERT_TRUE(client.BeginRecording());
        GpuProgram* program = client.CreateGpuProgram(kGpuProgramGlslEs30, text, sizeof(text) - 1, output);
        // The counting device answers with a made-up address. It is compared and passed back but
        // does not point to a program.
        EXPECT_EQ(program, reinterpret_cast<GpuProgram*>(uintptr_t(0x40))) << "flags " << flags;
        EXPECT_EQ(real.givenText, text);
        // The real device received the caller's own output object, not a copy. That object is a
        // local, so the creation must be finished when the call returns, which is also why no wait
        // precedes these checks.
        EXPECT_EQ(real.givenOutput, &output);
        ThreadedDisplayList* list = nullptr;
        ASSERT_TRUE(client.EndRecording(&list, nullptr));
        list->Release(kMemGfxDevice);
        client.DestroyGpuProgram(program);

        // The sheet is built in memory labelled kMemShader, the label that the Release at the end
        // of the pass is given.
        ShaderPropertySheet* sheet
            = new (MallocLabeled(sizeof(ShaderPropertySheet), 16, kMemShader, 0, __FILE__, __LINE__))
                ShaderPropertySheet(kMemShader);
        client.SetShaderPropertiesShared(*sheet);
        Sync(client);
        EXPECT_EQ(real.Called("CreateGpuProgram"), 1);
        EXPECT_EQ(real.Called("DestroyGpuProgram"), 1);
        EXPECT_EQ(real.givenContext, program);
        EXPECT_EQ(std::count(real.Calls().begin(), real.Calls().end(), "SetShaderPropertiesShared"), 1);
        // Sharing takes an extra reference for the sheet's way to the real device. The count is
        // read after the wait, because until then the worker may still hold that reference.
        EXPECT_EQ(sheet->GetRefCount(), 1) << "the reference that crossed was dropped";
        sheet->Release(kMemShader);
    }
}
} // namespace

namespace
{
// A texture patch whose sheet entry holds no texture binds the default texture of the entry's
// dimension; one with a texture binds that texture.
TEST_F(ClientTest, ATexturePatchWithoutATextureBindsTheDefaultOfItsDimension)
{
    // The default ids are made to depend on the dimension, so that a binding of 900 plus the 3D
    // dimension cannot come from another dimension's default.
    SetDefaultTextureIDFunction([](int dimension) { return 900 + dimension; });
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        const int32_t nameId = 779;
        ShaderPropertySheet sheet(kMemTempAlloc);
        ShaderTextureInfo texture;
        texture.dimension = kTexDim3D;
        // The entry is stored with a dimension but no texture id, the case in which a default has
        // to be chosen.
        sheet.SetTexture(nameId, &texture);
        ASSERT_TRUE(client.BeginRecording());
        // The binding follows the command and its stage and count.
        const int64_t bindingAt = client.GetCurrentStream().GetWritePosition() + 12;
        // Texture 55 is a recorded value that must not reach the real device, since the patch
        // replaces it before the first performance.
        const GfxTextureBinding recorded {3, 4, 55};
        client.SetTextures(0, 1, &recorded);
        // The patch also carries the units 3 and 4, the same as in the recorded binding, so a
        // patched binding keeps its texture and sampler units.
        client.GetRecordingPatches().lists[kValuePatchTexture].push_back(
            ValuePatch {sheet.FindTexture(nameId), nameId, bindingAt, 3, 4});
        ThreadedDisplayList* list = nullptr;
        ASSERT_TRUE(client.EndRecording(&list, &sheet));
        Sync(client);
        CountingGfxDevice& real = static_cast<CountingGfxDevice&>(Real(client));
        ASSERT_EQ(real.givenTextures.size(), 1u);
        EXPECT_EQ(real.givenTextures[0].textureID, 900 + kTexDim3D) << "flags " << flags;
        EXPECT_EQ(real.givenTextures[0].textureUnit, 3);
        EXPECT_EQ(real.givenTextures[0].samplerUnit, 4);
        texture.textureID = 77;
        // The entry is replaced under the same name, and the sheet index stored in the patch must
        // still lead to it.
        sheet.SetTexture(nameId, &texture);
        client.CallDisplayList(list, &sheet);
        Sync(client);
        EXPECT_EQ(real.givenTextures[0].textureID, 77) << "flags " << flags;
        list->Release(kMemGfxDevice);
    }
    // The function is global state, so it is removed for the tests that run afterwards.
    SetDefaultTextureIDFunction(nullptr);
}
} // namespace

namespace
{
// A recording device that stalls the render thread on a viewport of width 999.
class StallingDevice : public ContextCountingDevice
{
public:
    void SetViewport(const RectInt& rect) override
    {
        // The rectangle is stored first and the stall follows, so the sleep delays the commands
        // behind this one.
        RecordingGfxDevice::SetViewport(rect);
        if (rect.width == 999)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<StallingDevice>(); }
};

// The main thread's frame time leaves out the time it waited for room in the ring.
TEST_F(ClientTest, AFramesTimeLeavesOutTheWaitForRoomInTheStream)
{
    // The creator must be registered before NewClient, which makes its real device through the
    // registered function.
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &StallingDevice::Create);
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    VertexBuffer* buffer = client.CreateVertexBuffer();
    std::vector<uint8_t> data(kGfxLiveStreamSize / 2, 1);
    client.ResetFrameStats();
    const double waitBefore = client.GetCurrentStream().GetWriterWaitSeconds();
    // The clock starts before the statistics frame begins and is read again after it ends, so the
    // wall time encloses the frame time the client measures.
    const double start = GetMonotonicSeconds();
    client.BeginFrameStats();
    // The stalling command goes first, so that the worker is asleep while the blocks behind it
    // fill the ring.
    client.SetViewport(RectInt {0, 0, 999, 1});
    // Three halves of the ring: the last two wait while the render thread stalls.
    for (int block = 0; block < 3; ++block)
        client.UpdateBuffer(buffer, 0, 0, data.size(), data.data(), 0);
    client.EndFrameStats();
    const double wall = GetMonotonicSeconds() - start;
    const double waited = client.GetCurrentStream().GetWriterWaitSeconds() - waitBefore;
    // This guards the test itself: with a stall of 300 ms the writer should wait well over 100 ms,
    // and without a real wait the next comparison would prove little.
    ASSERT_GT(waited, 0.1) << "the writer had to wait";
    // If the wall time were 0.31 s and the wait 0.30 s, the frame time could be at most 0.011 s,
    // including 1 ms of tolerance for clock reads. A frame time that included the wait would be
    // near 0.31 s.
    EXPECT_LE(client.GetFrameStats().frameTime, wall - waited + 1e-3);
    EXPECT_GE(client.GetFrameStats().frameTime, 0.0f);
    client.DeleteBuffer(buffer);
    Sync(client);
}
} // namespace

namespace
{
// Native textures and sparse textures reach the real device with their values in both modes; a
// sparse texture's tile sizes come back, and a recording that makes one is not kept.
TEST_F(ClientTest, NativeAndSparseTexturesReachTheRealDeviceWithTheirValues)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        CountingGfxDevice& real = static_cast<CountingGfxDevice&>(Real(client));
        int native = 0;
        // The address serves as a recognisable value to compare; nothing is stored at it.
        client.RegisterNativeTexture(41, &native);
        Sync(client);
        EXPECT_EQ(real.givenValues, (std::vector<int> {41})) << "flags " << flags;
        EXPECT_EQ(real.givenContext, &native);
        client.UnregisterNativeTexture(42);
        Sync(client);
        EXPECT_EQ(real.givenValues, (std::vector<int> {42}));

        const SparseTextureInfo tiles = client.CreateSparseTexture(43, 256, 128, 4, 3);
        // The tile size is the real device's answer, so a threaded client must wait for it inside
        // the call. That is why this pass needs no Sync here.
        EXPECT_EQ(tiles.tileWidth, 16) << "flags " << flags;
        EXPECT_EQ(tiles.tileHeight, 8);
        EXPECT_EQ(real.givenValues, (std::vector<int> {43, 256, 128, 4, 3}));
        const uint8_t tile[6] = {1, 2, 3, 4, 5, 6};
        client.UploadSparseTextureTile(43, 2, 3, 1, tile, sizeof(tile));
        Sync(client);
        // The fifth value is the size, 6. The last one depends on the tile's data: 6 here, and -1
        // in the upload below that passes a null pointer.
        EXPECT_EQ(real.givenValues, (std::vector<int> {43, 2, 3, 1, 6, 6})) << "the tile's bytes came along";
        // The size says 64 but the pointer is null, so the client must not try to copy 64 bytes
        // into the stream.
        client.UploadSparseTextureTile(43, 0, 0, 0, nullptr, 64);
        Sync(client);
        EXPECT_EQ(real.givenValues.back(), -1) << "no data, no bytes";

        ASSERT_TRUE(client.BeginRecording());
        client.CreateSparseTexture(44, 8, 8, 4, 1);
        ThreadedDisplayList* list = nullptr;
        // Creating a texture is a one-time effect that a replay would repeat, so EndRecording
        // reports that there is no list to keep.
        EXPECT_FALSE(client.EndRecording(&list, nullptr));
        EXPECT_EQ(list, nullptr);
        Sync(client);
    }
}
} // namespace

namespace
{
// Logs the forwarded operations with their values, as the worker or the direct client gave them.
class ValueLoggingDevice : public ContextCountingDevice
{
public:
    void EndDynamicVBOFrame(uint32_t frameIndex) override { Log("EndDynamicVBOFrame", {double(frameIndex)}); }
    void ImmediateBegin(int primitiveType, const VertexChannelBinding* binding) override
    {
        // A missing binding is logged as -1, so that null stays distinct from a binding with an
        // empty mask.
        Log("ImmediateBegin", {double(primitiveType), binding != nullptr ? double(binding->channelMask) : -1.0});
    }
    void ImmediateVertex(float x, float y, float z) override { Log("ImmediateVertex", {x, y, z}); }
    void ImmediateNormal(float x, float y, float z) override { Log("ImmediateNormal", {x, y, z}); }
    void ImmediateTexCoordAll(float x, float y, float z) override { Log("ImmediateTexCoordAll", {x, y, z}); }
    void ImmediateTexCoord(int unit, float x, float y, float z) override
    {
        Log("ImmediateTexCoord", {double(unit), x, y, z});
    }
    void ImmediateColor(float r, float g, float b, float a) override { Log("ImmediateColor", {r, g, b, a}); }
    void DrawNullGeometry(int topology, int vertexCount, int instanceCount) override
    {
        Log("DrawNullGeometry", {double(topology), double(vertexCount), double(instanceCount)});
    }
    void DrawNullGeometryIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t offset) override
    {
        Log("DrawNullGeometryIndirect", {double(topology), double(argumentBuffer), double(offset)});
    }
    void SetGlobalDepthBias(float bias, float slopeBias) override { Log("SetGlobalDepthBias", {bias, slopeBias}); }
    bool SetActiveDisplay(int displayIndex) override
    {
        Log("SetActiveDisplay", {double(displayIndex)});
        // The real device answers false while the test expects true from the client, which proves
        // that the answer does not come from here.
        return false;
    }
    void ProcessAsyncUploads(int timeSliceMs, int bufferSizeMB) override
    {
        Log("ProcessAsyncUploads", {double(timeSliceMs), double(bufferSizeMB)});
    }
    void SyncAsyncUpload(
        int32_t textureID, AsyncUploadRequest* request, uint32_t completionCounter, int bufferSizeMB) override
    {
        Log("SyncAsyncUpload",
            {double(textureID), double(reinterpret_cast<uintptr_t>(request)), double(completionCounter),
                double(bufferSizeMB)});
    }
    void SaveStats() override { Log("SaveStats", {}); }
    void RestoreStats() override { Log("RestoreStats", {}); }
    void CreateConstantBuffer(int32_t nameID, int size) override
    {
        Log("CreateConstantBuffer", {double(nameID), double(size)});
    }
    void SetStereoTarget(bool right) override { Log("SetStereoTarget", {right ? 1.0 : 0.0}); }
    void VRDeviceHookA(int value) override { Log("VRDeviceHookA", {double(value)}); }
    void VRDeviceHookB(int value) override { Log("VRDeviceHookB", {double(value)}); }
    void VRDeviceHookC(int value) override { Log("VRDeviceHookC", {double(value)}); }
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<ValueLoggingDevice>(); }

    std::vector<std::string> log;

private:
    void Log(const char* name, std::initializer_list<double> values)
    {
        // std::to_string prints six decimals, so an entry reads like "SetStereoTarget 1.000000".
        // Integers, floats and pointers are all turned into double to share this one format.
        std::string entry = name;
        for (double value : values)
            entry += " " + std::to_string(value);
        log.push_back(entry);
    }
};

// Makes the same calls on whichever client it is given and returns a copy of the log, so that the
// caller can compare the two modes as plain text.
std::vector<std::string> PassThroughSequence(GfxDeviceClient& client)
{
    client.ImmediateBegin(kPrimitiveTriangles, nullptr);
    VertexChannelBinding binding {};
    binding.channelMask = 5;
    client.ImmediateBegin(kPrimitiveQuads, &binding);
    client.ImmediateVertex(1, 2, 3);
    client.ImmediateNormal(4, 5, 6);
    client.ImmediateTexCoordAll(7, 8, 9);
    client.ImmediateTexCoord(2, 0.5f, 0.25f, 0.125f);
    client.ImmediateColor(0.1f, 0.2f, 0.3f, 0.4f);
    client.DrawNullGeometry(kPrimitiveTriangles, 6, 2);
    client.DrawNullGeometryIndirect(kPrimitiveLines, 17, 32);
    client.SetGlobalDepthBias(1.5f, -2.0f);
    EXPECT_TRUE(client.SetActiveDisplay(1)) << "answered whatever the real device says";
    client.SaveStats();
    client.RestoreStats();
    client.EndDynamicVBOFrame(9);
    client.ProcessAsyncUploads(2, 16);
    // The request is a made-up address, 0x80, and shows up in the log as 128. It is passed along
    // as a value and must not be dereferenced.
    client.SyncAsyncUpload(12, reinterpret_cast<AsyncUploadRequest*>(uintptr_t(0x80)), 77, 4);
    client.CreateConstantBuffer(21, 64);
    client.SetStereoTarget(true);
    client.VRDeviceHookA(-3);
    client.VRDeviceHookB(4);
    client.VRDeviceHookC(5);
    // On a threaded client this waits for the worker, which has then finished writing the log
    // copied below. The logging device does not log this call, so the copy ends with
    // VRDeviceHookC.
    client.FinishRendering();
    return static_cast<ValueLoggingDevice&>(*client.GetRealDevice()).log;
}

TEST_F(ClientTest, ForwardedOperationsReachTheRealDeviceWithTheirValuesInBothModes)
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &ValueLoggingDevice::Create);
    GfxDeviceClient& direct = NewClient(0);
    GfxDeviceClient& threaded = NewClient(kGfxCreateThreaded);
    const std::vector<std::string> directLog = PassThroughSequence(direct);
    const std::vector<std::string> threadedLog = PassThroughSequence(threaded);
    EXPECT_EQ(threadedLog, directLog);
    // Two empty logs would be equal as well, so the count is checked too. It also guards the fixed
    // indices below, which go up to 20.
    ASSERT_EQ(directLog.size(), 21u);
    EXPECT_EQ(directLog[0], "ImmediateBegin " + std::to_string(double(kPrimitiveTriangles)) + " -1.000000");
    EXPECT_EQ(directLog[1], "ImmediateBegin " + std::to_string(double(kPrimitiveQuads)) + " 5.000000");
    EXPECT_EQ(directLog[5], "ImmediateTexCoord 2.000000 0.500000 0.250000 0.125000");
    EXPECT_EQ(
        directLog[8], "DrawNullGeometryIndirect " + std::to_string(double(kPrimitiveLines)) + " 17.000000 32.000000");
    EXPECT_EQ(directLog[9], "SetGlobalDepthBias 1.500000 -2.000000");
    EXPECT_EQ(directLog[13], "EndDynamicVBOFrame 9.000000");
    EXPECT_EQ(directLog[14], "ProcessAsyncUploads 2.000000 16.000000");
    EXPECT_EQ(directLog[15], "SyncAsyncUpload 12.000000 128.000000 77.000000 4.000000");
    EXPECT_EQ(directLog[16], "CreateConstantBuffer 21.000000 64.000000");
    EXPECT_EQ(directLog[17], "SetStereoTarget 1.000000");
    EXPECT_EQ(directLog[18], "VRDeviceHookA -3.000000");
    EXPECT_EQ(directLog[20], "VRDeviceHookC 5.000000");
}

// Statistics saved on the client come back on restore; built-ins copied from another device
// leave no render target active.
TEST_F(ClientTest, SavedStatisticsComeBackAndCopiedBuiltinsClearTheTargets)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        client.GetFrameStats().drawCalls = 5;
        client.SaveStats();
        // The counter is changed between saving and restoring, so the 5 can only come from the
        // saved copy.
        client.GetFrameStats().drawCalls = 9;
        client.RestoreStats();
        EXPECT_EQ(client.GetFrameStats().drawCalls, 5) << "flags " << flags;

        RecordingGfxDevice other(kGfxRendererOpenGLES3x);
        other.GetBuiltinParams().vectors[3] = Vector4f(1, 2, 3, 4);
        RenderTargetSetup setup {};
        setup.colorCount = 1;
        setup.color[0] = client.GetBackBufferColorSurface();
        setup.depthSurface = client.GetBackBufferDepthSurface();
        // The back buffer is bound first, so that the cleared targets below are an effect of the
        // copy and not the state the client started in.
        client.SetRenderTargets(setup);
        client.CopyBuiltinParamsFrom(other);
        EXPECT_EQ(client.GetBuiltinParams().vectors[3], Vector4f(1, 2, 3, 4));
        EXPECT_EQ(client.GetActiveRenderTargetCount(), 0);
        EXPECT_EQ(client.GetActiveRenderColorSurface(0), nullptr);
        EXPECT_EQ(client.GetActiveRenderDepthSurface(), nullptr);
        Sync(client);
    }
}
} // namespace

namespace
{
// Sees the surfaces of the two-surface operations, and starts invalid until asked to recover.
class SurfaceAndStateDevice : public ContextCountingDevice
{
public:
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override
    {
        // The const is cast away only to keep both addresses in one vector; the surface is not
        // changed.
        given = {destination, const_cast<RenderSurfaceBase*>(source)};
    }
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override
    {
        given = {color, depth};
    }
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override
    {
        given = {color, depth};
    }
    bool IsValidState() const override { return valid; }
    bool HandleInvalidState() override
    {
        // Notes the thread the recovery runs on, which the test compares with the thread that
        // asked for it.
        recoveredOnMainThread = Thread::CurrentThreadIsMainThread();
        valid = true;
        return true;
    }
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<SurfaceAndStateDevice>(); }

    std::vector<RenderSurfaceBase*> given;
    // Atomic, since the validity may be asked for on one thread while another performs the
    // recovery.
    std::atomic<bool> valid {false};
    bool recoveredOnMainThread = false;
};

// Views a surface as the client's own record. This holds for surfaces handed out by the client; a
// real device's surface has no such record behind it and must not be passed.
ClientRenderSurface& Record(RenderSurfaceBase* surface)
{
    return *reinterpret_cast<ClientRenderSurface*>(surface);
}

// Copies between client records keep each record's own real surface and pass the real ones on.
TEST_F(ClientTest, SurfaceCopiesKeepEachRecordsRealSurfaceAndPassTheRealOnesOn)
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &SurfaceAndStateDevice::Create);
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        SurfaceAndStateDevice& real = static_cast<SurfaceAndStateDevice&>(Real(client));
        RenderSurfaceBase* destination = client.AllocRenderSurface(true);
        RenderSurfaceBase* source = client.AllocRenderSurface(true);
        RenderSurfaceBase* depth = client.AllocRenderSurface(false);
        source->width = 64;
        source->height = 32;
        // On a threaded client the worker makes the real surfaces and fills in the records, so
        // their pointers may be read from here on.
        Sync(client);
        RenderSurfaceBase* const destinationReal = Record(destination).realSurface;
        ASSERT_NE(destinationReal, nullptr);
        client.CopyRenderSurfaceDesc(destination, source);
        EXPECT_EQ(destination->width, 64) << "flags " << flags;
        // A plain copy of the whole record would also copy the pointer. Two records would then
        // share the source's real surface and the destination's own would be lost.
        EXPECT_EQ(Record(destination).realSurface, destinationReal);
        Sync(client);
        EXPECT_EQ(real.given, (std::vector<RenderSurfaceBase*> {destinationReal, Record(source).realSurface}));

        RenderSurfaceBase* const backBufferReal = Record(client.GetBackBufferColorSurface()).realSurface;
        client.SetBackBufferColorDepthSurface(source, depth);
        EXPECT_EQ(client.GetBackBufferColorSurface()->width, 64);
        // The back buffer's record takes over the source's size but must still count as the back
        // buffer, although the source is an ordinary surface.
        EXPECT_TRUE(client.GetBackBufferColorSurface()->isBackBuffer);
        EXPECT_FALSE(client.GetBackBufferDepthSurface()->isColor);
        EXPECT_EQ(Record(client.GetBackBufferColorSurface()).realSurface, backBufferReal);
        Sync(client);
        // The real device receives the real surfaces of the two sources, not that of the back
        // buffer's record, which stayed as it was.
        EXPECT_EQ(
            real.given, (std::vector<RenderSurfaceBase*> {Record(source).realSurface, Record(depth).realSurface}));
        client.ResolveDepthIntoTexture(destination, depth);
        Sync(client);
        EXPECT_EQ(real.given, (std::vector<RenderSurfaceBase*> {destinationReal, Record(depth).realSurface}));
        client.DeallocRenderSurface(destination);
        client.DeallocRenderSurface(source);
        client.DeallocRenderSurface(depth);
        // The releases are queued as well; waiting for them ends the pass with nothing left in the
        // stream.
        Sync(client);
    }
}

// An invalid device recovers while the calling thread owns it, and the open frame is reopened.
TEST_F(ClientTest, AnInvalidDeviceRecoversOnTheCallingThreadAndReopensTheFrame)
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &SurfaceAndStateDevice::Create);
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    SurfaceAndStateDevice& real = static_cast<SurfaceAndStateDevice&>(Real(client));
    // A frame is open when the device is found invalid, so the recovery also has to restore that
    // state.
    client.BeginFrame();
    const int makesBefore = real.makes;
    EXPECT_TRUE(client.HandleInvalidState());
    EXPECT_TRUE(real.recoveredOnMainThread);
    EXPECT_EQ(real.makes, makesBefore + 2) << "taken by this thread for the recovery, then back by the worker";
    EXPECT_TRUE(client.IsSerializing()) << "and given back";
    EXPECT_TRUE(client.IsInsideFrame());
    // The first call made the device valid, so this one answers true without moving the context,
    // as the unchanged count below shows.
    EXPECT_TRUE(client.HandleInvalidState()) << "a valid device needs nothing";
    EXPECT_EQ(real.makes, makesBefore + 2);
    client.EndFrame();
    Sync(client);
}

// A synchronous command while a list is recorded is performed at once, outside the list.
TEST_F(ClientTest, ASynchronousCommandWhileRecordingIsPerformedAtOnce)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        CountingGfxDevice& real = static_cast<CountingGfxDevice&>(Real(client));
        int key = 0;
        ASSERT_TRUE(client.BeginRecording());
        client.SetActiveContext(&key);
        // Checked before EndRecording and without a wait: the operation must already have been
        // performed when the call returned, even though a recording is open.
        EXPECT_EQ(real.Called("SetActiveContext"), 1) << "flags " << flags;
        EXPECT_EQ(real.givenContext, &key);
        ThreadedDisplayList* list = nullptr;
        ASSERT_TRUE(client.EndRecording(&list, nullptr));
        list->Release(kMemGfxDevice);
        Sync(client);
        // A count of 2 would mean that the command had also been written into the list and
        // performed again by EndRecording.
        EXPECT_EQ(real.Called("SetActiveContext"), 1) << "not again from the list";
    }
}
} // namespace
