#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/DynamicVBO.h"

#include <cstdint>

class GfxBuffer;
class GfxDevice;

// The record behind a chunk handle: what was asked, what was committed and where it lies.
struct DynamicVBOChunk
{
    bool indexed = false;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t topology = -1;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t vertexByteOffset = 0;
    uint32_t indexByteOffset = 0;
    bool vertexWriteOpen = false;
    bool indexWriteOpen = false;
    bool emulatedQuads = false;
};

// The dynamic VBO over ordinary device buffers. Mode 1 gives each chunk a buffer of its own,
// sized exactly and reused at the same position next frame; mode 2 fills large buffers (powers of
// two at or above the minimums) front to back, each chunk starting on a whole vertex of its own
// stride so that it draws with a base vertex. Quads become triangles at release where the
// device has no quads.
//
// Threads: the thread that made it; only the main thread's chunk ids are atomic (job threads make
// handles). One made on a device worker keeps its records in a table of their own, valid in
// any frame until its own frame reset, and keeps the ids that queued chunks arrive with.
class GenericDynamicVBO : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, int bufferMode, uint32_t minimumVertexBytes, uint32_t minimumIndexBytes);
    ~GenericDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
        DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    // Ranges count indices and vertices from the chunk's start: firstIndex and indexCount in
    // indices, baseVertex (indexed) or firstVertex (not indexed) in vertices.
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding, uint32_t channelMask,
        VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount) override;
    void ResetFrame(uint32_t frameIndex) override;

    // The record of a chunk of this frame, null for an unknown or stale handle.
    const DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle& chunk) const;
    int GetBufferMode() const { return m_BufferMode; }
    size_t GetVertexBufferCount() const { return m_VertexBuffers.buffers.size(); }
    GfxBuffer* GetVertexBuffer(size_t index) const { return m_VertexBuffers.buffers[index]; }

    // The creator the device calls (installed by RegisterMeshRendering).
    static DynamicVBO* Create(GfxDevice& device, int bufferMode, uint32_t vertexBytes, uint32_t indexBytes);

private:
    struct BufferList
    {
        explicit BufferList(uint32_t minimum);
        dynamic_array<GfxBuffer*> buffers;
        uint32_t offset = 0;
        int64_t current = -1;
        uint32_t minimumBytes = 0;
    };

    DynamicVBOChunk* FindRecord(const DynamicVBOChunkHandle& chunk, bool create);
    void* Allocate(BufferList& list, bool indices, uint32_t bytes, uint32_t stride, GfxBuffer*& recordBuffer);
    void CommitChunk(DynamicVBOChunk& record, uint32_t vertexCount, uint32_t indexCount);
    bool ConvertQuads(DynamicVBOChunk& record);

    GfxDevice& m_Device;
    int m_BufferMode;
    BufferList m_VertexBuffers;
    BufferList m_IndexBuffers;
    dynamic_array<DynamicVBOChunk> m_Records[2]; // by the parity of the chunk generation
    dynamic_array<DynamicVBOChunk> m_OtherThreadRecords; // its own chunks, off the main thread
    dynamic_array<DynamicVBOChunk> m_QueuedRecords; // chunks named by the main thread, off it
};
