/*
 * Creates, fills, maps, names and deletes the index and vertex buffers of the Metal device. Each
 * buffer holds an array of copies with one current index: static usage keeps copy 0 only, while
 * other usages fill them all so that writes can move to another copy in each new frame.
 * UpdateBuffer sets up the storage, then BeginBufferWrite hands out a pointer into the current
 * copy and EndBufferWrite closes that mapping. Frame numbers from the global Metal state decide
 * whether the GPU may still be reading a copy.
 */
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/Metal/BufferMetalImpl.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"

#include <cstring>

IndexBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    auto* buffer = NewLabelled<BufferMetalImpl<IndexBuffer>>(kMemGfxDevice, GetMetalState().device);
    LinkBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    auto* buffer = NewLabelled<BufferMetalImpl<VertexBuffer>>(kMemGfxDevice, GetMetalState().device);
    LinkBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t)
{
    MetalBufferCopies* copies = MetalCopiesOf(buffer);
    if (copies == nullptr)
        return;
    // Any usage but static gets storage in all kCopyCount copies, each with the same data, so a
    // later rotation finds a filled buffer.
    copies->multiCopy = usage != kGfxBufferUsageStatic;
    const int fill = copies->multiCopy ? MetalBufferCopies::kCopyCount : 1;
    for (int i = 0; i < fill; ++i)
    {
        mtl::BufferRef& storage = copies->copies[i].buffer;
        // Only dynamic and stream buffers of an unchanged size and usage are written in place.
        const bool remake = storage == nullptr || storage->length() != size || usage != buffer->usage
            || (usage != kGfxBufferUsageDynamic && usage != kGfxBufferUsageStream);
        if (remake)
            storage
                = data != nullptr ? Device().newBufferWithBytes(data, size, 0) : Device().newBufferWithLength(size, 0);
        else if (data != nullptr)
            std::memcpy(storage->contents(), data, size);
        buffer->size = storage != nullptr ? int64_t(storage->length()) : 0;
    }
    // Drops storage left from an earlier non-static usage; currentIndex then returns to 0, the one
    // copy a static buffer still has.
    for (int i = fill; i < MetalBufferCopies::kCopyCount; ++i)
        copies->copies[i] = MetalBufferCopies::Copy();
    if (!copies->multiCopy)
        copies->currentIndex = 0;
    buffer->usage = usage;
    buffer->mode = mode;
    if (data != nullptr)
        frameStats.AddBufferUpload(buffer->kind == kGfxBufferIndex, size);
}

void* GfxDeviceMetal::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    MetalBufferCopies* copies = MetalCopiesOf(buffer);
    if (copies == nullptr)
        return nullptr;
    const MetalGlobalState& state = GetMetalState();
    const int32_t frame = state.frameNumber.load();
    // Rotates at most once per frame, so a second write in the same frame lands in the same copy
    // and keeps what the first one wrote.
    if (copies->multiCopy && copies->lastRotationFrame != frame)
    {
        copies->lastRotationFrame = frame;
        copies->currentIndex = (copies->currentIndex + 1) % MetalBufferCopies::kCopyCount;
        MetalBufferCopies::Copy& next = copies->copies[copies->currentIndex];
        // The GPU may still read this copy: a fresh buffer from its contents instead of a wait,
        // so the bytes this write leaves alone keep their values.
        if (next.buffer != nullptr && next.frame > state.completedFrame.load())
            next.buffer = Device().newBufferWithBytes(next.buffer->contents(), next.buffer->length(), 0);
        // Remembers the frame that uses this copy. If it was stamped in frame 10 and the GPU has
        // completed frame 8 when its turn returns, 10 > 8 and the storage is replaced.
        next.frame = frame;
    }
    MetalBufferCopies::Copy& current = copies->copies[copies->currentIndex];
    // The range may end exactly at the buffer's end: in 256 bytes, offset 192 with size 64 passes
    // and size 65 returns null. Callers must handle null, which also means the copy has no
    // storage.
    if (current.buffer == nullptr || offset + size > current.buffer->length())
        return nullptr;
    current.mappedOffset = int64_t(offset);
    current.mappedSize = int64_t(size);
    frameStats.AddBufferUpload(buffer->kind == kGfxBufferIndex, size_t(buffer->size));
    return static_cast<uint8_t*>(current.buffer->contents()) + offset;
}

void GfxDeviceMetal::EndBufferWrite(GfxBuffer* buffer, size_t)
{
    // The memory is shared with the GPU: nothing to flush.
    if (MetalBufferCopies* copies = MetalCopiesOf(buffer))
    {
        // -1 marks the copy as having no mapped range.
        copies->copies[copies->currentIndex].mappedOffset = -1;
        copies->copies[copies->currentIndex].mappedSize = -1;
    }
}

void GfxDeviceMetal::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Undoes the LinkBuffer done at creation, and has to come first because it needs the live
    // object.
    UnlinkBuffer(buffer);
    // The kind picks the concrete type, so the buffer is destroyed as the type it was allocated
    // as, under the same memory label.
    if (buffer->kind == kGfxBufferIndex)
        DeleteLabelled(static_cast<BufferMetalImpl<IndexBuffer>*>(buffer), kMemGfxDevice);
    else
        DeleteLabelled(static_cast<BufferMetalImpl<VertexBuffer>*>(buffer), kMemGfxDevice);
}

void GfxDeviceMetal::SetBufferName(GfxBuffer* buffer, const char* name)
{
    MetalBufferCopies* copies = MetalCopiesOf(buffer);
    // The label goes to the current copy; a null name becomes an empty label.
    if (copies != nullptr && copies->CurrentBuffer() != nullptr)
        copies->CurrentBuffer()->label = name != nullptr ? name : "";
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    return m_Declarations->GetVertexDeclaration(layout);
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO()
{
    return CreateInstalledDynamicVBO(*this, 2, 0x400000, 0x10000);
}
