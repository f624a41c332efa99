// The worker's half of the client's dynamic VBO (released chunks copied into the real dynamic
// VBO under the client's id, their draws) and render-target set-ups of client surfaces.
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

namespace
{
RenderSurfaceBase* RealOf(RenderSurfaceBase* surface)
{
    return surface != nullptr ? reinterpret_cast<ClientRenderSurface*>(surface)->realSurface : nullptr;
}
} // namespace

bool GfxDeviceWorker::RunTargetCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    switch (id)
    {
    case kGfxCmd_DynamicVBOReleaseChunk:
        DynamicVBOReleaseChunk(stream);
        return true;
    case kGfxCmd_DynamicVBODrawChunk:
        DynamicVBODrawChunk(stream);
        return true;
    case kGfxCmd_SetRenderTargets:
    {
        RenderTargetSetup setup;
        if (!ReadValue(stream, setup, 8))
            return true;
        if (setup.colorCount < 0 || setup.colorCount > kGfxMaxColorSurfaces)
        {
            Stop("Gfx command stream binds more colour surfaces than the worker allows");
            return true;
        }
        // A missing surface, or one the real device never made, is the back buffer's.
        for (int index = 0; index < setup.colorCount; ++index)
        {
            RenderSurfaceBase* real = RealOf(setup.color[index]);
            setup.color[index] = real != nullptr ? real : realDevice->GetBackBufferColorSurface();
        }
        RenderSurfaceBase* depth = RealOf(setup.depthSurface);
        setup.depthSurface = depth != nullptr ? depth : realDevice->GetBackBufferDepthSurface();
        realDevice->SetRenderTargets(setup);
        return true;
    }
    default:
        return false;
    }
}

void GfxDeviceWorker::DynamicVBOReleaseChunk(CrossThreadRingBuffer* stream)
{
    GfxDynamicVBOReleasePayload release;
    if (!ReadValue(stream, release, 8))
        return;
    // Checked before the chunk is reserved: no stream holds the bytes of a larger one.
    const uint64_t vertexBytes = uint64_t(release.vertexCount) * release.stride;
    const uint64_t indexBytes = uint64_t(release.indexCount) * sizeof(uint16_t);
    if (vertexBytes > UINT32_MAX || indexBytes > UINT32_MAX)
    {
        Stop("Gfx command stream releases a dynamic chunk larger than a stream can hold");
        return;
    }
    // Only the live ring passes more bytes than it holds.
    if (stream->GetMode() != CrossThreadRingBuffer::kModeThreaded
        && vertexBytes + indexBytes > stream->GetBufferSize() - stream->GetReadPosition())
    {
        Stop("Gfx command stream holds a data block larger than what is left of it");
        return;
    }
    DynamicVBO& vbo = realDevice->GetDynamicVBO();
    const bool obtained = realDevice->IsValidState()
        && vbo.GetChunk(release.stride, release.vertexCount, release.indexCount, int(release.topology), release.chunk);
    if (!obtained)
    {
        release.chunk.vertexData = nullptr;
        release.chunk.indexData = nullptr;
    }
    // The bytes are always consumed, so the stream stays in step when the chunk was refused.
    const bool read
        = (release.vertexCount == 0 || ReadLargeBlockInto(stream, release.chunk.vertexData, uint32_t(vertexBytes)))
        && (release.indexCount == 0 || ReadLargeBlockInto(stream, release.chunk.indexData, uint32_t(indexBytes)));
    if (!read)
        return;
    if (obtained)
        vbo.ReleaseChunk(release.chunk, release.vertexCount, release.indexCount);
    stream->PublishReadPosition();
}

void GfxDeviceWorker::DynamicVBODrawChunk(CrossThreadRingBuffer* stream)
{
    GfxDynamicVBODrawPayload draw;
    if (!ReadValue(stream, draw, 8))
        return;
    const uint64_t rangeBytes = uint64_t(draw.rangeCount) * sizeof(DynamicVBODrawRange);
    if (rangeBytes > UINT32_MAX)
    {
        Stop("Gfx command stream draws more dynamic ranges than a stream can hold");
        return;
    }
    const void* ranges = nullptr;
    if (draw.rangeCount != 0)
    {
        ranges = Read(stream, uint32_t(rangeBytes), 4);
        if (ranges == nullptr)
            return;
    }
    if (realDevice->IsValidState())
        realDevice->GetDynamicVBO().DrawChunk(draw.chunk, draw.channels, draw.channelMask,
            draw.declaration != nullptr ? draw.declaration->realDeclaration : nullptr,
            static_cast<const DynamicVBODrawRange*>(ranges), int(draw.rangeCount));
    stream->PublishReadPosition();
}
