// The client's records of buffers, declarations, surfaces and render targets, its draws, and
// texture uploads and read-backs.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

#include <cassert>
#include <cstring>
#include <new>

namespace
{
// Keeps client-side records for buffers, vertex declarations and render surfaces, so that callers
// get a usable object at once even when the worker has yet to make the real one. When serializing,
// a call writes a command that holds record pointers; otherwise it resolves them here and goes
// straight to the real device, if there is one. RealBuffer leads from a buffer handle over its
// record to the real buffer, and Real does the same for surfaces. Read-backs and sparse texture
// creation use the live stream and wait for the worker, because they must return a result. The
// active targets and their states are tracked on this side in both modes.
GfxBuffer* RealBuffer(GfxBuffer* buffer)
{
    ThreadedBuffer* record = ThreadedRecordOf(buffer);
    return record != nullptr ? record->realBuffer : nullptr;
}
} // namespace

// The cast relies on the base being the first member of ClientRenderSurface, as AllocRenderSurface
// hands out the address of that member. Only the client's own surfaces may be passed in, not ones
// that belong to the real device. Null stays null.
ClientRenderSurface* GfxDeviceClient::Client(RenderSurfaceBase* surface)
{
    return reinterpret_cast<ClientRenderSurface*>(surface);
}

// Gives null both for a null surface and for a record that has no real surface yet, so a caller
// that needs a real one has to test the result.
RenderSurfaceBase* GfxDeviceClient::Real(RenderSurfaceBase* surface)
{
    return surface != nullptr ? Client(surface)->realSurface : nullptr;
}

// Makes two objects: the handle that the caller holds and the record that queued commands point
// to. They are separate so that DeleteBuffer can free the handle at once while the worker still
// uses the record. When serializing, realBuffer is not filled in here, so code on the client's
// side must not count on it.
template<class Handle> Handle* GfxDeviceClient::CreateBuffer(GfxBufferKind kind)
{
    ThreadedBuffer* record = NewThreadedRecord<ThreadedBuffer>(kind);
    Handle* handle = NewThreadedRecord<Handle>(record);
    LinkBuffer(handle);
    if (m_Serializing)
    {
        WriteCommandPointer(kind == kGfxBufferIndex ? kGfxCmd_CreateIndexBuffer : kGfxCmd_CreateVertexBuffer, record);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        record->realBuffer = kind == kGfxBufferIndex ? static_cast<GfxBuffer*>(m_RealDevice->CreateIndexBuffer())
                                                     : static_cast<GfxBuffer*>(m_RealDevice->CreateVertexBuffer());
    return handle;
}

IndexBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    return CreateBuffer<ThreadedIndexBufferHandle>(kGfxBufferIndex);
}

VertexBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    return CreateBuffer<ThreadedVertexBufferHandle>(kGfxBufferVertex);
}

// Usage, mode and size are stored twice before a route is chosen, on the handle and on the record.
// BeginBufferWrite later reads the handle's size when the whole buffer is asked for. Null data is
// allowed and sends no contents.
void GfxDeviceClient::UpdateBuffer(
    GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags)
{
    buffer->usage = usage;
    buffer->mode = mode;
    buffer->size = int64_t(size);
    // The worker range-checks buffer writes against the record's size.
    ThreadedBuffer* record = ThreadedRecordOf(buffer);
    record->usage = usage;
    record->mode = mode;
    record->size = int64_t(size);
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateBuffer(record->realBuffer, usage, mode, size, data, flags);
        return;
    }
    // The last field tells the reader whether a data block follows. With null data it is 0, and
    // the next thing in the stream is another command.
    GfxUpdateBufferPayload update {record, uint32_t(usage), uint32_t(mode), size, flags, data != nullptr ? 1u : 0u};
    Writer().WriteCommand(kGfxCmd_UpdateBuffer);
    Writer().WriteValue8(update);
    if (data != nullptr)
        Writer().WriteDataBlock(data, static_cast<uint32_t>(size), (flags & 1u) != 0);
    Writer().Publish();
}

// On the direct route the caller gets the real device's own pointer. When serializing it gets a
// temporary block, kept on the record until EndBufferWrite sends and frees it, so each begin needs
// its end before the next begin on the same buffer.
void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    ThreadedBuffer* record = ThreadedRecordOf(buffer);
    if (!m_Serializing)
        return m_RealDevice != nullptr ? m_RealDevice->BeginBufferWrite(record->realBuffer, offset, size) : nullptr;
    // Offset 0 together with size 0 asks for the whole buffer, so a buffer of 4096 bytes gives a
    // block of 4096. A size of 0 at any other offset stays 0.
    const size_t bytes = offset == 0 && size == 0 ? size_t(buffer->size) : size;
    // At least one byte is allocated, so that an empty request still has a block of its own to
    // return and to free later.
    record->writeBlock = MallocLabeled(bytes > 0 ? bytes : 1, 32, kMemGfxThread, 0, __FILE__, __LINE__);
    record->writeOffset = offset;
    record->writeSize = bytes;
    return record->writeBlock;
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    ThreadedBuffer* record = ThreadedRecordOf(buffer);
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndBufferWrite(record->realBuffer, bytesWritten);
        return;
    }
    // Only the bytes reported as written are sent. After a begin at offset 256 with size 1024, an
    // end with 100 sends 100 bytes for offset 256. With 0 nothing is sent, but the block is still
    // freed below.
    if (bytesWritten != 0 && record->writeBlock != nullptr)
    {
        const GfxEndBufferWritePayload write {record, record->writeOffset, bytesWritten};
        Writer().WriteCommand(kGfxCmd_EndBufferWrite);
        Writer().WriteValue8(write);
        Writer().WriteDataBlock(record->writeBlock, static_cast<uint32_t>(bytesWritten), false);
        Writer().Publish();
    }
    if (record->writeBlock != nullptr)
        FreeLabeled(record->writeBlock, kMemGfxThread);
    // With the block cleared, a second end without a new begin neither sends nor frees anything.
    record->writeBlock = nullptr;
    record->writeOffset = 0;
    record->writeSize = 0;
}

void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    ThreadedBuffer* record = ThreadedRecordOf(buffer);
    // The record has been fetched by now because it is reached through the handle, and the handle
    // must be unlinked before its memory is freed.
    UnlinkBuffer(buffer);
    // The kind picks the concrete handle type, which has to match the one CreateBuffer allocated.
    if (buffer->kind == kGfxBufferIndex)
        DeleteThreadedRecord(static_cast<ThreadedIndexBufferHandle*>(buffer));
    else
        DeleteThreadedRecord(static_cast<ThreadedVertexBufferHandle*>(buffer));
    if (m_Serializing)
    {
        // The worker deletes the real buffer and then the record.
        WriteCommandPointer(kGfxCmd_DeleteBuffer, record);
        Writer().Publish();
        return;
    }
    // Without the worker both go here, the real buffer first, since the record holds the pointer
    // to it.
    if (m_RealDevice != nullptr && record->realBuffer != nullptr)
        m_RealDevice->DeleteBuffer(record->realBuffer);
    DeleteThreadedRecord(record);
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    auto* declaration = static_cast<ThreadedVertexDeclaration*>(m_Declarations.GetVertexDeclaration(layout));
    // The flag makes each declaration get requested once. Later calls that find the same
    // declaration return here without touching the stream or the device.
    if (declaration->created)
        return declaration;
    if (m_Threaded)
    {
        WriteCommandPointer(kGfxCmd_GetVertexDeclaration, declaration);
        Writer().WriteValue(layout);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        declaration->realDeclaration = m_RealDevice->GetVertexDeclaration(layout);
    // Set as soon as the request has been made. With a worker, realDeclaration may still be empty
    // at this point, so code on this side must not read it; DrawBuffers sends the client's
    // declaration instead.
    declaration->created = true;
    return declaration;
}

void GfxDeviceClient::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
    const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
    const VertexChannelBinding& channels)
{
    // The direct route copies the streams into a fixed array of kGfxMaxDrawStreams entries, so a
    // larger count would run past its end.
    assert(streamCount >= 0 && streamCount <= kGfxMaxDrawStreams);
    auto* clientDeclaration = static_cast<ThreadedVertexDeclaration*>(declaration);
    if (m_Threaded)
    {
        // The command holds records, not real buffers, because the real ones may not exist yet
        // while the draw is being written. The payload is followed by streamCount stream entries
        // and then by the ranges, and the reader has to take them in that order.
        GfxDrawBuffersPayload draw {};
        draw.indexBuffer = ThreadedRecordOf(indexBuffer);
        draw.streamCount = uint32_t(streamCount);
        draw.rangeCount = uint32_t(rangeCount);
        draw.declaration = clientDeclaration;
        draw.channels = channels;
        Writer().WriteCommand(kGfxCmd_DrawBuffers);
        Writer().WriteValue8(draw);
        for (int index = 0; index < streamCount; ++index)
        {
            const GfxDrawStreamPayload source {ThreadedRecordOf(streams[index].buffer), streams[index].stride, 0};
            Writer().WriteValue8(source);
        }
        // The ranges go in as one packed block without a length of its own. The reader works it
        // out from rangeCount, so 3 ranges take 3 times the size of DeviceDrawRange.
        Writer().WriteItem(ranges, uint32_t(rangeCount) * uint32_t(sizeof(DeviceDrawRange)));
        Writer().Publish();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // The device knows only its own buffers, so the streams are rebuilt with the real ones in a
    // local array that lasts as long as the call.
    VertexStreamSource real[kGfxMaxDrawStreams];
    for (int index = 0; index < streamCount; ++index)
    {
        real[index].buffer = static_cast<VertexBuffer*>(RealBuffer(streams[index].buffer));
        real[index].stride = streams[index].stride;
    }
    m_RealDevice->DrawBuffers(RealBuffer(indexBuffer), real, streamCount, ranges, rangeCount,
        clientDeclaration != nullptr ? clientDeclaration->realDeclaration : nullptr, channels);
}

// Changes only the client's records and sends no command. Both back-buffer records must exist
// before this is called.
void GfxDeviceClient::SetBackBufferState(uint32_t state)
{
    Client(backBufferColor)->surfaceState = state;
    Client(backBufferDepth)->surfaceState = state;
}

void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    // The worker translates at most this many colour surfaces.
    assert(setup.colorCount >= 0 && setup.colorCount <= kGfxMaxColorSurfaces);
    // A negative count becomes 0 and one above the array size is cut to it, which keeps the loops
    // below inside the arrays when asserts are compiled out.
    const int count = std::clamp(setup.colorCount, 0, RenderTargetSetup::kMaxColorSurfaces);
    // This has to run before the new targets are stored, because it compares the old ones with the
    // setup.
    if (frameStats.timing)
    {
        // Surfaces are compared slot by slot. Going from A and B to A alone leaves A as it is and
        // moves B to 3, unless B's state is 0, which stays 0. Swapping A and B would change both.
        for (int index = 0; index < m_ActiveColorCount; ++index)
        {
            ClientRenderSurface* previous = Client(m_ActiveColor[index]);
            if (previous != nullptr && (index >= count || setup.color[index] != m_ActiveColor[index])
                && previous->surfaceState != 0)
                previous->surfaceState = 3;
        }
        if (ClientRenderSurface* previous = Client(m_ActiveDepth))
            if (m_ActiveDepth != setup.depthSurface && previous->surfaceState != 0)
                previous->surfaceState = 3;
    }
    // Slots past the count are set to null, so no pointer from an earlier, larger setup stays
    // behind. GetActiveRenderColorSurface depends on this.
    for (int index = 0; index < RenderTargetSetup::kMaxColorSurfaces; ++index)
        m_ActiveColor[index] = index < count ? setup.color[index] : nullptr;
    m_ActiveDepth = setup.depthSurface;
    m_ActiveColorCount = count;
    activeCubeFace = setup.cubeFace;
    const RenderSurfaceBase* color = setup.color[0];
    // A mismatch is only logged, and the setup still goes ahead. The back buffer is left out of
    // the test because its record may carry no size of its own.
    if (color != nullptr && !color->isBackBuffer && setup.depthSurface != nullptr
        && (color->width != setup.depthSurface->width || color->height != setup.depthSurface->height))
        RADIR_LOG_ERROR("Dimensions of color surface does not match dimensions of depth surface");
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_SetRenderTargets);
        // The setup goes out with the client's surfaces still in it, since their real surfaces may
        // not exist yet.
        Writer().WriteValue8(setup);
        Writer().Publish();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // The device must be given its own surfaces, so a copy is translated and the caller's setup
    // stays unchanged. A colour or depth surface that is null, or has no real surface, falls back
    // to that of the back buffer.
    RenderTargetSetup real = setup;
    for (int index = 0; index < count; ++index)
    {
        RenderSurfaceBase* surface = Real(setup.color[index]);
        real.color[index] = surface != nullptr ? surface : Real(backBufferColor);
    }
    RenderSurfaceBase* depth = Real(setup.depthSurface);
    real.depthSurface = depth != nullptr ? depth : Real(backBufferDepth);
    m_RealDevice->SetRenderTargets(real);
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_ResolveDepthIntoTexture, color);
        Writer().WriteValue8(depth);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResolveDepthIntoTexture(Real(color), Real(depth));
}

// Copies the whole client record, state included, and then puts the destination's own realSurface
// back. Without that, both records would name the same real surface: deallocating both would
// release it twice, and the destination's former one would be lost.
void GfxDeviceClient::CopyClientSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    ClientRenderSurface* to = Client(destination);
    RenderSurfaceBase* const keptReal = to->realSurface;
    memcpy(static_cast<void*>(to), source, sizeof(ClientRenderSurface));
    to->realSurface = keptReal;
}

void GfxDeviceClient::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    // The client's copy changes at once, so later reads on this side see the new description even
    // before the worker has handled the real surfaces.
    CopyClientSurfaceDesc(destination, source);
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_CopyRenderSurfaceDesc, destination);
        Writer().WriteValue8(source);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr && Real(destination) != nullptr && Real(const_cast<RenderSurfaceBase*>(source)))
        m_RealDevice->CopyRenderSurfaceDesc(Real(destination), Real(const_cast<RenderSurfaceBase*>(source)));
}

void GfxDeviceClient::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Both surfaces are needed. If either is null, neither the device nor the client's records
    // change.
    if (color == nullptr || depth == nullptr)
        return;
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_SetBackBufferColorDepthSurface, color);
        Writer().WriteValue8(depth);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr && Real(color) != nullptr && Real(depth) != nullptr)
        m_RealDevice->SetBackBufferColorDepthSurface(Real(color), Real(depth));
    // The client's own records follow, each keeping its real back-buffer surface.
    CopyClientSurfaceDesc(backBufferColor, color);
    // The copy above has overwritten this flag with the source's value, so it can only be set
    // afterwards.
    backBufferColor->isBackBuffer = true;
    CopyClientSurfaceDesc(backBufferDepth, depth);
    backBufferDepth->isBackBuffer = true;
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_ResolveColorSurface, source);
        Writer().WriteValue8(destination);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResolveColorSurface(Real(source), Real(destination));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The client's state is reset at once in both modes, without waiting for the worker to run the
    // discard.
    Client(surface)->surfaceState = 0;
    if (m_Serializing)
        WriteCommandPointer(kGfxCmd_DiscardContents, surface);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DiscardContents(Real(surface));
}

// Touches only the client's states, for the depth surface and the colour slots below the active
// count, and sends nothing to the worker. Empty slots are skipped.
void GfxDeviceClient::ResetActiveSurfaceStates()
{
    for (int index = 0; index < m_ActiveColorCount; ++index)
        if (ClientRenderSurface* surface = Client(m_ActiveColor[index]))
            surface->surfaceState = 0;
    if (ClientRenderSurface* surface = Client(m_ActiveDepth))
        surface->surfaceState = 0;
}

void GfxDeviceClient::ResetSurfaceState(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        Client(surface)->surfaceState = 0;
}

// Sets each active target's state to 2 ahead of a draw. Being non-zero, it lets SetRenderTargets
// move the surface to 3 once that target is dropped. Without frame timing neither step runs, so
// the states stay as they were.
void GfxDeviceClient::BeforeDrawCall()
{
    if (!frameStats.timing)
        return;
    for (int index = 0; index < m_ActiveColorCount; ++index)
        if (ClientRenderSurface* surface = Client(m_ActiveColor[index]))
            surface->surfaceState = 2;
    if (ClientRenderSurface* surface = Client(m_ActiveDepth))
        surface->surfaceState = 2;
}

void GfxDeviceClient::ImmediateEnd()
{
    // Ending immediate mode counts as a draw too, so the active targets get the same state change.
    BeforeDrawCall();
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_ImmediateEnd);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateEnd();
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int index)
{
    // The index is checked against the array size and not the active count. Slots past the count
    // hold null, so both tests would give the same answer.
    return index >= 0 && index < RenderTargetSetup::kMaxColorSurfaces ? m_ActiveColor[index] : nullptr;
}

// The record's own size, else its real surface's (the back buffer's records carry none).
int GfxDeviceClient::CurrentTargetSize(bool height) const
{
    const RenderSurfaceBase* surface = m_ActiveColor[0];
    if (surface == nullptr)
        return 0;
    // With an own width of 0 and a real surface 1920 wide, the result is 1920. It is 0 when no
    // colour surface is active, or when the record has no size and no real surface.
    const int own = height ? surface->height : surface->width;
    if (own != 0)
        return own;
    const RenderSurfaceBase* real = Client(m_ActiveColor[0])->realSurface;
    return real == nullptr ? 0 : height ? real->height : real->width;
}

int GfxDeviceClient::GetCurrentTargetWidth()
{
    return CurrentTargetSize(false);
}

int GfxDeviceClient::GetCurrentTargetHeight()
{
    return CurrentTargetSize(true);
}

// Returns a record at once. When serializing, its real surface is not set here, and Real gives
// null for it until the worker has handled the command.
RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool color)
{
    // The object is built in labelled memory by placement new, so it has to be released with
    // FreeLabeled under the same label, as DeallocRenderSurface does, and not with delete.
    void* memory = MallocLabeled(sizeof(ClientRenderSurface), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    auto* surface = new (memory) ClientRenderSurface {};
    surface->base.depth = 1;
    surface->base.dimension = 2;
    surface->base.isColor = color;
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_AllocRenderSurface, surface);
        Writer().WriteValue<uint32_t>(color ? 1u : 0u);
    }
    else if (m_RealDevice != nullptr)
        surface->realSurface = m_RealDevice->AllocRenderSurface(color);
    return &surface->base;
}

void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The queued command still points to the record, so it must not be freed here. Only the direct
    // route below frees it on the spot.
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_DeallocRenderSurface, surface);
        return;
    }
    if (m_RealDevice != nullptr && Real(surface) != nullptr)
        m_RealDevice->DeallocRenderSurface(Real(surface));
    FreeLabeled(surface, kMemGfxDevice);
}

// When serializing, true means only that the command was written, since nobody waits for the
// worker's result. The direct route returns the device's own answer, or false without a device or
// a real surface.
bool GfxDeviceClient::CreateSurfacePlatform(RenderSurfaceBase* surface, int format, bool color)
{
    if (m_Serializing)
    {
        WriteCommandPointer(color ? kGfxCmd_CreateColorSurfacePlatform : kGfxCmd_CreateDepthSurfacePlatform, surface);
        Writer().WriteValue<int32_t>(format);
        return true;
    }
    RenderSurfaceBase* real = Real(surface);
    if (m_RealDevice == nullptr || real == nullptr)
        return false;
    // The device creates the surface from the real object's fields, so the description held on the
    // client's record is copied over first. Only the base part is copied, which leaves untouched
    // whatever the device keeps after it.
    memcpy(real, surface, sizeof(RenderSurfaceBase));
    return color ? m_RealDevice->CreateColorSurfacePlatform(real, format)
                 : m_RealDevice->CreateDepthSurfacePlatform(real, format);
}

bool GfxDeviceClient::CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format)
{
    return CreateSurfacePlatform(surface, format, true);
}

bool GfxDeviceClient::CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    return CreateSurfacePlatform(surface, depthFormat, false);
}

void GfxDeviceClient::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int argument)
{
    if (m_Serializing)
        WriteCommandPointer(kGfxCmd_DestroyRenderSurfacePlatform, surface);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyRenderSurfacePlatform(Real(surface), argument);
}

void GfxDeviceClient::SetRenderSurfaceParams(RenderSurfaceBase* surface, int32_t first, int32_t second)
{
    if (m_Serializing)
    {
        // This local struct sets the layout of the command's data, so its field order must match
        // what the reader expects. With 8-byte pointers it takes 16 bytes: the pointer, then the
        // two integers.
        const struct
        {
            RenderSurfaceBase* surface;
            int32_t first, second;
        } params {surface, first, second};
        Writer().WriteCommand(kGfxCmd_SetRenderSurfaceParams);
        Writer().WriteValue8(params);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceParams(Real(surface), first, second);
}

void GfxDeviceClient::GrabIntoRenderTexture(
    RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height)
{
    if (m_Serializing)
    {
        // With 8-byte pointers this takes 32 bytes and has no padding: two pointers, then four
        // 32-bit integers. Changing the order here means changing the reader as well.
        const struct
        {
            RenderSurfaceBase* color;
            RenderSurfaceBase* depth;
            int32_t x, y, width, height;
        } grab {color, depth, x, y, width, height};
        Writer().WriteCommand(kGfxCmd_GrabIntoRenderTexture);
        Writer().WriteValue8(grab);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->GrabIntoRenderTexture(Real(color), Real(depth), x, y, width, height);
}

void GfxDeviceClient::UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width,
    int height, int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    // The stream is used when either flag is set, so a threaded client does not reach the device
    // directly from here even while it is not serializing. The other uploads below use the same
    // test, except the sparse tile.
    if (!m_Serializing && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2D(
                textureID, dimension, data, size, width, height, format, mipCount, uploadFlags, colorSpace);
        return;
    }
    MarkNotReusable();
    // The payload goes first and carries the size, and the data follows as a block of that many
    // bytes. Bit 0 of uploadFlags is also handed to WriteDataBlock.
    const GfxUploadTexture2DPayload upload {
        textureID, dimension, uint32_t(size), width, height, format, mipCount, uploadFlags, colorSpace, 0};
    Writer().WriteCommand(kGfxCmd_UploadTexture2D);
    Writer().WriteValue(upload);
    Writer().WriteDataBlock(data, uint32_t(size), (uploadFlags & 1u) != 0);
    Writer().Publish();
}

void GfxDeviceClient::UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x,
    int y, int width, int height, int format, int colorSpace)
{
    if (!m_Serializing && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureSubData2D(
                textureID, data, size, mipLevel, x, y, width, height, format, colorSpace);
        return;
    }
    MarkNotReusable();
    // The region and its mip level travel in the payload. This upload takes no flags, so its data
    // block is always written with false.
    const GfxUploadTextureSubData2DPayload upload {
        textureID, uint32_t(size), mipLevel, x, y, width, height, format, colorSpace};
    Writer().WriteCommand(kGfxCmd_UploadTextureSubData2D);
    Writer().WriteValue(upload);
    Writer().WriteDataBlock(data, uint32_t(size), false);
    Writer().Publish();
}

void GfxDeviceClient::UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize,
    int faceSize, int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    if (!m_Serializing && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureCube(
                textureID, data, size, faceDataSize, faceSize, format, mipCount, uploadFlags, colorSpace);
        return;
    }
    MarkNotReusable();
    // The faces share one data block of the total size, and the size of a single face goes along
    // so that the reader need not work it out from format and mip count.
    const GfxUploadTextureCubePayload upload {
        textureID, uint32_t(size), uint32_t(faceDataSize), faceSize, format, mipCount, uploadFlags, colorSpace};
    Writer().WriteCommand(kGfxCmd_UploadTextureCube);
    Writer().WriteValue(upload);
    Writer().WriteDataBlock(data, uint32_t(size), (uploadFlags & 1u) != 0);
    Writer().Publish();
}

void GfxDeviceClient::UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height,
    int depth, int format, int mipCount, uint32_t uploadFlags)
{
    if (!m_Serializing && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture3D(textureID, data, size, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    MarkNotReusable();
    // The whole volume is one data block. Unlike the other uploads, this one takes no colour
    // space, so none is sent.
    const GfxUploadTexture3DPayload upload {
        textureID, uint32_t(size), width, height, depth, format, mipCount, uploadFlags};
    Writer().WriteCommand(kGfxCmd_UploadTexture3D);
    Writer().WriteValue(upload);
    Writer().WriteDataBlock(data, uint32_t(size), (uploadFlags & 1u) != 0);
    Writer().Publish();
}

void GfxDeviceClient::DeleteTexture(int32_t textureID)
{
    // The deletion goes through the current writer and so keeps its place behind the commands
    // already written to that stream, including draws that still use the texture.
    if (m_Serializing)
    {
        WriteCommandValue(kGfxCmd_DeleteTexture, textureID);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DeleteTexture(textureID);
}

void GfxDeviceClient::RegisterNativeTexture(int32_t textureID, void* nativeTexture)
{
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_RegisterNativeTexture);
        // Only the texture ID and the native pointer are known here, so the remaining fields are
        // sent as zeros.
        Writer().WriteValue8(GfxRegisterNativeTexturePayload {textureID, 0, nativeTexture, 0, 0, {}});
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->RegisterNativeTexture(textureID, nativeTexture);
}

void GfxDeviceClient::UnregisterNativeTexture(int32_t textureID)
{
    if (m_Serializing)
    {
        WriteCommandValue(kGfxCmd_UnregisterNativeTexture, textureID);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->UnregisterNativeTexture(textureID);
}

SparseTextureInfo GfxDeviceClient::CreateSparseTexture(
    int32_t textureID, int width, int height, int format, int mipCount)
{
    MarkNotReusable();
    // The caller needs the result now, so the command goes to the live stream and not into a list
    // being recorded.
    if (!SerializesSynchronous())
        return m_RealDevice != nullptr ? m_RealDevice->CreateSparseTexture(textureID, width, height, format, mipCount)
                                       : SparseTextureInfo();
    // The worker fills this local through the pointer in the payload, so the wait has to come
    // before the return.
    SparseTextureInfo result;
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_CreateSparseTexture);
    live.WriteValue8(GfxCreateSparseTexturePayload {textureID, width, height, format, mipCount, 0, &result});
    WaitForLiveWorker();
    return result;
}

void GfxDeviceClient::UploadSparseTextureTile(
    int32_t textureID, int tileX, int tileY, int mipLevel, const uint8_t* data, size_t size)
{
    MarkNotReusable();
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadSparseTextureTile(textureID, tileX, tileY, mipLevel, data, size);
        return;
    }
    // Null data is sent as size 0 without a block, whatever size the caller gave. The reader has
    // to go by the sent size to know whether a block follows.
    const uint32_t sent = data != nullptr ? uint32_t(size) : 0u;
    Writer().WriteCommand(kGfxCmd_UploadSparseTextureTile);
    Writer().WriteValue(GfxUploadSparseTextureTilePayload {textureID, tileX, tileY, mipLevel, sent, 0});
    if (sent != 0)
        Writer().WriteDataBlock(data, sent, false);
}

bool GfxDeviceClient::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    if (!SerializesSynchronous())
        return m_RealDevice != nullptr && m_RealDevice->CaptureScreenshot(x, y, width, height, rgba32);
    // Starts at 0, so the call reports failure unless the worker writes another value. The pixels
    // go straight into the caller's rgba32, which must stay valid until the wait is over.
    uint8_t result = 0;
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_CaptureScreenshot);
    live.WriteValue8(GfxCaptureScreenshotPayload {x, y, width, height, rgba32, &result});
    WaitForLiveWorker();
    return result != 0;
}

bool GfxDeviceClient::ReadbackImage(
    ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
{
    if (!SerializesSynchronous())
        return m_RealDevice != nullptr
            && m_RealDevice->ReadbackImage(image, x, y, width, height, destinationX, destinationY);
    uint8_t result = 0;
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_ReadbackImage);
    // The image is passed by address, not copied. Holding the caller in the wait below keeps both
    // the image and the local result alive while the worker writes to them.
    live.WriteValue8(GfxReadbackImagePayload {&image, x, y, width, height, destinationX, destinationY, &result});
    WaitForLiveWorker();
    return result != 0;
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    if (!SerializesSynchronous())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->GetComputeBufferData(id, destination, size);
        return;
    }
    // The command consists of three separate values in the order ID, size and destination, and the
    // reader has to take them the same way. The size is widened to 64 bits, so its width in the
    // stream does not depend on size_t.
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_GetComputeBufferData);
    live.WriteValue(int32_t(id));
    live.WriteValue8(uint64_t(size));
    live.WriteValue8(destination);
    // The destination may be read only after this wait, and it must not be freed before.
    WaitForLiveWorker();
}
