/*
 * Command records are written by hand into a stream, performed by a worker, and judged by what the
 * test device was handed. A test fills the writer, calls Perform with the number of records, then
 * reads the device's recorded calls and values, the worker's quit flag and any cells the payload
 * pointed at. Records expected to succeed mostly go through PerformInStep, which surrounds them
 * with two known commands; those expected to stop the worker call Perform directly and check
 * IsQuit. Many payloads carry addresses instead of contents, so the locals they point at must stay
 * alive until the record is performed. Several real objects are just made-up addresses, compared
 * by identity.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/Threaded/ClientComputeProgram.h"
#include "Runtime/Device/Threaded/ClientConstantBuffer.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/ClientStateEntry.h"
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>
#include <functional>

namespace
{
// Shared fixture for the tests below. GoogleTest builds a new one for each test, so the viewport
// counter and whatever the base class sets up are not carried from one test to the next.
class WorkerStateCommands : public WorkerTest
{
protected:
    // Performs one hand-written record between an odd word (which moves the padding of 8-byte
    // items) and a viewport that proves the record's payload was consumed exactly.
    void PerformInStep(const std::function<void()>& write)
    {
        writer.WriteCommand(kGfxCmd_SetAuxiliaryValue);
        writer.WriteValue<uint32_t>(0);
        write();
        WriteViewport(++viewportX);
        // The three records are the auxiliary value, the one under test and the viewport. The
        // write callback must therefore produce exactly one command; two would leave the viewport
        // unperformed and fail the check below.
        Perform(3);
        EXPECT_EQ(device->GetViewport().x, viewportX);
        EXPECT_FALSE(worker->IsQuit());
    }
    // Raised before each use, so the calls in one test expect 1, then 2, and so on. A viewport
    // left over from an earlier call can then not satisfy the check.
    int viewportX = 0;
};

// Each command written by hand reaches its device operation once, and the viewport written
// after it proves the payload was consumed exactly.
TEST_F(WorkerStateCommands, EachCommandReachesItsOperationAndKeepsTheStreamInStep)
{
    // The stream receives the addresses of these entries, so they live outside the loop and are
    // shared by the create and set rows.
    ClientBlendStateEntry blend;
    ClientDepthStateEntry depthState;
    ClientStencilStateEntry stencil;
    ClientRasterStateEntry raster;
    // The members line up with the checks at the end: texture 3, dimension 2, filter 2, wrap 1,
    // anisotropy 8, mip bias -0.5, mip map flag 1, an empty member, colour space 1 and compare
    // mode 0.
    const GfxTextureParamsPayload params {3, 2, 2, 1, 8, -0.5f, 1, {}, 1, 0};
    struct Case
    {
        GfxCommandId id;
        const char* operation;
        std::function<void(GfxCommandWriter&)> payload;
    };
    // Rows run from top to bottom. Each create row comes before the set row for the same entry, so
    // the setter has a real state to pass on.
    const Case cases[] = {
        {kGfxCmd_CreateBlendState, "CreateBlendState", [&](GfxCommandWriter& w) { w.WriteValue8(&blend); }},
        {kGfxCmd_CreateDepthState, "CreateDepthState", [&](GfxCommandWriter& w) { w.WriteValue8(&depthState); }},
        {kGfxCmd_CreateStencilState, "CreateStencilState", [&](GfxCommandWriter& w) { w.WriteValue8(&stencil); }},
        {kGfxCmd_CreateRasterState, "CreateRasterState", [&](GfxCommandWriter& w) { w.WriteValue8(&raster); }},
        {kGfxCmd_SetBlendState, "SetBlendState", [&](GfxCommandWriter& w) { w.WriteValue8(&blend); }},
        {kGfxCmd_SetDepthState, "SetDepthState", [&](GfxCommandWriter& w) { w.WriteValue8(&depthState); }},
        {kGfxCmd_SetStencilState, "SetStencilState",
            [&](GfxCommandWriter& w)
            {
                w.WriteValue8(&stencil);
                // The stencil setter is the one state setter here with a second value: the
                // reference follows the entry and comes back as lastStencilRef.
                w.WriteValue<int32_t>(5);
            }},
        {kGfxCmd_SetRasterState, "SetRasterState", [&](GfxCommandWriter& w) { w.WriteValue8(&raster); }},
        {kGfxCmd_SetTextureParams, "SetTextureParams", [&](GfxCommandWriter& w) { w.WriteValue(params); }},
    };
    for (const Case& test : cases)
    {
        PerformInStep(
            [&]
            {
                writer.WriteCommand(test.id);
                test.payload(writer);
            });
        // The recorded calls are not cleared between rows, so the count covers the test so far. It
        // is still 1 because no operation name appears twice in the table.
        EXPECT_EQ(device->Count(test.operation), 1) << test.id;
    }
    EXPECT_EQ(device->lastStencilRef, 5);
    EXPECT_EQ(device->lastSamplerTexture, 3);
    EXPECT_EQ(device->lastSamplerDimension, 2);
    EXPECT_EQ(device->lastSampler.filterMode, 2);
    EXPECT_EQ(device->lastSampler.wrapMode, 1);
    EXPECT_EQ(device->lastSampler.anisoLevel, 8);
    EXPECT_EQ(device->lastSampler.mipBias, -0.5f);
    EXPECT_TRUE(device->lastSampler.hasMipMap);
    EXPECT_EQ(device->lastSampler.colorSpace, 1);
    EXPECT_EQ(device->lastSampler.compareMode, 0);
}

// The setter hands the device the real state made from the entry's own descriptor.
TEST_F(WorkerStateCommands, CreatedStateIsStoredInTheEntryAndPassedByTheSetter)
{
    // Two entries with different write masks make a mix-up visible. The setter then names the
    // first one, so a worker that passed on the most recently created state would fail.
    ClientBlendStateEntry first, second;
    first.desc.writeMask = kColorWriteR;
    second.desc.writeMask = kColorWriteA;
    for (ClientBlendStateEntry* entry : {&first, &second})
    {
        writer.WriteCommand(kGfxCmd_CreateBlendState);
        writer.WriteValue8(entry);
    }
    writer.WriteCommand(kGfxCmd_SetBlendState);
    writer.WriteValue8(&first);
    // Two creates and one set. They are performed in one go, so the setter depends on a state that
    // was created earlier in the same batch.
    Perform(3);

    ASSERT_EQ(device->createdBlendWriteMasks, (std::vector<uint32_t> {kColorWriteR, kColorWriteA}));
    // Without this check the comparison of lastBlendState below could succeed with null on both
    // sides.
    ASSERT_NE(first.realState, nullptr);
    EXPECT_NE(first.realState, second.realState);
    EXPECT_EQ(device->lastBlendState, first.realState);
}

// A null entry is fatal for the worker, not just skipped: the device sees no creation, and the
// record behind it is not performed either.
TEST_F(WorkerStateCommands, CreatingAStateWithoutAnEntryStopsTheWorker)
{
    writer.WriteCommand(kGfxCmd_CreateRasterState);
    writer.WriteValue8(static_cast<void*>(nullptr));
    WriteViewport(4);
    Perform(2);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->Count("CreateRasterState"), 0);
    // The viewport with x 4 was in the stream behind the bad record. Finding 0 here shows that the
    // worker stopped before reaching it.
    EXPECT_EQ(device->GetViewport().x, 0);
}
// Client records in the payloads reach the device as the real objects they stand for; each
// record is followed by a viewport that proves the payload was consumed exactly.
TEST_F(WorkerStateCommands, GeometryCommandsPassTheRealObjectsAndTheirValues)
{
    // Three separate buffers, so that swapping source, destination and bones in the skinning
    // command would change the recorded order.
    ThreadedBuffer* source = CreatedVertexBuffer(64);
    ThreadedBuffer* destination = CreatedVertexBuffer(64);
    ThreadedBuffer* bones = CreatedVertexBuffer(64);
    ThreadedGPUSkinPoseBuffer pose;
    int realPose = 0;
    // The address of a local int stands in for the real object. The checks compare pointers only,
    // so nothing has to exist behind it; the declaration below works the same way.
    pose.realPoseBuffer = reinterpret_cast<GPUSkinPoseBuffer*>(&realPose);
    ThreadedVertexDeclaration declaration;
    int realDeclaration = 0;
    declaration.realDeclaration = reinterpret_cast<VertexDeclaration*>(&realDeclaration);
    VertexChannelBinding binding;
    binding.channelMask = 0x15;
    int contextKey = 0;

    struct Case
    {
        const char* operation;
        std::function<void()> write;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"BeginDynamicBatching",
            [&]
            {
                writer.WriteCommand(kGfxCmd_BeginDynamicBatching);
                // The device must report the binding's mask 0x15 and then 7, 24, 300, 900 and 4.
                // The declaration is checked separately as a pointer, and the two zeros are not
                // among the checked values.
                writer.WriteValue8(GfxBeginDynamicBatchingPayload {binding, 7, 24, 0, &declaration, 300, 900, 4, 0});
            },
            [&]
            {
                EXPECT_EQ(device->givenDeclaration, declaration.realDeclaration);
                EXPECT_EQ(device->givenValues, (std::vector<int> {0x15, 7, 24, 300, 900, 4}));
            }},
        {"SkinOnGPU",
            [&]
            {
                writer.WriteCommand(kGfxCmd_SkinOnGPU);
                // The stream holds client records, while the check wants the realBuffer of each
                // and the pose's realPoseBuffer. The numbers 32, 12, 4, 3 and 1 must arrive in
                // that order around the pointers.
                writer.WriteValue8(GfxSkinOnGPUPayload {source, 32, 0, destination, &pose, bones, 12, 4, 3, 1, {}});
            },
            [&]
            {
                EXPECT_EQ(device->givenBuffers,
                    (std::vector<GfxBuffer*> {source->realBuffer, destination->realBuffer, bones->realBuffer}));
                EXPECT_EQ(device->givenPose, pose.realPoseBuffer);
                EXPECT_EQ(device->givenValues, (std::vector<int> {32, 12, 4, 3, 1}));
            }},
        {"ImmediateBegin",
            [&]
            {
                writer.WriteCommand(kGfxCmd_ImmediateBegin);
                // The second member tells whether a binding follows. Here it is 1, so the binding
                // written next belongs to the payload and its mask 0x15 reaches the device.
                writer.WriteValue(GfxImmediateBeginPayload {2, 1});
                writer.WriteValue(binding);
            },
            [&] {
                EXPECT_EQ(device->givenValues, (std::vector<int> {2, 0x15}));
            }},
        {"ImmediateBegin",
            [&]
            {
                writer.WriteCommand(kGfxCmd_ImmediateBegin);
                // With 0 as the second member no binding is written, and the device is expected to
                // report -1 in place of a mask. A worker that read a binding anyway would swallow
                // the viewport record and fall out of step.
                writer.WriteValue(GfxImmediateBeginPayload {5, 0});
            },
            [&] {
                EXPECT_EQ(device->givenValues, (std::vector<int> {5, -1}));
            }},
        {"SetActiveContext",
            [&]
            {
                writer.WriteCommand(kGfxCmd_SetActiveContext);
                writer.WriteValue8(static_cast<void*>(&contextKey));
            },
            [&]
            {
                EXPECT_EQ(device->givenContext, &contextKey);
                // This command also signals its completion. Waiting here takes that signal, so it
                // isn't left pending when the test ends.
                worker->WaitForDone();
            }},
    };
    for (const Case& test : cases)
    {
        // ImmediateBegin has two rows, so the calls must be cleared before each one; otherwise the
        // second row would count 2.
        device->calls.clear();
        PerformInStep(test.write);
        EXPECT_EQ(device->Called(test.operation), 1) << test.operation;
        test.check();
    }
    // The buffers are deleted only after the last row, because the skinning payload holds their
    // addresses and the checks read their real buffers.
    for (ThreadedBuffer* buffer : {source, destination, bones})
        DeleteBuffer(buffer);
}
// The copied sheet arrives rebuilt from its block (twice, the bytes left as they were read);
// the shared one arrives as itself and loses the reference that came with it.
TEST_F(WorkerStateCommands, PropertySheetsArriveCopiedOrSharedAndKeepTheStreamInStep)
{
    ShaderPropertySheet source(kMemTempAlloc);
    source.SetFloat(77, false, 2.5f);
    std::vector<uint8_t> block(source.GetFlatSize());
    source.WriteFlat(block.data());

    std::vector<float> seen;
    // The callback reads the sheet while the device call is running and keeps just the float. A
    // sheet without property 77 adds -1, which can't be confused with the expected 2.5 or 4.
    device->m_OnShaderProperties = [&](const ShaderPropertySheet& sheet)
    {
        const int index = sheet.FindFloat(77);
        seen.push_back(index >= 0 ? sheet.GetFloatByIndex(index) : -1.0f);
    };
    // The sheet is placed in memory labelled kMemShader, and the final Release names the same
    // label. The two have to agree, since that release gives the memory back.
    auto* shared = new (MallocLabeled(sizeof(ShaderPropertySheet), 16, kMemShader, 0, __FILE__, __LINE__))
        ShaderPropertySheet(kMemShader);
    shared->SetFloat(77, false, 4.0f);
    shared->AddRef(); // the reference the command carries

    for (int pass = 0; pass < 2; ++pass)
    {
        writer.WriteCommand(kGfxCmd_SetShaderPropertiesCopied);
        writer.WriteValue8(uint64_t(block.size()));
        writer.WriteItem(block.data(), uint32_t((block.size() + 3) & ~size_t(3)));
    }
    writer.WriteCommand(kGfxCmd_SetShaderPropertiesShared);
    writer.WriteValue8(shared);
    WriteViewport(9);
    // Two copied sheets, one shared sheet and the viewport.
    Perform(4);

    EXPECT_EQ(seen, (std::vector<float> {2.5f, 2.5f, 4.0f}));
    EXPECT_EQ(device->GetViewport().x, 9);
    // The count was 1 after construction and 2 after AddRef; the worker gave up the reference that
    // travelled with the command. The remaining one belongs to the test and is released next, so
    // the sheet must not be touched after that.
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared->Release(kMemShader);
}

// Unlike a null state entry, a bad sheet doesn't end the stream. Its size is written ahead of it,
// so the worker can step over the 32 bytes, log one message and go on to the viewport.
TEST_F(WorkerStateCommands, MalformedCopiedSheetIsReportedAndSkipped)
{
    const uint32_t garbage[8] = {5, 1, 1, 1, 1, 1, 1, 1}; // first range bound must be 0
    writer.WriteCommand(kGfxCmd_SetShaderPropertiesCopied);
    writer.WriteValue8(uint64_t(sizeof(garbage)));
    writer.WriteItem(garbage, sizeof(garbage));
    WriteViewport(3);
    Perform(2);
    EXPECT_EQ(LogMessageCapture::Count("Gfx command stream carries a malformed property sheet"), 1);
    EXPECT_EQ(device->Count("SetShaderPropertiesCopied"), 0);
    EXPECT_EQ(device->GetViewport().x, 3);
}
// The program lands in the result cell before the signal; the source is read from the caller.
TEST_F(WorkerStateCommands, CreateGpuProgramFillsTheResultCellThenSignals)
{
    const char text[] = "void main() {}";
    // A made-up address that is only passed through and compared, as is the program pointer 0x40
    // that the test device answers with.
    CreateGpuProgramOutput* output = reinterpret_cast<CreateGpuProgramOutput*>(uintptr_t(0x80));
    GpuProgram* result = nullptr;
    writer.WriteCommand(kGfxCmd_CreateGpuProgram);
    // The payload carries the address of the text and its length without the terminator, 14
    // characters here. Both the text and the result cell are locals, so they must outlive the
    // performing of the command.
    writer.WriteValue8(GfxCreateGpuProgramPayload {3, 0, text, uint32_t(sizeof(text) - 1), 0, output, &result});
    WriteViewport(6);
    Perform(2);
    // The signal follows the store into the result cell, so the cell may be read once this wait
    // returns.
    worker->WaitForDone();
    EXPECT_EQ(result, reinterpret_cast<GpuProgram*>(uintptr_t(0x40)));
    EXPECT_EQ(device->givenText, "void main() {}");
    EXPECT_EQ(device->givenValues, (std::vector<int> {3}));
    EXPECT_EQ(device->givenOutput, output);
    EXPECT_EQ(device->GetViewport().x, 6);
}

// Only stages with a program carry a block; each block reaches the device at its stage.
TEST_F(WorkerStateCommands, SetShadersReadsOneBlockPerStageWithAProgram)
{
    device->MarkThreadable();
    GfxSetShadersPayload shaders = {};
    // Stage 0 has a program but no parameters, while stage 4 has both. This shows that the program
    // pointer alone decides whether a value block is expected.
    shaders.programs[0] = reinterpret_cast<GpuProgram*>(uintptr_t(0x10));
    shaders.programs[4] = reinterpret_cast<GpuProgram*>(uintptr_t(0x20));
    shaders.parameters[4] = reinterpret_cast<const ProgramParameterSet*>(uintptr_t(0x30));
    const uint8_t vertexBlock[5] = {1, 2, 3, 4, 5}; // padded to 8 in the stream
    const uint8_t fragmentBlock[4] = {9, 9, 9, 9};
    std::vector<std::vector<uint8_t>> seen;
    std::vector<const void*> objects;
    device->m_OnSetShaders
        = [&](GpuProgram* const* programs, const ProgramParameterSet* const* parameters, const uint8_t* const* values)
    {
        // Each stage adds two entries to objects and one to seen, so stage 4 ends up at objects[8]
        // and objects[9] and at seen[4].
        for (int stage = 0; stage < 6; ++stage)
        {
            objects.push_back(programs[stage]);
            objects.push_back(parameters[stage]);
            // The values arrive as bare pointers without a length, so four bytes are copied from
            // each. That is the whole fragment block and the first four of the five vertex bytes.
            seen.push_back(values[stage] != nullptr ? std::vector<uint8_t>(values[stage], values[stage] + 4)
                                                    : std::vector<uint8_t> {});
        }
    };
    writer.WriteCommand(kGfxCmd_SetShadersMainThread);
    writer.WriteValue8(shaders);
    // Blocks follow the payload in stage order, each one a size and then its bytes. Stages without
    // a program write nothing at all, not even a zero size, so the next size word here belongs to
    // stage 4.
    writer.WriteValue<uint32_t>(sizeof(vertexBlock));
    uint8_t padded[8] = {};
    memcpy(padded, vertexBlock, sizeof(vertexBlock));
    // The size word says 5 but 8 bytes are written. The worker has to step over the three padding
    // bytes, or it would take them for part of the next block's size.
    writer.WriteItem(padded, sizeof(padded));
    writer.WriteValue<uint32_t>(sizeof(fragmentBlock));
    writer.WriteItem(fragmentBlock, sizeof(fragmentBlock));
    WriteViewport(8);
    Perform(2);

    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], (std::vector<uint8_t> {1, 2, 3, 4}));
    EXPECT_EQ(seen[4], (std::vector<uint8_t> {9, 9, 9, 9}));
    for (int stage : {1, 2, 3, 5})
        EXPECT_TRUE(seen[size_t(stage)].empty()) << stage;
    EXPECT_EQ(objects[0], shaders.programs[0]);
    EXPECT_EQ(objects[8], shaders.programs[4]);
    EXPECT_EQ(objects[9], shaders.parameters[4]);
    EXPECT_EQ(device->GetViewport().x, 8);
}
// Each waited command performs its operation, stores any result, and signals once.
TEST_F(WorkerStateCommands, WaitedCommandsPerformThenSignal)
{
    // A starting value that the readback is expected to overwrite, so the final check can tell
    // that the result was stored without knowing what the device returns.
    uint8_t readbackResult = 0xEE;
    int request = 0;
    struct Case
    {
        const char* operation;
        std::function<void()> write;
    };
    // The ownership commands look crossed but are not: ReleaseThreadOwnership makes the device
    // take the context with MakeContextCurrent, and AcquireThreadOwnership makes it give the
    // context up with ReleaseContext.
    const Case cases[] = {
        {"ReadbackImage",
            [&]
            {
                writer.WriteCommand(kGfxCmd_ReadbackImage);
                writer.WriteValue8(GfxReadbackImagePayload {
                    reinterpret_cast<ImageReference*>(&request), 1, 2, 3, 4, 5, 6, &readbackResult});
            }},
        {"MakeContextCurrent", [&] { writer.WriteCommand(kGfxCmd_ReleaseThreadOwnership); }},
        {"ReleaseContext", [&] { writer.WriteCommand(kGfxCmd_AcquireThreadOwnership); }},
        {"SyncAsyncUpload",
            [&]
            {
                writer.WriteCommand(kGfxCmd_SyncAsyncUpload);
                writer.WriteValue<int32_t>(12);
                writer.WriteValue8(reinterpret_cast<AsyncUploadRequest*>(&request));
                // This value has bit 32 set above a low word of 7. The check at the end expects 7,
                // so only the low word may show up in what the device records.
                writer.WriteValue<uint64_t>(0x100000007ull);
                writer.WriteValue<int32_t>(16);
            }},
    };
    for (const Case& test : cases)
    {
        PerformInStep(test.write);
        worker->WaitForDone();
        // The test device is asked in two ways, and an operation may be known to either one.
        // Adding both answers lets a single check serve the whole table.
        EXPECT_EQ(device->Count(test.operation) + device->Called(test.operation), 1) << test.operation;
    }
    EXPECT_NE(readbackResult, 0xEE);
    // The device keeps the values of the latest call that recorded them, so these two checks
    // concern the SyncAsyncUpload row, which runs last.
    EXPECT_EQ(device->givenContext, &request);
    EXPECT_EQ(device->givenValues, (std::vector<int> {12, 7, 16}));
}
// A client surface record, allocated as the client allocates it.
ClientRenderSurface* NewClientSurface(bool color)
{
    // The caller doesn't free this record. Ownership goes to the worker, which frees it when it
    // performs DeallocRenderSurface.
    void* memory = MallocLabeled(sizeof(ClientRenderSurface), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    // No constructor runs. The zero fill is what makes realSurface null and the width, flags and
    // other unset fields zero before the worker sees the record.
    auto* surface = static_cast<ClientRenderSurface*>(memset(memory, 0, sizeof(ClientRenderSurface)));
    surface->base.depth = 1;
    surface->base.dimension = 2;
    surface->base.isColor = color;
    return surface;
}

// The surface's life on the worker: allocated, created from the client's head, used by each
// surface command as the real record, named, and freed with the client record.
TEST_F(WorkerStateCommands, SurfaceCommandsUseTheRealRecordsThroughTheirLife)
{
    ClientRenderSurface* color = NewClientSurface(true);
    ClientRenderSurface* depthSurface = NewClientSurface(false);
    // Set on the client's record only. The worker has to carry it over to the real record, which
    // is checked after the rows have run.
    color->base.width = 64;
    writer.WriteCommand(kGfxCmd_AllocRenderSurface);
    writer.WriteValue8(color);
    writer.WriteValue<uint32_t>(0xFFFFFF01u); // only the first byte counts
    writer.WriteCommand(kGfxCmd_AllocRenderSurface);
    writer.WriteValue8(depthSurface);
    writer.WriteValue<uint32_t>(0);
    Perform(2);
    ASSERT_NE(color->realSurface, nullptr);
    ASSERT_NE(depthSurface->realSurface, nullptr);
    EXPECT_TRUE(color->realSurface->isColor);
    EXPECT_FALSE(depthSurface->realSurface->isColor);

    // These two come straight from the device, not through the stream, so the test itself must
    // hand them back to the device later.
    RenderSurfaceBase* backColor = device->AllocRenderSurface(true);
    RenderSurfaceBase* backDepth = device->AllocRenderSurface(false);
    // The device needs its back buffer records before the SetBackBufferColorDepthSurface row runs,
    // since that command copies a description into them.
    device->SetBackBufferRecords(backColor, backDepth);

    struct Case
    {
        const char* operation; // null: the device records nothing, the effect is checked below
        std::function<void()> write;
    };
    // The order of the rows matters: both surfaces are created first, then used, and the depth
    // surface is destroyed last, after the grab and back buffer rows that still name it.
    const Case cases[] = {
        {"CreateColorSurfacePlatform",
            [&]
            {
                writer.WriteCommand(kGfxCmd_CreateColorSurfacePlatform);
                writer.WriteValue8(color);
                writer.WriteValue<int32_t>(4);
            }},
        {"CreateDepthSurfacePlatform",
            [&]
            {
                writer.WriteCommand(kGfxCmd_CreateDepthSurfacePlatform);
                writer.WriteValue8(depthSurface);
                writer.WriteValue<int32_t>(2);
            }},
        {"DiscardContents",
            [&]
            {
                writer.WriteCommand(kGfxCmd_DiscardContents);
                writer.WriteValue8(color);
            }},
        {"ResolveColorSurface",
            [&]
            {
                writer.WriteCommand(kGfxCmd_ResolveColorSurface);
                writer.WriteValue8(color);
                writer.WriteValue8(color);
            }},
        {nullptr,
            [&]
            {
                writer.WriteCommand(kGfxCmd_ResolveDepthIntoTexture);
                writer.WriteValue8(color);
                // The second surface may be null. The worker must accept that, consume the pointer
                // and carry on without quitting.
                writer.WriteValue8(static_cast<ClientRenderSurface*>(nullptr));
            }},
        {"SetRenderSurfaceParams",
            [&]
            {
                writer.WriteCommand(kGfxCmd_SetRenderSurfaceParams);
                // A local struct gives the payload its layout of one pointer followed by two
                // 4-byte integers, written as one 8-byte aligned item. The grab row below does the
                // same with two pointers and four integers.
                struct
                {
                    ClientRenderSurface* surface;
                    int32_t first, second;
                } params {color, 1, 2};
                writer.WriteValue8(params);
            }},
        {"GrabIntoRenderTexture",
            [&]
            {
                writer.WriteCommand(kGfxCmd_GrabIntoRenderTexture);
                struct
                {
                    ClientRenderSurface *color, *depth;
                    int32_t x, y, width, height;
                } grab {color, depthSurface, 0, 0, 8, 8};
                writer.WriteValue8(grab);
            }},
        {nullptr,
            [&]
            {
                writer.WriteCommand(kGfxCmd_SetRenderSurfaceName);
                // The 5 is the length of the text body that follows: four letters of "Glow" and
                // the terminator.
                writer.WriteValue8(GfxRecordNamePayload {color, 5, 0});
                writer.WriteTextBody("Glow", 5);
            }},
        {nullptr,
            [&]
            {
                writer.WriteCommand(kGfxCmd_SetBackBufferColorDepthSurface);
                writer.WriteValue8(color);
                writer.WriteValue8(depthSurface);
            }},
        {"DestroyRenderSurfacePlatform",
            [&]
            {
                writer.WriteCommand(kGfxCmd_DestroyRenderSurfacePlatform);
                writer.WriteValue8(depthSurface);
            }},
    };
    for (const Case& test : cases)
    {
        // For rows without an operation name, this is the only check inside the loop: the stream
        // must stay in step and the worker must keep running.
        PerformInStep(test.write);
        if (test.operation != nullptr)
        {
            EXPECT_EQ(device->Count(test.operation), 1) << test.operation;
        }
    }
    EXPECT_EQ(color->realSurface->width, 64); // the head was copied over before creation
    EXPECT_EQ(backColor->width, 64); // the back buffer took the real record's description
    EXPECT_TRUE(backColor->isBackBuffer);
    // The device must let go of the two back buffer records before they are deallocated, or it
    // would be left holding pointers to freed memory.
    device->SetBackBufferRecords(nullptr, nullptr);
    for (RenderSurfaceBase* record : {backColor, backDepth})
        device->DeallocRenderSurface(record);

    for (ClientRenderSurface* surface : {color, depthSurface})
    {
        writer.WriteCommand(kGfxCmd_DeallocRenderSurface);
        writer.WriteValue8(surface);
    }
    Perform(2); // the sanitizer sees both records and their real ones freed
    EXPECT_FALSE(worker->IsQuit());
}

// A failed creation doesn't stop the worker. It sets kSurfaceNoStorage on the client's record as
// well as on the real one, so the client can learn of the failure from its own record.
TEST_F(WorkerStateCommands, FailedSurfaceCreationMarksBothRecordsWithoutStorage)
{
    ClientRenderSurface* color = NewClientSurface(true);
    writer.WriteCommand(kGfxCmd_AllocRenderSurface);
    writer.WriteValue8(color);
    writer.WriteValue<uint32_t>(1);
    Perform(1);
    // Switched off only after the allocation has been performed, so that the real record exists
    // and just the platform creation fails.
    device->m_SurfacesSucceed = false;
    writer.WriteCommand(kGfxCmd_CreateColorSurfacePlatform);
    writer.WriteValue8(color);
    writer.WriteValue<int32_t>(4);
    Perform(1);
    EXPECT_NE(color->base.flags & kSurfaceNoStorage, 0u);
    EXPECT_NE(color->realSurface->flags & kSurfaceNoStorage, 0u);
    // Sent after both flags have been checked, because this command frees the record they are read
    // from. A surface without storage is still deallocated in the normal way.
    writer.WriteCommand(kGfxCmd_DeallocRenderSurface);
    writer.WriteValue8(color);
    Perform(1);
}
// The cell receives the program made from the large block, dispatches pass it on, and the
// destroy frees the cell (the sanitizer sees a leak otherwise).
TEST_F(WorkerStateCommands, ComputeProgramLivesInItsClientCell)
{
    auto* cell = NewThreadedRecord<ClientComputeProgram>();
    const std::string source(5000, 'k'); // two chunks
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_CreateComputeProgram);
            writer.WriteValue8(cell);
            // The total size goes ahead of the block as an 8-byte value, so the worker knows how
            // much text to gather from the chunks.
            writer.WriteValue8(uint64_t(source.size()));
            writer.WriteLargeBlock(source.data(), uint32_t(source.size()));
        });
    EXPECT_EQ(device->givenText, source);
    EXPECT_EQ(cell->realProgram, reinterpret_cast<ComputeProgram*>(uintptr_t(0x50)));
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_DispatchComputeProgram);
            writer.WriteValue8(cell);
            writer.WriteValue(uint32_t(4));
            writer.WriteValue(uint32_t(5));
            writer.WriteValue(uint32_t(6));
        });
    EXPECT_EQ(device->givenContext, cell->realProgram);
    EXPECT_EQ(device->givenValues, (std::vector<int> {4, 5, 6}));
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_DestroyComputeProgram);
            writer.WriteValue8(cell);
        });
    // The cell has been freed by now, so the expected pointer is written out as a constant instead
    // of being read from cell->realProgram.
    EXPECT_EQ(device->givenContext, reinterpret_cast<ComputeProgram*>(uintptr_t(0x50)));
    EXPECT_EQ(device->Called("DestroyComputeProgram"), 1);
}
// A handle is the client's 4-byte id carried in the pointer-sized field: the worker finds the
// record by it, gives it the handle the device made for its size, passes it back on destroy (0
// for an id it does not hold, also one with stray high bits) and frees the record.
TEST_F(WorkerStateCommands, ConstantBufferRecordsTakeAndGiveBackTheirHandles)
{
    ClientConstantBufferTable& table = worker->GetConstantBuffers();
    // The records are added to the worker's own table with sizes 64 and 256, and the stream then
    // names them by id alone. The create command must look up these sizes to pass them to the
    // device.
    const ComputeBufferID ids[2] = {table.Add(64), table.Add(256)};
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_CreateComputeConstantBuffers);
            writer.WriteValue(uint32_t(2));
            // Going through uint32_t keeps the upper half of the 8-byte field zero whatever the
            // sign of the id; a direct widening of a negative id would fill it with ones.
            for (ComputeBufferID id : ids)
                writer.WriteValue8(uint64_t(uint32_t(id)));
        });
    EXPECT_EQ(device->givenValues, (std::vector<int> {64, 256}));
    EXPECT_EQ(table.Find(ids[0])->realHandle.id, 100);
    EXPECT_EQ(table.Find(ids[1])->realHandle.id, 101);
    PerformInStep(
        [&]
        {
            // The ids are given in reverse order with a 0 between them, so the device should see
            // 101, 0 and 100. An unknown id keeps its place in the list as 0 instead of being
            // dropped.
            writer.WriteCommand(kGfxCmd_DestroyComputeConstantBuffers);
            writer.WriteValue(uint32_t(3));
            writer.WriteValue8(uint64_t(uint32_t(ids[1])));
            writer.WriteValue8(uint64_t(0));
            writer.WriteValue8(uint64_t(uint32_t(ids[0])));
        });
    EXPECT_EQ(device->givenValues, (std::vector<int> {101, 0, 100}));
    EXPECT_EQ(table.GetCount(), 0u);
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_DestroyComputeConstantBuffers);
            writer.WriteValue(uint32_t(1));
            // Bit 40 is set above an id that was just destroyed. Neither the old id nor the stray
            // bit may lead to a handle, so the device gets a single 0.
            writer.WriteValue8(uint64_t(uint32_t(ids[0])) | (uint64_t(1) << 40));
        });
    EXPECT_EQ(device->givenValues, (std::vector<int> {0})) << "a destroyed id names nothing";
}

// More records than the worker's fixed array holds are refused before any is read.
TEST_F(WorkerStateCommands, TooManyConstantBuffersStopTheWorker)
{
    writer.WriteCommand(kGfxCmd_CreateComputeConstantBuffers);
    writer.WriteValue(uint32_t(kGfxMaxComputeEntries + 1));
    // The loop runs up to and including the limit, so the stream really holds as many handles as
    // the count announces. The refusal is therefore due to the count and not to missing data.
    for (int index = 0; index <= kGfxMaxComputeEntries; ++index)
        writer.WriteValue8(static_cast<ClientConstantBuffer*>(nullptr));
    Perform(1);
    EXPECT_EQ(LogMessageCapture::Count("Gfx command stream names more constant buffers than the worker allows"), 1);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->Called("CreateComputeConstantBuffers"), 0);
}

// The compute and batching commands that carry addresses reach the device with the real objects
// and their values, each consuming exactly its payload.
TEST_F(WorkerStateCommands, ComputeUpdatesAndBatchedMeshesReachTheDeviceInStep)
{
    auto* cell = NewThreadedRecord<ClientComputeProgram>();
    // The real program is put in by hand, without a create command. That is why the test deletes
    // the cell itself at the end instead of sending a destroy command.
    cell->realProgram = reinterpret_cast<ComputeProgram*>(uintptr_t(0x70));
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_PrepareComputeProgram);
            writer.WriteValue8(cell);
        });
    EXPECT_EQ(device->givenContext, cell->realProgram);

    ComputeProgramResources resources;
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_ResolveComputeProgramResources);
            writer.WriteValue8(GfxResolveComputeResourcesPayload {cell, &resources, {}, 1, {}});
        });
    // Resolving is a waited command, so its signal is taken here; the resources local has to stay
    // valid up to this point.
    worker->WaitForDone();
    EXPECT_EQ(device->Called("ResolveComputeProgramResources"), 1);
    EXPECT_EQ(device->givenValues, (std::vector<int> {1}));

    const ComputeBufferID id = worker->GetConstantBuffers().Add(16);
    // The real handle is also set by hand, so that 33 in the recorded values can only have come
    // from looking up the id.
    worker->GetConstantBuffers().Find(id)->realHandle.id = 33;
    const uint8_t data[5] = {9, 8, 7, 6, 5};
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_UpdateComputeConstantBuffers);
            writer.WriteValue(uint32_t(2));
            writer.WriteValue(uint32_t(0x3));
            // The second id is 0, which names no record. Its entry is still passed on, with a real
            // handle of 0.
            const ComputeBufferID ids[2] = {id, 0};
            for (int index = 0; index < 2; ++index)
            {
                writer.WriteValue8(uint64_t(uint32_t(ids[index])));
                writer.WriteValue(uint32_t(16 + index));
                writer.WriteValue(uint32_t(index * 4));
                writer.WriteValue(int32_t(index + 1));
            }
            writer.WriteValue8(uint64_t(sizeof(data)));
            writer.WriteLargeBlock(data, sizeof(data));
        });
    // The leading 3 is the 0x3 word. The first entry gives 33, 16, 0, 1 and the data byte 9; the
    // second gives 0, 17, 4, 2 and the data byte 8.
    EXPECT_EQ(device->givenValues, (std::vector<int> {3, 33, 16, 0, 1, 9, 0, 17, 4, 2, 8}));

    const uint16_t indices[3] = {0, 1, 2};
    GfxDynamicBatchMeshPayload mesh {};
    mesh.matrix.SetIdentity();
    mesh.matrix[12] = 5;
    mesh.vertices.strides[0] = 12;
    mesh.firstVertex = 2;
    mesh.vertexCount = 3;
    mesh.indices = indices;
    mesh.indexCount = 3;
    mesh.transformFlags = 4;
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_DynamicBatchMesh);
            writer.WriteValue8(mesh);
        });
    // These are matrix element 12, the first stride, the first vertex, the vertex count, the index
    // count and the transform flags.
    EXPECT_EQ(device->givenValues, (std::vector<int> {5, 12, 2, 3, 3, 4}));
    // The device receives the address of the caller's own index array, so that array must stay
    // alive until the record has been performed.
    EXPECT_EQ(device->givenContext, indices);
    DeleteThreadedRecord(cell);
}

// More buffers than the worker's arrays hold stop it before any record is read.
TEST_F(WorkerStateCommands, UpdatingTooManyConstantBuffersStopsTheWorker)
{
    writer.WriteCommand(kGfxCmd_UpdateComputeConstantBuffers);
    writer.WriteValue(uint32_t(kGfxMaxComputeEntries + 1));
    writer.WriteValue(uint32_t(0));
    // No records follow the count and the mask word. The worker has to decide on the count alone,
    // since reading even one entry would go past what was written.
    Perform(1);
    EXPECT_EQ(LogMessageCapture::Count("Gfx command stream names more constant buffers than the worker allows"), 1);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->Called("UpdateComputeConstantBuffers"), 0);
}

// The four groups of UpdateComputeResources land in our three lists: textures from the first,
// input buffers and random-write targets from the last two with their ids in the wide value; the
// second group's entries are consumed and bound nowhere.
TEST_F(WorkerStateCommands, ComputeResourceGroupsMapOntoTheBindings)
{
    PerformInStep(
        [&]
        {
            writer.WriteCommand(kGfxCmd_UpdateComputeResources);
            // First group: two textures of three words each, which are the texture, its unit and
            // the sampler preset. The loops write 31, 1, -1 and then 32, 2, -1.
            writer.WriteValue(uint32_t(2));
            for (uint32_t texture : {31u, 32u})
                for (uint32_t word : {texture, texture - 30, uint32_t(-1)})
                    writer.WriteValue(word);
            // Second group: one entry of a single word, 77. It must be read to reach the next
            // count, although it shows up in none of the bindings checked below.
            writer.WriteValue(uint32_t(1));
            writer.WriteValue(uint32_t(77));
            writer.WriteValue(uint32_t(1));
            writer.WriteValue(uint32_t(3));
            writer.WriteValue(uint32_t(-1));
            // The id 9 sits in the low half, and the high half is filled with ones. The check for
            // 9 fails if the upper bits get into the id.
            writer.WriteValue(uint64_t(9) | (uint64_t(uint32_t(-1)) << 32));
            writer.WriteValue(uint32_t(1));
            // The first word has its top bit set and must come through as the same bits in a
            // signed binding. Then come counter binding 5, counter offset 8 and a zero that isn't
            // checked, before the wide value with id 44.
            for (uint32_t word : {0x80000002u, 5u, 8u, 0u})
                writer.WriteValue(word);
            writer.WriteValue(uint64_t(44));
        });
    const ComputeResourceBindings& bound = device->givenBindings;
    // The counts use ASSERT so that the test ends here if they are wrong, before it compares array
    // entries that were not filled.
    ASSERT_EQ(bound.textureCount, 2);
    EXPECT_EQ(bound.textures[0].textureID, 31);
    EXPECT_EQ(bound.textures[1].textureID, 32);
    EXPECT_EQ(bound.textures[1].unit, 2);
    EXPECT_EQ(bound.textures[1].samplerPreset, -1);
    ASSERT_EQ(bound.inputBufferCount, 1);
    EXPECT_EQ(bound.inputBuffers[0].id, 9);
    EXPECT_EQ(bound.inputBuffers[0].binding, 3);
    EXPECT_EQ(bound.inputBuffers[0].counterBinding, -1);
    EXPECT_EQ(bound.inputBuffers[0].counterOffset, -1);
    ASSERT_EQ(bound.randomWriteCount, 1);
    EXPECT_EQ(bound.randomWriteTargets[0].id, 44);
    EXPECT_EQ(bound.randomWriteTargets[0].binding, int32_t(0x80000002u));
    EXPECT_EQ(bound.randomWriteTargets[0].counterBinding, 5);
    EXPECT_EQ(bound.randomWriteTargets[0].counterOffset, 8);
}

// A group longer than the worker's arrays stops it, whichever group it is, before the device
// sees anything.
TEST_F(WorkerStateCommands, AComputeResourceGroupBeyondTheArraysStopsTheWorker)
{
    writer.WriteCommand(kGfxCmd_UpdateComputeResources);
    // Two empty groups come first, so the limit is broken by the third one. This shows that the
    // later groups are checked too, and that the groups already read are not passed to the device
    // on their own.
    writer.WriteValue(uint32_t(0));
    writer.WriteValue(uint32_t(0));
    writer.WriteValue(uint32_t(kGfxMaxComputeEntries + 1));
    Perform(1);
    EXPECT_EQ(LogMessageCapture::Count("Gfx command stream names more compute resources than the worker allows"), 1);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->Called("UpdateComputeResources"), 0);
}
} // namespace
