// Render surfaces: the worker keeps the real device's record in each client surface record and
// hands the real ones to the device.
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include <cstring>

namespace
{
// Runs the render surface commands by swapping each client surface record for the real surface
// stored in it. A surface is first allocated, which fills realSurface, then given its platform
// storage, used, and finally deallocated, which also frees the client record. RunSurfaceCommand
// handles single surfaces, RunSurfacePairCommand those with two, and ids unknown to both go on to
// RunComputeProgramCommand. In many commands a missing surface reaches the device as null; those
// that write into a record or copy whole ones stop the worker instead.
RenderSurfaceBase* RealSurface(const ClientRenderSurface* surface)
{
    return surface != nullptr ? surface->realSurface : nullptr;
}
} // namespace

// Returns true for each id it knows, also when the payload could not be read, so true says nothing
// about the outcome on the device.
bool GfxDeviceWorker::RunSurfaceCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_CreateColorSurfacePlatform:
    case kGfxCmd_CreateDepthSurfacePlatform:
    {
        ClientRenderSurface* surface = nullptr;
        int32_t format = 0;
        if (!ReadValue(stream, surface, 8) || !ReadValue(stream, format))
            return true;
        // Covers both a null client record and one whose allocation has not run. The copy below
        // needs a real record to write into.
        if (RealSurface(surface) == nullptr)
        {
            Stop("Gfx command stream creates a surface that was never allocated");
            return true;
        }
        RenderSurfaceBase* real = surface->realSurface;
        // The device sees only the real record, so the client's description has to be in it before
        // the platform call. Just the base part is copied; anything the real record holds beyond
        // it keeps its value.
        memcpy(real, &surface->base, sizeof(RenderSurfaceBase));
        const bool created = id == kGfxCmd_CreateColorSurfacePlatform ? device.CreateColorSurfacePlatform(real, format)
                                                                      : device.CreateDepthSurfacePlatform(real, format);
        if (!created)
        {
            // The two records are separate copies, so the failure is marked in both. Otherwise the
            // client side would go on believing that the surface has storage.
            real->flags |= kSurfaceNoStorage;
            surface->base.flags |= kSurfaceNoStorage;
        }
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_DestroyRenderSurfacePlatform:
    case kGfxCmd_DiscardContents:
    case kGfxCmd_DeallocRenderSurface:
    {
        ClientRenderSurface* surface = nullptr;
        if (!ReadValue(stream, surface, 8))
            return true;
        if (id == kGfxCmd_DestroyRenderSurfacePlatform)
            device.DestroyRenderSurfacePlatform(RealSurface(surface), 0);
        else if (id == kGfxCmd_DiscardContents)
            device.DiscardContents(RealSurface(surface));
        else if (surface != nullptr)
        {
            // The real surface goes first, because its pointer is lost with the client record. A
            // record that never got a real surface is still freed.
            if (surface->realSurface != nullptr)
                device.DeallocRenderSurface(surface->realSurface);
            // The client record ends here, so no later command in the stream may name it.
            FreeLabeled(surface, kMemGfxDevice);
        }
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetRenderSurfaceParams:
    {
        // Read in one piece, so the sender must write the pointer and the two integers with this
        // same layout.
        struct
        {
            ClientRenderSurface* surface;
            int32_t first, second;
        } params {};
        if (!ReadValue(stream, params, 8))
            return true;
        device.SetRenderSurfaceParams(RealSurface(params.surface), params.first, params.second);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_AllocRenderSurface:
    {
        ClientRenderSurface* surface = nullptr;
        uint32_t isColor = 0;
        if (!ReadValue(stream, surface, 8) || !ReadValue(stream, isColor))
            return true;
        // Allocation stores its result in the client record, so it cannot run without one. The
        // platform commands later rely on that stored pointer.
        if (surface == nullptr)
        {
            Stop("Gfx command stream allocates a surface without its record");
            return true;
        }
        // Only the low byte of the word counts as the flag: 0x01 asks for a color surface, whereas
        // 0x100 does not.
        surface->realSurface = device.AllocRenderSurface((isColor & 0xFFu) != 0);
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetRenderSurfaceName:
    {
        GfxRecordNamePayload head;
        if (!ReadValue(stream, head, 8))
            return true;
        // The text follows the payload in the stream. If it cannot be read, the surface keeps the
        // name it had.
        if (const char* name = ReadText(stream, head.textSize))
            device.SetRenderSurfaceName(RealSurface(static_cast<const ClientRenderSurface*>(head.record)), name);
        return true;
    }
    default:
        return RunSurfacePairCommand(stream, id);
    }
}

// Commands naming two surfaces, the second possibly none.
bool GfxDeviceWorker::RunSurfacePairCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_ResolveColorSurface:
    case kGfxCmd_ResolveDepthIntoTexture:
    case kGfxCmd_CopyRenderSurfaceDesc:
    case kGfxCmd_SetBackBufferColorDepthSurface:
    {
        ClientRenderSurface* first = nullptr;
        ClientRenderSurface* second = nullptr;
        if (!ReadValue(stream, first, 8) || !ReadValue(stream, second, 8))
            return true;
        // The two resolves pass a missing surface on as null, so the device decides what that
        // means. The other two commands are checked first.
        if (id == kGfxCmd_ResolveColorSurface)
            device.ResolveColorSurface(RealSurface(first), RealSurface(second));
        else if (id == kGfxCmd_ResolveDepthIntoTexture)
            device.ResolveDepthIntoTexture(RealSurface(first), RealSurface(second));
        else
        {
            // Both copy whole records: neither side may be missing.
            if (RealSurface(first) == nullptr || RealSurface(second) == nullptr)
            {
                Stop("Gfx command stream copies between surfaces that were never allocated");
                return true;
            }
            if (id == kGfxCmd_CopyRenderSurfaceDesc)
                device.CopyRenderSurfaceDesc(RealSurface(first), RealSurface(second));
            else
                device.SetBackBufferColorDepthSurface(RealSurface(first), RealSurface(second));
        }
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_GrabIntoRenderTexture:
    {
        // Color and depth are translated separately, so a grab without depth hands the device a
        // null depth surface. The rectangle is passed on as it was read.
        struct
        {
            ClientRenderSurface* color;
            ClientRenderSurface* depth;
            int32_t x, y, width, height;
        } grab {};
        if (!ReadValue(stream, grab, 8))
            return true;
        device.GrabIntoRenderTexture(
            RealSurface(grab.color), RealSurface(grab.depth), grab.x, grab.y, grab.width, grab.height);
        stream->PublishReadPosition();
        return true;
    }
    default:
        return RunComputeProgramCommand(stream, id);
    }
}
