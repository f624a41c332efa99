// The worker's handlers for bulk uploads, compute buffer data and read-backs: each consumes its
// data block whatever the device makes of it, and empties the scratch after a texture upload.
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"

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
        const void* data = ReadData(stream, upload.size, false);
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
    case kGfxCmd_SetComputeBufferData:
    {
        int32_t bufferID = 0;
        uint64_t size = 0;
        if (!ReadValue(stream, bufferID) || !ReadValue(stream, size, 8))
            return true;
        // Always a large block, also inside a display list; an empty one is its count alone.
        const void* data = ReadLargeBlock(stream, size);
        if (quit)
            return true;
        device.SetComputeBufferData(bufferID, data, static_cast<size_t>(size));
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
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    default:
        return false;
    }
    stream->PublishReadPosition();
    scratch.clear_dealloc();
    return true;
}
