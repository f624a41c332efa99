// Render-state objects, sampler settings, batching, skinning, immediate geometry and per-draw
// properties. The client
// keeps one state entry per distinct descriptor; the worker gives each new entry its real state,
// and the setters pass that on.
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/Threaded/ClientStateEntry.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"
#include "Runtime/Device/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>

namespace
{
// Runs the commands for render states, sampler settings, batching, skinning and shader properties
// on the real device. RunRenderStateCommand, RunGeometryCommand and RunPropertiesCommand form a
// chain: each takes the ids it knows and passes the others on, the last one to RunProgramCommand.
// Client objects arrive as pointers, and the real object is looked up inside them just before the
// device call, so the command that creates an object must run before those that use it. Null
// client pointers mostly become null real ones.
template<class Entry> const auto* RealState(const Entry* entry)
{
    return entry != nullptr ? entry->realState : nullptr;
}

// Null stays null. The cast from the stored real buffer is unchecked, so this may be called only
// for buffers that were created as vertex buffers.
VertexBuffer* RealVertexBuffer(const ThreadedBuffer* buffer)
{
    return buffer != nullptr ? static_cast<VertexBuffer*>(buffer->realBuffer) : nullptr;
}
} // namespace

// Create commands fill an entry's realState from its descriptor, and set commands read it back.
// True means the id was taken, even if its payload was unusable.
bool GfxDeviceWorker::RunRenderStateCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_CreateBlendState:
    case kGfxCmd_CreateDepthState:
    case kGfxCmd_CreateStencilState:
    case kGfxCmd_CreateRasterState:
    {
        void* entry = nullptr;
        if (!ReadValue(stream, entry, 8))
            return true;
        // The entry supplies the descriptor and receives the result, so creation cannot go on
        // without one. The setters below do accept null.
        if (entry == nullptr)
        {
            Stop("Gfx command stream creates a render state without an entry");
            return true;
        }
        // The stream carries an untyped pointer, and the command id alone tells which entry type
        // it points to. Each id must be paired with its own cast.
        if (id == kGfxCmd_CreateBlendState)
        {
            auto* blend = static_cast<ClientBlendStateEntry*>(entry);
            blend->realState = device.CreateBlendState(blend->desc);
        }
        else if (id == kGfxCmd_CreateDepthState)
        {
            auto* depthState = static_cast<ClientDepthStateEntry*>(entry);
            depthState->realState = device.CreateDepthState(depthState->desc);
        }
        else if (id == kGfxCmd_CreateStencilState)
        {
            auto* stencil = static_cast<ClientStencilStateEntry*>(entry);
            stencil->realState = device.CreateStencilState(stencil->desc);
        }
        else
        {
            auto* raster = static_cast<ClientRasterStateEntry*>(entry);
            raster->realState = device.CreateRasterState(raster->desc);
        }
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetBlendState:
    case kGfxCmd_SetDepthState:
    case kGfxCmd_SetRasterState:
    {
        const void* entry = nullptr;
        if (!ReadValue(stream, entry, 8))
            return true;
        // A null entry reaches the device as a null state instead of being skipped.
        if (id == kGfxCmd_SetBlendState)
            device.SetBlendState(RealState(static_cast<const ClientBlendStateEntry*>(entry)));
        else if (id == kGfxCmd_SetDepthState)
            device.SetDepthState(RealState(static_cast<const ClientDepthStateEntry*>(entry)));
        else
            device.SetRasterState(RealState(static_cast<const ClientRasterStateEntry*>(entry)));
        return true;
    }
    case kGfxCmd_SetStencilState:
    {
        const ClientStencilStateEntry* entry = nullptr;
        int32_t stencilRef = 0;
        // The order of the two reads is the stream's order. If either fails, the state is left as
        // it was, so a state is not set with a wrong reference value.
        if (ReadValue(stream, entry, 8) && ReadValue(stream, stencilRef))
            device.SetStencilState(RealState(entry), stencilRef);
        return true;
    }
    case kGfxCmd_SetTextureParams:
    {
        GfxTextureParamsPayload params;
        if (!ReadValue(stream, params))
            return true;
        GfxSamplerSettings settings;
        settings.filterMode = params.filterMode;
        settings.wrapMode = params.wrapMode;
        settings.anisoLevel = params.anisoLevel;
        settings.mipBias = params.mipBias;
        settings.hasMipMap = params.hasMipMap != 0;
        settings.colorSpace = params.colorSpace;
        settings.compareMode = params.compareMode;
        device.SetTextureParams(params.textureID, params.dimension, settings);
        stream->PublishReadPosition();
        return true;
    }
    default:
        return RunGeometryCommand(stream, id);
    }
}

bool GfxDeviceWorker::RunGeometryCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_BeginDynamicBatching:
    {
        GfxBeginDynamicBatchingPayload begin;
        if (!ReadValue(stream, begin, 8))
            return true;
        // The payload names the client's declaration, while the device needs the real one stored
        // inside it. Null is passed on as null.
        VertexDeclaration* declaration = begin.declaration != nullptr ? begin.declaration->realDeclaration : nullptr;
        device.BeginDynamicBatching(begin.channels, begin.channelMask, begin.stride, declaration,
            static_cast<int>(begin.vertexCount), static_cast<int>(begin.indexCount), begin.topology);
        return true;
    }
    case kGfxCmd_DynamicBatchMesh:
    {
        GfxDynamicBatchMeshPayload mesh;
        if (!ReadValue(stream, mesh, 8))
            return true;
        device.DynamicBatchMesh(mesh.matrix, mesh.vertices, mesh.firstVertex, mesh.vertexCount, mesh.indices,
            mesh.indexCount, mesh.transformFlags);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_ScheduleGeometryJobs:
    case kGfxCmd_ScheduleDynamicVBOGeometryJobs:
        ScheduleGeometryJobs(stream, id == kGfxCmd_ScheduleDynamicVBOGeometryJobs);
        return true;
    case kGfxCmd_WaitGeometryJob:
    {
        uint32_t index = 0;
        if (!ReadValue(stream, index))
            return true;
        // Only the index bits of the handle select the job; its other bits are masked off and not
        // compared here.
        device.GetGeometryJobs().FinishJob(device, index & HandleAllocator::kIndexMask);
        JobsFinished(stream);
        return true;
    }
    case kGfxCmd_WaitAllGeometryJobs:
        // The client keeps the outstanding handles; the real device's own set stays empty.
        device.GetGeometryJobs().FinishAll(device);
        JobsFinished(stream);
        return true;
    case kGfxCmd_SkinOnGPU:
    {
        GfxSkinOnGPUPayload skin;
        if (!ReadValue(stream, skin, 8))
            return true;
        // The source is a buffer with its stride, while the destination and bone stream are plain
        // buffers. All three, like the pose, may be null and are then handed over as null.
        VertexStreamSource source;
        source.buffer = RealVertexBuffer(skin.sourceBuffer);
        source.stride = skin.sourceStride;
        GPUSkinPoseBuffer* pose = skin.pose != nullptr ? skin.pose->realPoseBuffer : nullptr;
        device.SkinOnGPU(source, RealVertexBuffer(skin.destination), pose, RealVertexBuffer(skin.boneStream),
            static_cast<int>(skin.vertexCount), static_cast<int>(skin.bonesPerVertex), skin.channelFlags,
            skin.flush != 0);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_ImmediateBegin:
    {
        GfxImmediateBeginPayload begin;
        if (!ReadValue(stream, begin))
            return true;
        VertexChannelBinding binding;
        // The binding is in the stream only when hasBinding is set. Reading it without the flag
        // would eat the start of the next command, and leaving it unread would make its bytes look
        // like one.
        if (begin.hasBinding != 0 && !ReadValue(stream, binding))
            return true;
        device.ImmediateBegin(begin.primitiveType, begin.hasBinding != 0 ? &binding : nullptr);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetActiveContext:
    {
        void* contextKey = nullptr;
        if (!ReadValue(stream, contextKey, 8))
            return true;
        // The key is passed through unchanged, null included. The signal comes after the switch,
        // so a sender that waits for it goes on with the new context already active.
        device.SetActiveContext(contextKey);
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    default:
        return RunPropertiesCommand(stream, id);
    }
}

bool GfxDeviceWorker::RunPropertiesCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_SetShaderPropertiesCopied:
    {
        uint64_t size = 0;
        if (!ReadValue(stream, size, 8))
            return true;
        // The size is 64 bits wide but Read takes 32. Without this test 0x100000005 would be cut
        // to 5, and values just below the 32-bit limit would wrap to 0 when rounded up.
        if (size > UINT32_MAX - 3)
        {
            Stop("Gfx command stream carries a property sheet larger than a stream can hold");
            return true;
        }
        // Reads the padded size, while only the real size is copied and parsed: for a size of 6, 8
        // bytes are consumed and 6 are copied.
        const void* block = Read(stream, (static_cast<uint32_t>(size) + 3u) & ~3u, 4);
        if (block == nullptr)
            return true;
        // The sheet may keep pointers into what it reads, and a display list is read again:
        // it reads a copy.
        scratch.resize_uninitialized(static_cast<size_t>(size));
        if (size != 0) // an empty scratch has no memory to copy into
            memcpy(scratch.data(), block, static_cast<size_t>(size));
        ShaderPropertySheet sheet(kMemTempAlloc);
        // A sheet that does not parse is logged and dropped without stopping the worker. Its bytes
        // have already been consumed, so the next command is still found.
        if (sheet.ReadFlat(scratch.data(), static_cast<size_t>(size)))
            device.SetShaderPropertiesCopied(sheet);
        else
            RADIR_LOG_ERROR("Gfx command stream carries a malformed property sheet");
        scratch.clear_dealloc();
        return true;
    }
    case kGfxCmd_SetShaderPropertiesShared:
    {
        ShaderPropertySheet* sheet = nullptr;
        if (!ReadValue(stream, sheet, 8))
            return true;
        // Without a sheet there is neither anything to set nor a reference to give back.
        if (sheet == nullptr)
            return true;
        // The device uses the sheet before the release, which may drop the last reference.
        device.SetShaderPropertiesShared(*sheet);
        // The sender added the reference that ends here.
        sheet->Release(kMemShader);
        return true;
    }
    default:
        return RunProgramCommand(stream, id);
    }
}

// Reads the job function, the count and the array of descriptors; the dynamic variant adds a
// topology and a chunk handle after the array. They can only be read once the array has been
// consumed.
void GfxDeviceWorker::ScheduleGeometryJobs(CrossThreadRingBuffer* stream, bool dynamicVBO)
{
    GeometryJobFunc* function = nullptr;
    uint32_t count = 0;
    if (!ReadValue(stream, function, 8) || !ReadValue(stream, count))
        return;
    // Keeps the byte count below within 32 bits. With 64-byte descriptors, for example, 0x04000000
    // jobs would come to exactly 2^32 and wrap to 0; the highest count let through would be
    // 0x03FFFFFF.
    if (count > UINT32_MAX / sizeof(GeometryJobDesc))
    {
        Stop("Gfx command stream holds more geometry jobs than it can");
        return;
    }
    const GeometryJobDesc* jobs = nullptr;
    // With no jobs nothing is read for the array, and the table is called with a null pointer and
    // a count of 0.
    if (count != 0)
    {
        jobs = static_cast<const GeometryJobDesc*>(Read(stream, count * uint32_t(sizeof(GeometryJobDesc)), 8));
        if (jobs == nullptr)
            return;
    }
    GfxDevice& device = *realDevice;
    GeometryJobTable& table = device.GetGeometryJobs();
    if (!dynamicVBO)
        table.ScheduleBufferJobs(device, function, jobs, int(count), true);
    else
    {
        int32_t topology = 0;
        DynamicVBOChunkHandle chunk;
        if (!ReadValue(stream, topology) || !ReadValue(stream, chunk, 8))
            return;
        table.ScheduleDynamicVBOJobs(device, function, jobs, int(count), topology, chunk);
    }
    // Published only after the table has been given the jobs, because the descriptors are read
    // from the stream's own block.
    stream->PublishReadPosition();
}

// Common end of both wait commands, to be called only after the jobs are finished. The position is
// published before the signal, so a client that wakes finds it already moved on.
void GfxDeviceWorker::JobsFinished(CrossThreadRingBuffer* stream)
{
    stream->PublishReadPosition();
    // The client waits after a geometry-job wait on the live stream, so that it may free the
    // jobs' outputs when the wait returns; a list's waits have no one waiting.
    if (depth == 0)
        doneSemaphore.Signal();
}
