// Commands the sender waits for: image readback, handing the GL context between threads and
// finishing one asynchronous upload.
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

bool GfxDeviceWorker::RunContextCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_ReadbackImage:
    {
        GfxReadbackImagePayload readback;
        if (!ReadValue(stream, readback, 8))
            return true;
        if (readback.image == nullptr || readback.result == nullptr)
        {
            Stop("Gfx command stream reads back an image without its destination or result");
            return true;
        }
        *readback.result = device.ReadbackImage(*readback.image, readback.x, readback.y, readback.width,
                               readback.height, readback.destinationX, readback.destinationY)
            ? 1
            : 0;
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    // The sender gives the context back: the worker takes it again.
    case kGfxCmd_ReleaseThreadOwnership:
        device.MakeContextCurrent();
        SetRealGfxDeviceThread();
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    // The sender wants the context: the worker lets it go before the sender goes on.
    case kGfxCmd_AcquireThreadOwnership:
        device.ReleaseContext();
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    case kGfxCmd_SyncAsyncUpload:
    {
        int32_t textureID = 0;
        struct
        {
            AsyncUploadRequest* request;
            uint64_t counter;
        } pending {};
        int32_t bufferSizeMB = 0;
        if (!ReadValue(stream, textureID) || !ReadValue(stream, pending, 8) || !ReadValue(stream, bufferSizeMB))
            return true;
        // The device counts completions in 32 bits; the stream carries the counter's full word.
        device.SyncAsyncUpload(textureID, pending.request, static_cast<uint32_t>(pending.counter), bufferSizeMB);
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    default:
        return RunSurfaceCommand(stream, id);
    }
}
