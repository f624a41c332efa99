// The worker's command handlers, grouped as the dispatcher tries them: plain pass-through
// commands, render state, resources and stream flow. Each answers false for an id it does not
// perform. A handler reads its payload exactly as the writer laid it out; items used in place
// stay valid until the handler publishes the read position.
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"
#include "Runtime/Device/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <cstring>

namespace
{
// Turns a client record into the device's own object. A null record gives null, so an optional
// buffer, such as the index buffer of a draw, needs no test at the call.
GfxBuffer* RealBuffer(const ThreadedBuffer* buffer)
{
    return buffer != nullptr ? buffer->realBuffer : nullptr;
}
} // namespace

// Commands without arguments that go to the device unchanged.
bool GfxDeviceWorker::RunPlainCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    // The answer tells whether the id was recognised, not whether the command succeeded. An id not
    // listed falls through to RunValueCommand, so one call from the dispatcher covers both groups,
    // and nothing has been read from the stream by then.
    switch (id)
    {
    case kGfxCmd_InvalidateState:
        device.InvalidateState();
        return true;
    case kGfxCmd_BlendBarrier:
        device.BlendBarrier();
        return true;
    case kGfxCmd_DisableScissor:
        device.DisableScissor();
        return true;
    case kGfxCmd_AddSetPassCall:
        device.AddSetPassCall();
        return true;
    case kGfxCmd_BeginFrame:
        device.BeginFrame();
        return true;
    case kGfxCmd_EndFrame:
        device.EndFrame();
        return true;
    case kGfxCmd_ResetFrameStats:
        device.ResetFrameStats();
        return true;
    case kGfxCmd_SaveStats:
        device.SaveStats();
        return true;
    case kGfxCmd_RestoreStats:
        device.RestoreStats();
        return true;
    case kGfxCmd_BeginFrameStats:
        device.BeginFrameStats();
        return true;
    case kGfxCmd_EndFrameStats:
        device.EndFrameStats();
        return true;
    case kGfxCmd_ClearRandomWriteTargets:
        device.ClearRandomWriteTargets();
        return true;
    case kGfxCmd_CollectRenderThreadStats:
    {
        // The snapshot is shared with the main thread, which asks for it through
        // CopyStatsSnapshot, so it is filled under the mutex. The device's own counters are read
        // here, on the thread that performs the commands, and the braces of the case release the
        // lock on return.
        Mutex::ScopedLock lock(statsMutex);
        statsSnapshot.CopyFrom(device.GetFrameStats());
        return true;
    }
    default:
        return RunValueCommand(stream, id);
    }
}

// Commands with one 32-bit argument that go to the device unchanged.
bool GfxDeviceWorker::RunValueCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    uint32_t value = 0;
    // The id is checked before anything is read: taking four bytes for a foreign id would leave
    // the next handler reading its payload from the wrong place. A new command therefore goes into
    // both switches. Listed only in the second it is answered with false, and listed only in the
    // first its value is consumed and nothing is performed.
    switch (id)
    {
    case kGfxCmd_SetAuxiliaryValue:
    case kGfxCmd_SetInvertCulling:
    case kGfxCmd_SetForceCullMode:
    case kGfxCmd_SetInvertProjectionMatrix:
    case kGfxCmd_SetSRGBWrite:
    case kGfxCmd_SetLODFadeParameter:
    case kGfxCmd_SetNegativeScaleFrontFace:
    case kGfxCmd_SetWireframe:
    case kGfxCmd_UnregisterNativeTexture:
    case kGfxCmd_DeleteTexture:
    case kGfxCmd_EndDynamicVBOFrame:
    case kGfxCmd_IssuePluginEvent:
    case kGfxCmd_DestroyComputeBuffer:
    case kGfxCmd_SetStereoTarget:
    case kGfxCmd_VRDeviceHookA:
    case kGfxCmd_VRDeviceHookB:
    case kGfxCmd_VRDeviceHookC:
    case kGfxCmd_SetActiveDisplay:
    case kGfxCmd_EndDynamicBatching:
        break;
    default:
        return false;
    }
    // A failed read still answers true, because the id was known. False would make the dispatcher
    // treat it as a command that nobody in this group performs.
    if (!ReadValue(stream, value))
        return true;
    // One 32-bit item serves three readings of the same bits. For example, 0xFFFFFFFF is -1 as
    // signedValue, and 0x3F800000 is 1.0 as floatValue. The memcpy keeps the bits, where a cast to
    // float would convert the number instead.
    const int32_t signedValue = static_cast<int32_t>(value);
    float floatValue;
    memcpy(&floatValue, &value, sizeof(floatValue));
    switch (id)
    {
    case kGfxCmd_SetAuxiliaryValue:
        device.SetAuxiliaryValue(signedValue);
        break;
    case kGfxCmd_SetInvertCulling:
        device.SetInvertCulling(value != 0);
        break;
    case kGfxCmd_SetForceCullMode:
        device.SetForceCullMode(signedValue);
        break;
    case kGfxCmd_SetInvertProjectionMatrix:
        device.SetInvertProjectionMatrix(value != 0);
        break;
    case kGfxCmd_SetSRGBWrite:
        device.SetSRGBWrite(value != 0);
        break;
    case kGfxCmd_SetLODFadeParameter:
        device.SetLODFadeParameter(floatValue);
        break;
    // A byte in a 4-byte item: the other three bytes mean nothing.
    case kGfxCmd_SetNegativeScaleFrontFace:
        // With the mask, 0xABCDEF00 counts as false and 0xABCDEF01 as true. The other flags in
        // this switch are full 32-bit values and are compared whole, so the two forms can't be
        // swapped.
        device.SetNegativeScaleFrontFace((value & 0xFFu) != 0);
        break;
    case kGfxCmd_SetWireframe:
        device.SetWireframe(value != 0);
        break;
    case kGfxCmd_UnregisterNativeTexture:
        device.UnregisterNativeTexture(signedValue);
        break;
    case kGfxCmd_DeleteTexture:
        device.DeleteTexture(signedValue);
        break;
    case kGfxCmd_EndDynamicVBOFrame:
        device.EndDynamicVBOFrame(value);
        break;
    case kGfxCmd_IssuePluginEvent:
        device.IssuePluginEvent(signedValue);
        break;
    case kGfxCmd_DestroyComputeBuffer:
        device.DestroyComputeBuffer(signedValue);
        break;
    case kGfxCmd_SetStereoTarget:
        device.SetStereoTarget(value != 0);
        break;
    case kGfxCmd_VRDeviceHookA:
        device.VRDeviceHookA(signedValue);
        break;
    case kGfxCmd_VRDeviceHookB:
        device.VRDeviceHookB(signedValue);
        break;
    case kGfxCmd_VRDeviceHookC:
        device.VRDeviceHookC(signedValue);
        break;
    case kGfxCmd_SetActiveDisplay:
        device.SetActiveDisplay(signedValue);
        break;
    case kGfxCmd_EndDynamicBatching:
        device.EndDynamicBatching(signedValue);
        break;
    default:
        break;
    }
    // Publishing comes after the device call and only for these ids. The other commands of this
    // group return with their four bytes read but not yet published by this handler.
    if (id == kGfxCmd_DeleteTexture || id == kGfxCmd_EndDynamicVBOFrame || id == kGfxCmd_EndDynamicBatching
        || id == kGfxCmd_UnregisterNativeTexture || id == kGfxCmd_SetActiveDisplay)
        stream->PublishReadPosition();
    return true;
}

// Render state: clears, matrices, rectangles, textures, immediate values, several arguments.
bool GfxDeviceWorker::RunStateCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_Clear:
    {
        // The payload is used in place, not copied, so the read position may be published only
        // after Clear has returned. Publishing earlier would let the writer overwrite the depth
        // and stencil values while they are still being read.
        const auto* clear = static_cast<const GfxClearPayload*>(Read(stream, sizeof(GfxClearPayload), 4));
        if (clear == nullptr)
            return true;
        const ColorRGBAf color(clear->color[0], clear->color[1], clear->color[2], clear->color[3]);
        device.Clear(clear->clearFlags, color, clear->depth, clear->stencil, GetDefaultPassContext());
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetWorldMatrix:
    case kGfxCmd_SetViewMatrix:
    case kGfxCmd_SetProjectionMatrix:
    {
        // The three matrix commands share one payload, a bare Matrix4x4f. It is copied into a
        // local because the stream is asked for an alignment of only 4, and the id then picks the
        // setter.
        Matrix4x4f matrix;
        const void* at = Read(stream, sizeof(Matrix4x4f), 4);
        if (at == nullptr)
            return true;
        memcpy(&matrix, at, sizeof(matrix));
        if (id == kGfxCmd_SetWorldMatrix)
            device.SetWorldMatrix(matrix);
        else if (id == kGfxCmd_SetViewMatrix)
            device.SetViewMatrix(matrix);
        else
            device.SetProjectionMatrix(matrix);
        return true;
    }
    case kGfxCmd_SetViewport:
    case kGfxCmd_SetScissorRect:
    {
        RectInt rect;
        if (!ReadValue(stream, rect))
            return true;
        if (id == kGfxCmd_SetViewport)
            device.SetViewport(rect);
        else
            device.SetScissorRect(rect);
        return true;
    }
    case kGfxCmd_SetTextures:
    {
        // The payload is the first stage and the number of textures, followed directly by that
        // many bindings. Both numbers are taken in one read, as T is deduced as an array of two
        // and sizeof(T) is 8.
        uint32_t stageAndCount[2];
        if (!ReadValue(stream, stageAndCount))
            return true;
        // The product is formed in 64 bits because the count comes from the stream. If a binding
        // took 16 bytes, a count of 0x10000000 would give 2^32, which wraps to 0 in 32 bits: the
        // read would then succeed with no bytes while the device was told to bind 268 million
        // textures.
        const uint64_t bytes = uint64_t(stageAndCount[1]) * sizeof(GfxTextureBinding);
        if (bytes > UINT32_MAX)
        {
            Stop("Gfx command stream binds more textures than a stream can hold");
            return true;
        }
        const void* bindings = Read(stream, static_cast<uint32_t>(bytes), 4);
        if (bindings != nullptr)
            device.SetTextures(static_cast<int>(stageAndCount[0]), static_cast<int>(stageAndCount[1]),
                static_cast<const GfxTextureBinding*>(bindings));
        return true;
    }
    case kGfxCmd_AddStaticBatchStats:
    case kGfxCmd_AddDynamicBatchStats:
    {
        GfxStatsPayload stats;
        if (!ReadValue(stream, stats))
            return true;
        if (id == kGfxCmd_AddStaticBatchStats)
            device.AddStaticBatchStats(int(stats.primitives), int(stats.vertices), int(stats.objects));
        else
            device.AddDynamicBatchStats(int(stats.primitives), int(stats.vertices), int(stats.objects));
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_ImmediateVertex:
    case kGfxCmd_ImmediateNormal:
    case kGfxCmd_ImmediateTexCoordAll:
    {
        // All three floats come from a single 12-byte read, so the device never gets a vertex with
        // only some of its coordinates.
        float xyz[3];
        if (!ReadValue(stream, xyz))
            return true;
        if (id == kGfxCmd_ImmediateVertex)
            device.ImmediateVertex(xyz[0], xyz[1], xyz[2]);
        else if (id == kGfxCmd_ImmediateNormal)
            device.ImmediateNormal(xyz[0], xyz[1], xyz[2]);
        else
            device.ImmediateTexCoordAll(xyz[0], xyz[1], xyz[2]);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_ImmediateColor:
    {
        float rgba[4];
        if (ReadValue(stream, rgba))
            device.ImmediateColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_ImmediateTexCoord:
    {
        uint32_t unit = 0;
        float xyz[3];
        // The && fixes the order of the reads, unit first and coordinates second, as they lie in
        // the stream. It also skips the second read and the device call once the first has failed.
        if (ReadValue(stream, unit) && ReadValue(stream, xyz))
            device.ImmediateTexCoord(static_cast<int>(unit), xyz[0], xyz[1], xyz[2]);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_ImmediateEnd:
        device.ImmediateEnd();
        stream->PublishReadPosition();
        return true;
    default:
        return RunArgumentsCommand(stream, id);
    }
}

// Commands with two or three scalar arguments.
bool GfxDeviceWorker::RunArgumentsCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_SetGlobalDepthBias:
    {
        float bias = 0, slopeBias = 0;
        if (ReadValue(stream, bias) && ReadValue(stream, slopeBias))
            device.SetGlobalDepthBias(bias, slopeBias);
        return true;
    }
    case kGfxCmd_CreateConstantBuffer:
    case kGfxCmd_SetRandomWriteTargetTexture:
    case kGfxCmd_SetRandomWriteTargetBuffer:
    case kGfxCmd_ProcessAsyncUploads:
    {
        // These four commands have the same payload, two 32-bit integers, so they are read once
        // here and told apart afterwards. Only ProcessAsyncUploads publishes the read position in
        // this case.
        int32_t first = 0, second = 0;
        if (!ReadValue(stream, first) || !ReadValue(stream, second))
            return true;
        if (id == kGfxCmd_CreateConstantBuffer)
            device.CreateConstantBuffer(first, second);
        else if (id == kGfxCmd_SetRandomWriteTargetTexture)
            device.SetRandomWriteTargetTexture(first, second);
        else if (id == kGfxCmd_SetRandomWriteTargetBuffer)
            device.SetRandomWriteTargetBuffer(first, second);
        else
        {
            device.ProcessAsyncUploads(first, second);
            stream->PublishReadPosition();
        }
        return true;
    }
    case kGfxCmd_CopyComputeBufferCount:
    case kGfxCmd_DrawNullGeometry:
    case kGfxCmd_DrawNullGeometryIndirect:
    {
        // The values are read one by one in stream order, and a failure at any of them leaves the
        // function before the device is called. The third is stored signed but cast back to
        // unsigned for two of the commands, which restores the same bits: 0xFFFFFFF0 goes in as
        // -16 and comes out unchanged.
        int32_t values[3] = {};
        for (int32_t& value : values)
            if (!ReadValue(stream, value))
                return true;
        if (id == kGfxCmd_CopyComputeBufferCount)
            device.CopyComputeBufferCount(values[0], values[1], static_cast<uint32_t>(values[2]));
        else if (id == kGfxCmd_DrawNullGeometry)
            device.DrawNullGeometry(values[0], values[1], values[2]);
        else
            device.DrawNullGeometryIndirect(values[0], values[1], static_cast<uint32_t>(values[2]));
        return true;
    }
    default:
        return false;
    }
}

// Buffers, pose buffers, declarations, textures and names: client records become real objects.
bool GfxDeviceWorker::RunResourceCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_CreateIndexBuffer:
    case kGfxCmd_CreateVertexBuffer:
    {
        // The stream carries the address of the client's record, hence the alignment of 8. The new
        // object is stored in that record, so the record must stay alive until this command has
        // run, and later commands that name it find the real buffer through RealBuffer.
        ThreadedBuffer* buffer = nullptr;
        if (!ReadValue(stream, buffer, 8))
            return true;
        if (id == kGfxCmd_CreateIndexBuffer)
            buffer->realBuffer = device.CreateIndexBuffer();
        else
            buffer->realBuffer = device.CreateVertexBuffer();
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_DeleteBuffer:
    {
        ThreadedBuffer* buffer = nullptr;
        if (!ReadValue(stream, buffer, 8))
            return true;
        // The real buffer goes first, since its only address here is in the record freed next.
        // Deleting the record on this side of the stream lets commands written before the delete
        // still use it. A record without a real buffer skips the device call but is freed all the
        // same.
        if (buffer->realBuffer != nullptr)
            device.DeleteBuffer(buffer->realBuffer);
        DeleteThreadedRecord(buffer);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_UpdateBuffer:
    {
        GfxUpdateBufferPayload update;
        if (!ReadValue(stream, update, 8))
            return true;
        // Without hasData no block follows the payload, so ReadData must not be called or it would
        // consume the start of the next command. Bit 0 of the flags says whether the bytes are
        // passed by reference or follow in the stream.
        const void* data = update.hasData != 0 ? ReadData(stream, update.size, (update.flags & 1u) != 0) : nullptr;
        // Null data is legitimate here, namely an update without contents, so it can't serve as
        // the sign of failure. The quit flag tells a stopped stream apart from that case.
        if (quit)
            return true;
        device.UpdateBuffer(RealBuffer(update.buffer), static_cast<int>(update.usage), static_cast<int>(update.mode),
            static_cast<size_t>(update.size), data, update.flags);
        return true;
    }
    case kGfxCmd_EndBufferWrite:
        EndBufferWrite(stream);
        return true;
    case kGfxCmd_GetVertexDeclaration:
    {
        ThreadedVertexDeclaration* declaration = nullptr;
        VertexChannelsLayout layout;
        if (!ReadValue(stream, declaration, 8) || !ReadValue(stream, layout))
            return true;
        // The result is kept in the client's record, where DrawBuffers looks it up. The stream
        // must therefore carry this command ahead of the first draw that relies on the
        // declaration.
        declaration->realDeclaration = device.GetVertexDeclaration(layout);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_DrawBuffers:
        DrawBuffers(stream);
        return true;
    default:
        return RunPoseAndNameCommand(stream, id);
    }
}

// Skin pose buffers, 2D texture uploads and names.
bool GfxDeviceWorker::RunPoseAndNameCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_CreateGPUSkinPoseBuffer:
    {
        // Pose buffers follow the same scheme as index and vertex buffers: the client's record
        // travels by address and receives the real object.
        ThreadedGPUSkinPoseBuffer* pose = nullptr;
        if (!ReadValue(stream, pose, 8))
            return true;
        pose->realPoseBuffer = device.CreateGPUSkinPoseBuffer();
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_DeleteGPUSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* pose = nullptr;
        if (!ReadValue(stream, pose, 8))
            return true;
        // Same order as for DeleteBuffer: first the real object, then the record that holds its
        // address.
        if (pose->realPoseBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(pose->realPoseBuffer);
        DeleteThreadedRecord(pose);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_UpdateSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* pose = nullptr;
        uint32_t boneCount = 0;
        if (!ReadValue(stream, pose, 8) || !ReadValue(stream, boneCount))
            return true;
        // The size is computed in 64 bits so that a large bone count can't wrap to a small block.
        // The matrices are never passed by reference. Unlike in UpdateBuffer, the block is
        // mandatory, so null simply means it could not be read.
        const void* bones = ReadData(stream, uint64_t(boneCount) * sizeof(Matrix4x4f), false);
        if (bones == nullptr)
            return true;
        device.UpdateSkinPoseBuffer(
            pose->realPoseBuffer, static_cast<const Matrix4x4f*>(bones), static_cast<int>(boneCount));
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_UploadTexture2D:
        UploadTexture2D(stream);
        return true;
    case kGfxCmd_SetTextureName:
    {
        GfxTextureNamePayload head;
        if (!ReadValue(stream, head))
            return true;
        // The text size counts the closing zero, so a name of 4 letters is sent with 5. ReadText
        // gives null for a text without that zero, and the device is then not called.
        if (const char* name = ReadText(stream, head.textSize))
            device.SetTextureName(head.textureID, name);
        return true;
    }
    case kGfxCmd_SetBufferName:
    {
        GfxRecordNamePayload head;
        if (!ReadValue(stream, head, 8))
            return true;
        if (const char* name = ReadText(stream, head.textSize))
            device.SetBufferName(RealBuffer(static_cast<const ThreadedBuffer*>(head.record)), name);
        return true;
    }
    default:
        return false;
    }
}

// Presents, fences, waits, display lists and stream switches.
bool GfxDeviceWorker::RunFlowCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_PresentFrameForDisplay:
    {
        GfxPresentPayload present;
        if (!ReadValue(stream, present))
            return true;
        // The argument block is present only when hasArgument is set. It is consumed at its full
        // size, although only the leading 32-bit display index is used, so that the next command
        // is found where it starts.
        if (present.hasArgument != 0)
        {
            const void* argument = Read(stream, kGfxPresentArgumentSize, 4);
            if (argument == nullptr)
                return true;
            int32_t display = 0;
            memcpy(&display, argument, sizeof(display));
            device.PresentFrameForDisplay(display);
        }
        else
            device.PresentFrame();
        // The position is published before the signal, so a client woken from WaitForPresent
        // already finds the space released. The semaphore is signalled only when bit 0 asks for
        // it: a signal that no one waits for would stay counted and let a later WaitForPresent
        // return too early.
        stream->PublishReadPosition();
        if ((present.signal & 1u) != 0)
            presentSemaphore.Signal();
        return true;
    }
    case kGfxCmd_HandleInvalidState:
    {
        // The address of a byte supplied by the client, which receives the answer as 0 or 1. It is
        // written before doneSemaphore is signalled, so the client must keep the byte alive until
        // WaitForDone returns and may read it only then.
        uint8_t* result = nullptr;
        if (!ReadValue(stream, result, 8))
            return true;
        *result = device.HandleInvalidState() ? 1 : 0;
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    case kGfxCmd_FinishRendering:
        // The signal follows the device call, so WaitForDone returns only once FinishRendering
        // has. The semaphore is shared with HandleInvalidState and Quit, so each of these commands
        // needs exactly one matching wait.
        device.FinishRendering();
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    case kGfxCmd_InsertCPUFence:
        // The order matters. The count rises with release ordering before the semaphore is
        // signalled, so a woken waiter finds the new count, and a thread that reads it through
        // GetPassedFenceCount also sees the work done before the fence, including the published
        // position.
        stream->PublishReadPosition();
        passedFenceCount.fetch_add(1, std::memory_order_release);
        fenceSemaphore.Signal();
        return true;
    case kGfxCmd_Quit:
        // The flag is set before the signal, so a client returning from WaitForDone already sees
        // IsQuit as true.
        quit = true;
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    case kGfxCmd_CallDisplayList:
        CallDisplayList(stream);
        return true;
    case kGfxCmd_DisplayListEnd:
        EndDisplayList();
        return true;
    case kGfxCmd_SwitchStream:
    {
        // Changes which stream is current for the commands that follow. A null address is ignored
        // and reading goes on in the present stream.
        CrossThreadRingBuffer* next = nullptr;
        if (ReadValue(stream, next, 8) && next != nullptr)
            currentStream = next;
        return true;
    }
    case kGfxCmd_ReturnStream:
        ReturnStream(stream);
        return true;
    default:
        return false;
    }
}

// The client's bytes were collected in the stream, and the real buffer is opened only here, for as
// long as the copy takes. Opening, copying and closing thus happen together on the thread that
// performs the commands.
void GfxDeviceWorker::EndBufferWrite(CrossThreadRingBuffer* stream)
{
    GfxEndBufferWritePayload write;
    if (!ReadValue(stream, write, 8))
        return;
    // Consumed whatever happens below, so the next command is read where it lies.
    const void* data = ReadData(stream, write.bytesWritten, false);
    if (data == nullptr)
        return;
    GfxBuffer* real = RealBuffer(write.buffer);
    const uint64_t offset = write.offset;
    const uint64_t size = write.bytesWritten;
    // A missing real buffer counts as size 0. With a size of 256, offset 192 and 64 bytes end
    // exactly at 256 and are accepted, while 65 bytes are refused. An offset of 2^64 - 16 with 32
    // bytes adds up to 16, which passes the first test, but the offset alone is beyond 256.
    const uint64_t bufferSize = real != nullptr ? static_cast<uint64_t>(real->size) : 0;
    // The three tests together also refuse an offset + size that wraps past 2^64.
    if (real == nullptr || bufferSize < offset + size || bufferSize < offset || bufferSize < size)
    {
        RADIR_LOG_ERROR("Illegal offset/size in BeginBufferWrite()");
        // A bad range costs only this one write. The payload and its data have been consumed, so
        // the stream can still be read on and the worker isn't stopped.
        stream->PublishReadPosition();
        return;
    }
    // The device may answer null; then nothing is copied and EndBufferWrite is not called, as no
    // write was opened.
    if (void* target = realDevice->BeginBufferWrite(real, static_cast<size_t>(offset), static_cast<size_t>(size)))
    {
        memcpy(target, data, static_cast<size_t>(size));
        realDevice->EndBufferWrite(real, static_cast<size_t>(size));
    }
    stream->PublishReadPosition();
}

void GfxDeviceWorker::DrawBuffers(CrossThreadRingBuffer* stream)
{
    GfxDrawBuffersPayload draw;
    if (!ReadValue(stream, draw, 8))
        return;
    // The count is checked before the loop, as it comes from the stream and the array below has a
    // fixed length. The limit itself is still allowed.
    if (draw.streamCount > static_cast<uint32_t>(kGfxMaxDrawStreams))
    {
        Stop("Gfx command stream draws from more vertex streams than the worker allows");
        return;
    }
    // Only the first streamCount entries are filled, and the same count goes to the device. The
    // payload is followed by that many stream entries and then by the draw ranges, which must be
    // read in this order.
    VertexStreamSource streams[kGfxMaxDrawStreams];
    for (uint32_t index = 0; index < draw.streamCount; ++index)
    {
        GfxDrawStreamPayload source;
        if (!ReadValue(stream, source, 8))
            return;
        // The downcast is unchecked, so the record has to be one made by CreateVertexBuffer. A
        // null record stays null.
        streams[index].buffer = static_cast<VertexBuffer*>(RealBuffer(source.buffer));
        streams[index].stride = source.stride;
    }
    // Computed in 64 bits for the same reason as in SetTextures: Read takes a 32-bit size, and a
    // wrapped product would pass fewer ranges than rangeCount claims.
    const uint64_t rangeBytes = uint64_t(draw.rangeCount) * sizeof(DeviceDrawRange);
    if (rangeBytes > UINT32_MAX)
    {
        Stop("Gfx command stream draws more ranges than a stream can hold");
        return;
    }
    const void* ranges = Read(stream, static_cast<uint32_t>(rangeBytes), 4);
    if (ranges == nullptr)
        return;
    VertexDeclaration* declaration = draw.declaration != nullptr ? draw.declaration->realDeclaration : nullptr;
    realDevice->DrawBuffers(RealBuffer(draw.indexBuffer), streams, static_cast<int>(draw.streamCount),
        static_cast<const DeviceDrawRange*>(ranges), static_cast<int>(draw.rangeCount), declaration, draw.channels);
    // The ranges were handed to the device in place, so their space is released only after the
    // draw call has returned.
    stream->PublishReadPosition();
}

void GfxDeviceWorker::UploadTexture2D(CrossThreadRingBuffer* stream)
{
    GfxUploadTexture2DPayload upload;
    if (!ReadValue(stream, upload))
        return;
    // Bit 0 of uploadFlags chooses between bytes passed by reference and bytes sent through the
    // stream. The flags are also passed on to the device unchanged.
    const void* data = ReadData(stream, upload.size, (upload.uploadFlags & 1u) != 0);
    if (quit)
        return;
    realDevice->UploadTexture2D(upload.textureID, upload.dimension, static_cast<const uint8_t*>(data), upload.size,
        upload.width, upload.height, upload.format, upload.mipCount, upload.uploadFlags, upload.colorSpace);
    stream->PublishReadPosition();
    // A large block may have been gathered in the scratch, so it is released only after the upload
    // has used the data. Freeing the memory, and not just emptying the array, keeps one big
    // texture from holding on to its size for the rest of the worker's life.
    scratch.clear_dealloc();
}
