// The worker's handlers for bulk uploads, compute buffers, read-backs and the objects the client
// hands over by address: each consumes its data block whatever the device makes of it, and
// empties the scratch after a texture upload.
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"

// True means the id was known, even when a read failed and nothing reached the device; false can
// only come from RunObjectCommand, for an id neither function handles. Cases that break share the
// tail below the switch, which publishes the read position and empties the scratch. Cases that
// return have to do for themselves whatever of that they need.
bool GfxDeviceWorker::RunUploadCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_UploadTextureSubData2D:
    {
        GfxUploadTextureSubData2DPayload upload;
        if (!ReadValue(stream, upload))
            return true;
        // Read after the payload because the size is in it. The bytes may come inline or as a
        // large block, and the handler sees one pointer either way.
        const void* data = ReadData(stream, upload.size, false);
        // The quit flag, not a null pointer, is what tells a failed read here. The device is then
        // left alone and the read position is not published.
        if (quit)
            return true;
        device.UploadTextureSubData2D(upload.textureID, static_cast<const uint8_t*>(data), upload.size, upload.mipLevel,
            upload.x, upload.y, upload.width, upload.height, upload.format, upload.colorSpace);
        break;
    }
    case kGfxCmd_UploadTextureCube:
    {
        GfxUploadTextureCubePayload upload;
        if (!ReadValue(stream, upload))
            return true;
        // Bit 0 of the upload flags goes to ReadData as its last argument, where the sub-image
        // upload passes a plain false. The same flags still go to the device unchanged.
        const void* data = ReadData(stream, upload.size, (upload.uploadFlags & 1u) != 0);
        if (quit)
            return true;
        device.UploadTextureCube(upload.textureID, static_cast<const uint8_t*>(data), upload.size, upload.faceDataSize,
            upload.faceSize, upload.format, upload.mipCount, upload.uploadFlags, upload.colorSpace);
        break;
    }
    case kGfxCmd_UploadTexture3D:
    {
        GfxUploadTexture3DPayload upload;
        if (!ReadValue(stream, upload))
            return true;
        const void* data = ReadData(stream, upload.size, (upload.uploadFlags & 1u) != 0);
        if (quit)
            return true;
        device.UploadTexture3D(upload.textureID, static_cast<const uint8_t*>(data), upload.size, upload.width,
            upload.height, upload.depth, upload.format, upload.mipCount, upload.uploadFlags);
        break;
    }
    case kGfxCmd_UploadSparseTextureTile:
    {
        GfxUploadSparseTextureTilePayload tile;
        if (!ReadValue(stream, tile))
            return true;
        // An empty tile has no data block in the stream at all, so reading one would eat the start
        // of the next command. The device gets a null pointer with size 0. This is also why the
        // check below looks at quit and not at the pointer.
        const void* data = tile.size != 0 ? ReadData(stream, tile.size, false) : nullptr;
        if (quit)
            return true;
        device.UploadSparseTextureTile(
            tile.textureID, tile.tileX, tile.tileY, tile.mipLevel, static_cast<const uint8_t*>(data), tile.size);
        break;
    }
    case kGfxCmd_CreateSparseTexture:
    {
        // The 8 is the alignment of the payload, which carries a pointer. It has to match the way
        // the sender wrote it (WriteValue8), or every later read is out of step.
        GfxCreateSparseTexturePayload create;
        if (!ReadValue(stream, create, 8))
            return true;
        const SparseTextureInfo info
            = device.CreateSparseTexture(create.textureID, create.width, create.height, create.format, create.mipCount);
        // The answer goes straight into the sender's memory, so it has to be stored before the
        // semaphore is signalled: after that the sender may go on and read it. A null result means
        // that nobody wants the answer, but the signal is still given.
        if (create.result != nullptr)
            *create.result = info;
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    case kGfxCmd_RegisterNativeTexture:
    {
        GfxRegisterNativeTexturePayload native;
        if (ReadValue(stream, native, 8))
            device.RegisterNativeTexture(native.textureID, native.nativeTexture);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetComputeBufferData:
    {
        int32_t bufferID = 0;
        uint64_t size = 0;
        // The two values are read one by one in the order they were written. The 64-bit size is
        // aligned to 8, so there can be padding between it and the 4-byte id.
        if (!ReadValue(stream, bufferID) || !ReadValue(stream, size, 8))
            return true;
        // Always a large block, also inside a display list; an empty one is its count alone.
        const void* data = ReadLargeBlock(stream, size);
        if (quit)
            return true;
        device.SetComputeBufferData(bufferID, data, static_cast<size_t>(size));
        return true;
    }
    case kGfxCmd_CreateComputeBuffer:
    {
        int32_t bufferID = 0;
        uint64_t count = 0, stride = 0;
        uint32_t flags = 0;
        // The && chain fixes the order of the reads, each of which moves the read position, and
        // stops at the first that fails. The buffer is created only when all four values arrived.
        if (ReadValue(stream, bufferID) && ReadValue(stream, count, 8) && ReadValue(stream, stride, 8)
            && ReadValue(stream, flags))
            device.CreateComputeBuffer(bufferID, static_cast<size_t>(count), static_cast<size_t>(stride), flags);
        return true;
    }
    case kGfxCmd_GetComputeBufferData:
    {
        int32_t bufferID = 0;
        uint64_t size = 0;
        void* destination = nullptr;
        if (!ReadValue(stream, bufferID) || !ReadValue(stream, size, 8) || !ReadValue(stream, destination, 8))
            return true;
        // The device writes into the sender's own memory. The sender must keep that memory alive
        // until the signal below, which tells it that the bytes are there.
        device.GetComputeBufferData(bufferID, destination, static_cast<size_t>(size));
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    case kGfxCmd_CaptureScreenshot:
    {
        GfxCaptureScreenshotPayload capture;
        if (!ReadValue(stream, capture, 8))
            return true;
        *capture.result
            = device.CaptureScreenshot(capture.x, capture.y, capture.width, capture.height, capture.destination) ? 1
                                                                                                                 : 0;
        // By now the pixels and the result byte are both in the sender's memory. Signalling any
        // earlier would let it read them half done.
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    default:
        // Commands handled there return from here directly and so skip the tail below.
        return RunObjectCommand(stream, id);
    }
    // Published only after the device call, because the data may still lie in the ring and
    // publishing lets the writer reuse that space. The scratch is emptied after the call for the
    // same reason.
    stream->PublishReadPosition();
    scratch.clear_dealloc();
    return true;
}

// Objects passed by address: programs, plug-in callbacks and shared data whose reference came
// with the command.
bool GfxDeviceWorker::RunObjectCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_DestroySubProgram:
    case kGfxCmd_DestroyGpuProgram:
    case kGfxCmd_ReleaseSharedMeshData:
    case kGfxCmd_ReleaseSharedTextureData:
    case kGfxCmd_ReleaseAsyncCommandArg:
    {
        void* object = nullptr;
        // All five commands carry nothing but one address. It arrives as void*, and a static_cast
        // from void* adjusts nothing, so the sender must have passed the pointer as exactly the
        // type it is cast to below.
        if (!ReadValue(stream, object, 8))
            return true;
        if (id == kGfxCmd_DestroySubProgram)
            device.DestroySubProgram(static_cast<ShaderSubProgram*>(object));
        else if (id == kGfxCmd_DestroyGpuProgram)
            device.DestroyGpuProgram(static_cast<GpuProgram*>(object));
        else if (object != nullptr)
        {
            // The sender added the reference that goes here.
            const MemoryLabel label = id == kGfxCmd_ReleaseSharedMeshData ? kMemVertexData
                : id == kGfxCmd_ReleaseSharedTextureData                  ? kMemTexture
                                                                          : kMemTempJobAlloc;
            // The command id alone tells what kind of object this is: mesh data is released under
            // kMemVertexData, texture data under kMemTexture and an async argument under
            // kMemTempJobAlloc. A new shared kind needs its own branch above, or it ends up with
            // the last label.
            static_cast<ThreadSharedObject*>(object)->Release(label);
        }
        return true;
    }
    case kGfxCmd_SetGpuProgramName:
    {
        GfxRecordNamePayload head;
        if (!ReadValue(stream, head, 8))
            return true;
        // The text follows the head, which holds its size. If the text cannot be read the program
        // keeps the name it had. The record is const in the payload, hence the const_cast for the
        // device call.
        if (const char* name = ReadText(stream, head.textSize))
            device.SetGpuProgramName(static_cast<GpuProgram*>(const_cast<void*>(head.record)), name);
        return true;
    }
    case kGfxCmd_IssuePluginEventWithCallback:
    {
        PluginRenderEventCallback callback = nullptr;
        uint32_t eventID = 0;
        // The callback's address is read first, aligned to 8, then the 4-byte event id; the
        // callback is not issued unless both were read.
        if (ReadValue(stream, callback, 8) && ReadValue(stream, eventID))
            device.IssuePluginEventWithCallback(callback, static_cast<int>(eventID));
        return true;
    }
    default:
        return false;
    }
}
