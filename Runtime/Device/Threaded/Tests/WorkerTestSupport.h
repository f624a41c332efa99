/*
 * Lets a test play the client: it writes commands into a ring, and Perform publishes them and runs
 * the worker on the same thread against a recording device. The device's overrides keep the
 * arguments of the latest call, and many of them share the same fields, so a test has to check one
 * operation before performing another that overwrites them. The list of call names, by contrast,
 * grows through the whole test. The helpers that create and delete buffers perform exactly one
 * command and therefore need an empty stream when called. Display lists are recorded separately,
 * into a ring of their own, and copied out of it.
 */
#pragma once

#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/ComputeTypes.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Programs/ShaderSubProgram.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"
#include "Runtime/Device/Threaded/ThreadedDisplayList.h"
#include "Runtime/Device/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A sub-program stage entry over a GPU program and a parameter set that the test owns.
class TestSubProgram : public ShaderSubProgram
{
public:
    // Both pointers are handed back as given, null included, and must outlive this entry.
    TestSubProgram(GpuProgram* program, ProgramParameterSet* parameters)
        : m_Program(program)
        , m_Parameters(parameters)
    {
    }
    GpuProgram* GetGpuProgram() const override { return m_Program; }
    ProgramParameterSet* GetParameterSet() override { return m_Parameters; }

private:
    GpuProgram* m_Program;
    ProgramParameterSet* m_Parameters;
};

// A recording device that also counts the declarations it is asked for.
class CountingGfxDevice : public RecordingGfxDevice
{
public:
    CountingGfxDevice()
        : RecordingGfxDevice(kGfxRendererOpenGLES3x)
    {
    }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        // Counts requests, whatever the base class returns for them, so a layout asked for twice
        // counts twice.
        ++declarationRequests;
        return RecordingGfxDevice::GetVertexDeclaration(layout);
    }
    // A distinct non-null handle per created blend state, and what the setters received.
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override
    {
        // Called for its recording only; the handle returned to the caller is made below.
        RecordingGfxDevice::CreateBlendState(desc);
        createdBlendWriteMasks.push_back(desc.writeMask);
        // The handle is the number of states so far: the first is 1, the second 2, and handle n
        // belongs to createdBlendWriteMasks[n - 1]. It is never null, and it must not be
        // dereferenced.
        return reinterpret_cast<const DeviceBlendState*>(uintptr_t(createdBlendWriteMasks.size()));
    }
    void SetBlendState(const DeviceBlendState* state) override
    {
        RecordingGfxDevice::SetBlendState(state);
        lastBlendState = state;
    }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override
    {
        RecordingGfxDevice::SetStencilState(state, stencilRef);
        lastStencilRef = stencilRef;
    }
    void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) override
    {
        RecordingGfxDevice::SetTextureParams(textureID, dimension, settings);
        lastSamplerTexture = textureID;
        lastSamplerDimension = dimension;
        // Copied, so the test can read the settings after the caller's object is gone.
        lastSampler = settings;
    }
    // What the batching, skinning, immediate and context operations were given.
    void BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t stride,
        VertexDeclaration* declaration, int vertexCount, int indexCount, int topology) override
    {
        calls.push_back("BeginDynamicBatching");
        givenDeclaration = declaration;
        // The binding's own mask comes first and the separate mask argument second, so a test that
        // gives them different values notices when they are swapped.
        givenValues = {int(channels.channelMask), int(channelMask), int(stride), vertexCount, indexCount, topology};
    }
    void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* destination, GPUSkinPoseBuffer* pose,
        VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush) override
    {
        calls.push_back("SkinOnGPU");
        // Source, destination and bone stream, in that order, as the pointers the device was
        // given. A test compares them with the real buffers, not with the client's records.
        givenBuffers = {source.buffer, destination, boneStream};
        givenPose = pose;
        givenValues = {int(source.stride), vertexCount, bonesPerVertex, int(channelFlags), flush ? 1 : 0};
    }
    void ImmediateBegin(int primitiveType, const VertexChannelBinding* binding) override
    {
        calls.push_back("ImmediateBegin");
        // -1 tells a missing binding apart from one whose mask is 0.
        givenValues = {primitiveType, binding != nullptr ? int(binding->channelMask) : -1};
    }
    void SetActiveContext(void* contextKey) override
    {
        calls.push_back("SetActiveContext");
        givenContext = contextKey;
    }
    GpuProgram* CreateGpuProgram(
        int programType, const char* source, size_t sourceSize, CreateGpuProgramOutput& output) override
    {
        calls.push_back("CreateGpuProgram");
        givenValues = {programType};
        // Taken with its length, so the source needs no terminating zero and any zeros inside it
        // survive.
        givenText.assign(source, sourceSize);
        // Only the address is kept, for comparison; nothing is written to the output here.
        givenOutput = &output;
        // A fixed non-null handle with no object behind it. Tests may compare it or pass it back,
        // but not follow it.
        return reinterpret_cast<GpuProgram*>(uintptr_t(0x40));
    }
    void SetTextures(int stage, int count, const GfxTextureBinding* textures) override
    {
        RecordingGfxDevice::SetTextures(stage, count, textures);
        // Copied, as the array belongs to the caller. A count of 0 leaves the list empty.
        givenTextures.assign(textures, textures + count);
    }
    void RegisterNativeTexture(int32_t textureID, void* nativeTexture) override
    {
        calls.push_back("RegisterNativeTexture");
        givenValues = {textureID};
        givenContext = nativeTexture;
    }
    void UnregisterNativeTexture(int32_t textureID) override
    {
        calls.push_back("UnregisterNativeTexture");
        givenValues = {textureID};
    }
    SparseTextureInfo CreateSparseTexture(int32_t textureID, int width, int height, int format, int mipCount) override
    {
        calls.push_back("CreateSparseTexture");
        givenValues = {textureID, width, height, format, mipCount};
        // A fixed answer, so a test can recognise it where the worker delivers the result.
        return SparseTextureInfo {16, 8};
    }
    void UploadSparseTextureTile(
        int32_t textureID, int tileX, int tileY, int mipLevel, const uint8_t* data, size_t size) override
    {
        calls.push_back("UploadSparseTextureTile");
        // The last byte stands for the whole tile: it is right only if the block arrived complete.
        // Null data gives -1, which no byte can be; with data, the size must be at least 1.
        givenValues = {textureID, tileX, tileY, mipLevel, int(size), data != nullptr ? int(data[size - 1]) : -1};
    }
    void DestroyGpuProgram(GpuProgram* program) override
    {
        calls.push_back("DestroyGpuProgram");
        givenContext = program;
    }
    void MakeContextCurrent() override { calls.push_back("MakeContextCurrent"); }
    void ReleaseContext() override { calls.push_back("ReleaseContext"); }
    void SyncAsyncUpload(
        int32_t textureID, AsyncUploadRequest* request, uint32_t completionCounter, int bufferSizeMB) override
    {
        calls.push_back("SyncAsyncUpload");
        givenContext = request;
        givenValues = {textureID, int(completionCounter), bufferSizeMB};
    }
    ComputeProgram* CreateComputeProgram(const uint8_t* code, size_t size) override
    {
        calls.push_back("CreateComputeProgram");
        // Program code may contain zeros, so the string is filled by length and must be compared
        // by length too.
        givenText.assign(reinterpret_cast<const char*>(code), size);
        return reinterpret_cast<ComputeProgram*>(uintptr_t(0x50));
    }
    void DestroyComputeProgram(ComputeProgram*& program) override
    {
        calls.push_back("DestroyComputeProgram");
        // Kept before the next line clears the caller's pointer through the reference; the other
        // way round, null would be recorded.
        givenContext = program;
        program = nullptr;
    }
    void DispatchComputeProgram(ComputeProgram* program, int x, int y, int z) override
    {
        calls.push_back("DispatchComputeProgram");
        givenContext = program;
        givenValues = {x, y, z};
    }
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outIDs) override
    {
        calls.push_back("CreateComputeConstantBuffers");
        givenValues.assign(sizes, sizes + count);
        // Two buffers get the ids 100 and 101. The numbering starts again at 100 with each call,
        // so ids of separate calls are not distinct.
        for (int index = 0; index < count; ++index)
            outIDs[index].id = 100 + index;
    }
    void UpdateComputeConstantBuffers(int count, const ConstantBufferHandle* buffers, uint32_t dirtyMask,
        const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints) override
    {
        calls.push_back("UpdateComputeConstantBuffers");
        givenValues = {int(dirtyMask)};
        // Five values per buffer follow the mask, so buffer i starts at index 1 + 5 * i and the
        // second one at 6. The last of the five is byte i of the data, not the byte at the
        // buffer's offset; the data must hold at least `count` bytes.
        for (int index = 0; index < count; ++index)
            givenValues.insert(givenValues.end(),
                {buffers[index].id, int(sizes[index]), int(offsets[index]), bindPoints[index],
                    data != nullptr ? int(data[index]) : -1});
    }
    void ResolveComputeProgramResources(ComputeProgram* program, ComputeProgramResources&, bool update) override
    {
        calls.push_back("ResolveComputeProgramResources");
        givenContext = program;
        givenValues = {update ? 1 : 0};
    }
    void PrepareComputeProgram(ComputeProgram* program, const uint8_t*, const uint8_t*) override
    {
        calls.push_back("PrepareComputeProgram");
        givenContext = program;
    }
    void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
        uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int transformFlags) override
    {
        calls.push_back("DynamicBatchMesh");
        // The cast only fits the pointer into the shared void field; nothing writes through it.
        givenContext = const_cast<uint16_t*>(indices);
        // Element 12 alone stands for the matrix and is cut to an int, so tests should put a whole
        // number there.
        givenValues = {int(matrix[12]), int(vertices.strides[0]), int(firstVertex), int(vertexCount), int(indexCount),
            transformFlags};
    }
    void UpdateComputeResources(const ComputeResourceBindings& bindings) override
    {
        calls.push_back("UpdateComputeResources");
        givenBindings = bindings;
    }
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* ids) override
    {
        calls.push_back("DestroyComputeConstantBuffers");
        // Cleared first, so the list holds just the ids of this call.
        givenValues.clear();
        for (int index = 0; index < count; ++index)
            givenValues.push_back(ids[index].id);
    }
    // As Init marks a device that takes prepared shader set-ups.
    void MarkThreadable() { threadable = true; }
    // Sees only the operations that add their name to `calls`. Those forwarded to the base class,
    // such as SetTextures or SetBlendState, are not among them.
    int Called(const std::string& operation) const { return int(std::count(calls.begin(), calls.end(), operation)); }

    int declarationRequests = 0;
    std::vector<std::string> calls;
    VertexDeclaration* givenDeclaration = nullptr;
    std::vector<GfxBuffer*> givenBuffers;
    GPUSkinPoseBuffer* givenPose = nullptr;
    // The meaning of each position depends on the operation that wrote it last.
    std::vector<int> givenValues;
    // Holds more than contexts: native textures, programs, upload requests and index pointers are
    // kept here too, for comparison by address.
    void* givenContext = nullptr;
    std::string givenText;
    CreateGpuProgramOutput* givenOutput = nullptr;
    std::vector<GfxTextureBinding> givenTextures;
    ComputeResourceBindings givenBindings;
    std::vector<uint32_t> createdBlendWriteMasks;
    const DeviceBlendState* lastBlendState = nullptr;
    // Starts at -1 so that a reference of 0 can be seen to have arrived.
    int lastStencilRef = -1;
    int32_t lastSamplerTexture = 0;
    int lastSamplerDimension = 0;
    GfxSamplerSettings lastSampler;
};

// A worker over a live ring of its own that performs on a recording device; the tests write the
// stream by hand and run it on the test's thread (the ring is large enough for what they write).
class WorkerTest : public testing::Test
{
protected:
    // A test that needs another ring size derives its own fixture and passes the size here.
    explicit WorkerTest(uint32_t ringSize = 64 * 1024)
    {
        Thread::InitializeMainThreadID();
        ring.Create(CrossThreadRingBuffer::kModeThreaded, ringSize);
        worker = std::make_unique<GfxDeviceWorker>(kGfxMaxDisplayListDepth, &ring);
        device = NewGfxDevice<CountingGfxDevice>();
        worker->AdoptRealDevice(device);
        // The last command id is static and outlives a worker, so it is reset to keep one test
        // from seeing the id left by another.
        GfxDeviceWorker::SetLastCommandId(0);
    }

    // Publishes what was written and performs `count` commands.
    void Perform(int count)
    {
        // Commands beyond `count` stay in the stream and are the first to run at the next call, so
        // the count should match what was written. A worker that quits ends the loop early without
        // a failure; tests that care check IsQuit themselves.
        writer.Publish();
        for (int index = 0; index < count && !worker->IsQuit(); ++index)
            worker->RunCommand(worker->GetCurrentStream());
    }

    // Mostly used as a marker: the x that reaches the device tells whether the reader got this far
    // and was still in step. Nothing is published until Perform.
    void WriteViewport(int x)
    {
        writer.WriteCommand(kGfxCmd_SetViewport);
        writer.WriteValue(RectInt {x, 0, 1, 1});
    }

    // Only writes the command, so several can be queued before one Perform.
    void WriteClear()
    {
        writer.WriteCommand(kGfxCmd_Clear);
        writer.WriteValue(GfxClearPayload {1, {0, 0, 0, 1}, 1.0f, 0});
    }

    // A buffer the worker has created, of `size` bytes.
    ThreadedBuffer* CreatedVertexBuffer(int64_t size)
    {
        ThreadedBuffer* buffer = NewThreadedRecord<ThreadedBuffer>(kGfxBufferVertex);
        writer.WriteCommand(kGfxCmd_CreateVertexBuffer);
        writer.WriteValue8(buffer);
        // One step has to reach the create command, so nothing may be waiting before it. Otherwise
        // realBuffer would still be null on the next line.
        Perform(1);
        // The create command carries no size, so the test sets it on the real buffer by hand.
        buffer->realBuffer->size = size;
        return buffer;
    }

    // The record goes with the command, so the caller's pointer must not be used afterwards.
    void DeleteBuffer(ThreadedBuffer* buffer)
    {
        writer.WriteCommand(kGfxCmd_DeleteBuffer);
        writer.WriteValue8(buffer);
        Perform(1);
    }

    // The order of these members matters: the writer is bound to the ring as it is constructed,
    // and destruction in reverse order removes the worker before the ring it reads.
    CrossThreadRingBuffer ring;
    GfxCommandWriter writer {ring};
    // A pointer, so a test can destroy the worker early and look at what it released.
    std::unique_ptr<GfxDeviceWorker> worker;
    CountingGfxDevice* device = nullptr; // the worker's
    LogMessageCapture log;
};

// Records commands into a growable ring and turns them into a display list (one reference).
class DisplayListRecorder
{
public:
    DisplayListRecorder()
    {
        // Nothing reads this ring while a list is being recorded, so no space is ever freed and it
        // has to grow instead.
        ring.Create(CrossThreadRingBuffer::kModeGrowable, 0);
        // Set before the first command, so the whole list is written in this mode.
        writer.SetRecordingDisplayList(true);
    }
    // The list gets its own copy of the bytes, so the recorder may go out of scope first. Without
    // the end command the result is a list that is cut off. Meant to be called once, as a second
    // call would append another end command.
    ThreadedDisplayList* Finish(bool withEnd = true)
    {
        if (withEnd)
            writer.WriteCommand(kGfxCmd_DisplayListEnd);
        return NewThreadedDisplayList(ring.GetBuffer(), ring.GetUsedSize());
    }

    CrossThreadRingBuffer ring;
    GfxCommandWriter writer {ring};
};
