/*
 * Hands out short-lived vertex and index memory inside device buffers and draws from it. GetChunk
 * opens the buffer writes, ReleaseChunk closes them with the counts really used, and DrawChunk
 * then draws the result. What must last between these calls sits in a record found through the
 * handle, while each buffer list has one current buffer and offset shared by its chunks. A chunk
 * must therefore be released before the next is requested, because its place is taken from the
 * shared offset at release. ResetFrame rewinds the lists and keeps their buffers.
 */
#include "Runtime/MeshRendering/GenericDynamicVBO.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>

namespace
{
constexpr uint32_t kInitialChunkRecords = 64;

uint32_t RoundUpToStride(uint32_t value, uint32_t stride)
{
    // Works for strides that are not powers of two: 100 at stride 24 becomes 120. A stride of 0
    // leaves the value as it is and avoids a division by 0.
    return stride == 0 ? value : (value + stride - 1) / stride * stride;
}

uint32_t NextPowerOfTwo(uint32_t value)
{
    // 5000 gives 8192, and 0 gives 1. Doubling stops at the top bit, where another shift would
    // give 0 and never end the loop; a value above that is returned unchanged.
    uint32_t power = 1;
    while (power < value && power != 0x80000000u)
        power <<= 1;
    return power < value ? value : power;
}

bool DeviceDrawsQuads()
{
    return GetGraphicsCaps().hasNativeQuads;
}
} // namespace

GenericDynamicVBO::BufferList::BufferList(uint32_t minimum)
    : buffers(kMemGfxDevice)
    , minimumBytes(minimum)
{
    buffers.reserve(8);
}

// Any mode other than 2 is taken as 1. Mode 1 moves to another buffer for each allocation; mode 2
// places allocations one after another in a buffer until it is full.
GenericDynamicVBO::GenericDynamicVBO(
    GfxDevice& device, int bufferMode, uint32_t minimumVertexBytes, uint32_t minimumIndexBytes)
    : m_Device(device)
    , m_BufferMode(bufferMode == 2 ? 2 : 1)
    , m_VertexBuffers(minimumVertexBytes)
    , m_IndexBuffers(minimumIndexBytes)
    , m_Records {dynamic_array<DynamicVBOChunk>(kMemRenderer), dynamic_array<DynamicVBOChunk>(kMemRenderer)}
    , m_OtherThreadRecords(kMemRenderer)
    , m_QueuedRecords(kMemRenderer)
{
    for (dynamic_array<DynamicVBOChunk>* table :
        {&m_Records[0], &m_Records[1], &m_OtherThreadRecords, &m_QueuedRecords})
        table->reserve(kInitialChunkRecords);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    // The lists own their buffers, and the device must still exist here to delete them.
    for (BufferList* list : {&m_VertexBuffers, &m_IndexBuffers})
    {
        for (GfxBuffer* buffer : list->buffers)
            m_Device.DeleteBuffer(buffer);
    }
}

DynamicVBO* GenericDynamicVBO::Create(GfxDevice& device, int bufferMode, uint32_t vertexBytes, uint32_t indexBytes)
{
    return new GenericDynamicVBO(device, bufferMode, vertexBytes, indexBytes);
}

// On the main thread the low bit of the generation picks one of two tables. Only GetChunk passes
// create; the other callers get null for an id the table does not hold. The pointer is good until
// a later create, which may grow the table and move its records.
DynamicVBOChunk* GenericDynamicVBO::FindRecord(const DynamicVBOChunkHandle& chunk, bool create)
{
    if (!IsValidChunk(chunk))
        return nullptr;
    // Off the main thread its own ids and those of chunks queued by the main thread come from two
    // counters that both start at 0: the frame word (any-frame for its own) keeps them apart.
    dynamic_array<DynamicVBOChunk>& table = !IsCreatedOffMainThread() ? m_Records[GetChunkGeneration() & 1]
        : (chunk.frame & DynamicVBOChunkHandle::kAnyFrame) != 0       ? m_OtherThreadRecords
                                                                      : m_QueuedRecords;
    if (chunk.id >= table.size())
    {
        if (!create)
            return nullptr;
        // Grows at least twofold, so rising ids do not reallocate each time: id 64 at capacity 64
        // reserves 128.
        if (table.capacity() <= chunk.id)
            table.reserve(std::max<size_t>(size_t(chunk.id) + 1, 2 * table.capacity()));
        // Ids skipped on the way get default records.
        table.resize_initialized(size_t(chunk.id) + 1, DynamicVBOChunk());
    }
    return &table[chunk.id];
}

const DynamicVBOChunk* GenericDynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle& chunk) const
{
    // With create false the lookup changes no table, which makes the cast hold for a const object.
    return const_cast<GenericDynamicVBO*>(this)->FindRecord(chunk, false);
}

bool GenericDynamicVBO::GetChunk(
    uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& chunk)
{
    // The id has to be assigned first, as FindRecord looks the record up by it.
    AssignChunkID(chunk);
    chunk.vertexData = nullptr;
    chunk.indexData = nullptr;
    DynamicVBOChunk& record = *FindRecord(chunk, true);
    // Clears what an earlier chunk with the same id left behind.
    record = DynamicVBOChunk();
    record.stride = stride;
    record.topology = topology;
    record.indexed = indexCount != 0;
    record.vertexCount = vertexCount;
    record.indexCount = indexCount;

    bool ok = true;
    uint32_t deviceIndexBytes = 2 * indexCount;
    if (topology == kPrimitiveQuads && !DeviceDrawsQuads())
    {
        // Quads are written into staging indices and become triangles at release.
        record.emulatedQuads = true;
        // No index buffer space is taken yet: how many quads were really written is known only at
        // release. The staging array is shared, so it serves one chunk at a time.
        m_Indices.resize_uninitialized(indexCount);
        chunk.indexData = indexCount != 0 ? m_Indices.data() : nullptr;
        deviceIndexBytes = 0;
    }
    // A chunk without vertex bytes is no failure: the pointer stays null and the result is still
    // true.
    if (stride * vertexCount != 0)
    {
        chunk.vertexData = Allocate(m_VertexBuffers, false, stride * vertexCount, stride, record.vertexBuffer);
        record.vertexWriteOpen = chunk.vertexData != nullptr;
        ok = chunk.vertexData != nullptr;
    }
    if (ok && deviceIndexBytes != 0)
    {
        chunk.indexData = Allocate(m_IndexBuffers, true, deviceIndexBytes, stride, record.indexBuffer);
        record.indexWriteOpen = chunk.indexData != nullptr;
        ok = chunk.indexData != nullptr;
    }
    if (!ok)
    {
        // When the index allocation fails the vertex write is already open. Committing with zero
        // counts closes it without moving the offsets, and the zeroed record makes DrawChunk
        // return at once.
        CommitChunk(record, 0, 0);
        record.vertexCount = record.indexCount = 0;
        chunk.vertexData = nullptr;
        chunk.indexData = nullptr;
        return false;
    }
    return true;
}

void* GenericDynamicVBO::Allocate(BufferList& list, bool indices, uint32_t bytes, uint32_t stride,
    GfxBuffer*& recordBuffer)
{
    if (m_BufferMode == 1)
    {
        list.current += 1;
        list.offset = 0;
    }
    else if (list.current == -1)
        list.current = 0;
    else
    {
        list.offset = RoundUpToStride(list.offset, stride);
        // Indices must start on a whole index even after an odd vertex stride.
        if (indices)
            list.offset = RoundUpToStride(list.offset, 2);
        // Summed in 64 bits so that it cannot wrap. An allocation that would fill the buffer
        // exactly also moves on: 96 bytes at offset 4000 of 4096.
        if (size_t(list.current) < list.buffers.size()
            && int64_t(list.offset) + int64_t(bytes) >= list.buffers[size_t(list.current)]->size)
        {
            list.current += 1;
            list.offset = 0;
        }
    }
    if (size_t(list.current) >= list.buffers.size())
    {
        GfxBuffer* created = indices ? static_cast<GfxBuffer*>(m_Device.CreateIndexBuffer())
                                     : static_cast<GfxBuffer*>(m_Device.CreateVertexBuffer());
        if (created == nullptr)
            return nullptr;
        list.buffers.push_back(created);
        list.current = int64_t(list.buffers.size()) - 1;
    }
    GfxBuffer* buffer = list.buffers[size_t(list.current)];
    const uint32_t amount = std::max(bytes, list.minimumBytes);
    // Mode 1 resizes whenever the size differs from the amount, while mode 2 only grows, to a
    // power of two. The amount is never below the list's minimum.
    if (m_BufferMode == 1 && buffer->size != int64_t(amount))
        m_Device.UpdateBuffer(buffer, m_BufferMode, 1, amount, nullptr, 0);
    else if (m_BufferMode == 2 && buffer->size < int64_t(amount))
        m_Device.UpdateBuffer(buffer, m_BufferMode, 1, NextPowerOfTwo(amount), nullptr, 0);
    // Checks the size after the update, so a buffer that did not reach it fails the allocation
    // instead of being written past its end.
    if (buffer->size < int64_t(list.offset) + int64_t(bytes))
        return nullptr;
    recordBuffer = buffer;
    return m_Device.BeginBufferWrite(buffer, list.offset, bytes);
}

void GenericDynamicVBO::CommitChunk(DynamicVBOChunk& record, uint32_t vertexCount, uint32_t indexCount)
{
    // Each offset is recorded before it moves on. It moves by the counts used, not those
    // requested: 40 of 100 vertices at stride 24 advance it by 960 bytes, and in mode 2 the next
    // chunk can use the rest.
    record.vertexByteOffset = m_VertexBuffers.offset;
    m_VertexBuffers.offset += record.stride * vertexCount;
    record.indexByteOffset = m_IndexBuffers.offset;
    m_IndexBuffers.offset += 2 * indexCount;
    if (record.vertexWriteOpen)
        m_Device.EndBufferWrite(record.vertexBuffer, size_t(record.stride) * vertexCount);
    if (record.indexWriteOpen)
        m_Device.EndBufferWrite(record.indexBuffer, size_t(2) * indexCount);
    record.vertexWriteOpen = false;
    record.indexWriteOpen = false;
}

// Each whole quad a, b, c, d (staged indices, or 4 consecutive vertices) becomes a, b, c, a, c, d.
bool GenericDynamicVBO::ConvertQuads(DynamicVBOChunk& record)
{
    // Read before the record is marked as indexed below, since it decides where the corners come
    // from.
    const bool staged = record.indexed;
    const uint32_t corners = staged ? record.indexCount : record.vertexCount;
    // An incomplete last quad is dropped: 10 corners make 2 quads.
    const uint32_t quads = std::min<uint32_t>(corners, staged ? uint32_t(m_Indices.size()) : corners) / 4;
    record.topology = kPrimitiveTriangles;
    record.indexed = true;
    record.indexCount = 0;
    uint16_t* out = nullptr;
    if (quads != 0)
    {
        // Six 2-byte indices a quad. The write opened here is closed by CommitChunk.
        out = static_cast<uint16_t*>(Allocate(m_IndexBuffers, true, 12 * quads, record.stride, record.indexBuffer));
        record.indexWriteOpen = out != nullptr;
    }
    // If the allocation failed, the index count stays 0 and DrawChunk skips the chunk.
    if (out != nullptr)
    {
        for (uint32_t quad = 0; quad < quads; ++quad)
        {
            const uint16_t first = uint16_t(4 * quad);
            const uint16_t a = staged ? m_Indices[4 * quad] : first;
            const uint16_t b = staged ? m_Indices[4 * quad + 1] : uint16_t(first + 1);
            const uint16_t c = staged ? m_Indices[4 * quad + 2] : uint16_t(first + 2);
            const uint16_t d = staged ? m_Indices[4 * quad + 3] : uint16_t(first + 3);
            const uint16_t triangles[6] = {a, b, c, a, c, d};
            std::copy(triangles, triangles + 6, out + 6 * quad);
        }
        record.indexCount = 6 * quads;
    }
    m_Indices.clear_dealloc();
    return out != nullptr || quads == 0;
}

void GenericDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunk* record = FindRecord(chunk, false);
    if (record == nullptr)
        return;
    // Never more than was asked for.
    record->vertexCount = std::min(vertexCount, record->vertexCount);
    record->indexCount = std::min(indexCount, record->indexCount);
    // Comes after the counts are cut, because the conversion works from them, and before the
    // commit, which records the index offset and closes the conversion's write.
    if (record->emulatedQuads)
    {
        ConvertQuads(*record);
        record->emulatedQuads = false;
    }
    CommitChunk(*record, record->vertexCount, record->indexCount);
}

void GenericDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding,
    uint32_t channelMask, VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount)
{
    const DynamicVBOChunk* record = FindRecord(chunk, false);
    if (record == nullptr || record->vertexCount == 0 || (record->indexed && record->indexCount == 0))
        return;
    DynamicVBODrawRange whole;
    whole.indexCount = int32_t(record->indexCount);
    whole.vertexCount = int32_t(record->vertexCount);
    // No ranges means the whole chunk.
    if (ranges == nullptr || rangeCount <= 0)
    {
        ranges = &whole;
        rangeCount = 1;
    }

    const uint32_t stride = std::max<uint32_t>(record->stride, 1);
    // Up to 8 ranges need no heap memory.
    DeviceDrawRange onStack[8];
    dynamic_array<DeviceDrawRange> onHeap(kMemTempAlloc);
    DeviceDrawRange* converted = onStack;
    if (rangeCount > 8)
    {
        onHeap.resize_initialized(size_t(rangeCount));
        converted = onHeap.data();
    }
    int32_t maxVertex = 0;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DynamicVBODrawRange& in = ranges[i];
        DeviceDrawRange& out = converted[i];
        out = DeviceDrawRange();
        out.topology = record->topology;
        out.vertexCount = in.vertexCount;
        // Offsets round up to whole vertices of the chunk's stride.
        if (record->indexed)
        {
            // Device ranges count index positions in bytes from the start of the buffer, so the
            // chunk's own offset is added to 2 bytes per index.
            out.firstIndexByte = int32_t(record->indexByteOffset) + 2 * in.firstIndex;
            out.indexCount = in.indexCount;
            // The stream is bound from the start of the buffer, so the chunk's place goes into the
            // vertex number. Offset 960 at stride 24 with base vertex 2 gives (23 + 960 + 48) / 24
            // = 42, which is 40 + 2.
            out.baseVertex = int32_t((stride - 1 + record->vertexByteOffset + uint32_t(in.baseVertex) * stride) / stride);
        }
        else
            out.firstVertex
                = int32_t((stride - 1 + record->vertexByteOffset + uint32_t(in.firstVertex) * stride) / stride);
        // The furthest vertex end over all ranges, counted from the start of the buffer, for the
        // default streams added below.
        maxVertex = std::max(maxVertex, out.baseVertex + out.firstVertex + out.vertexCount);
    }

    MeshBuffers buffers;
    buffers.indexBuffer = record->indexed ? record->indexBuffer : nullptr;
    buffers.streams[0] = VertexStreamSource {static_cast<VertexBuffer*>(record->vertexBuffer), stride};
    buffers.streamCount = 1;
    if (!AddDefaultVertexStreams(m_Device, buffers, maxVertex, binding.channelMask, channelMask))
        return;
    m_Device.DrawBuffers(
        buffers.indexBuffer, buffers.streams, buffers.streamCount, converted, rangeCount, declaration, binding);
}

void GenericDynamicVBO::ResetFrame(uint32_t frameIndex)
{
    DynamicVBO::ResetFrame(frameIndex);
    // The generation has already advanced: the table of the one that ended is emptied, and the
    // new one's was emptied a frame ago.
    m_Records[(GetChunkGeneration() + 1) & 1].resize_initialized(0);
    // These two are not split by generation, so their records last only until the next reset.
    m_OtherThreadRecords.resize_initialized(0);
    m_QueuedRecords.resize_initialized(0);
    for (BufferList* list : {&m_VertexBuffers, &m_IndexBuffers})
    {
        // A list not yet used keeps its -1, so its first allocation still takes the starting path.
        if (list->current != -1)
            list->current = 0;
        list->offset = 0;
    }
}
