#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class VertexDeclaration;
struct VertexChannelBinding;

// A piece of the dynamic VBO's per-frame memory: where to write vertices and 16-bit indices.
// The id names the chunk (kNoChunkID: none); the frame word says which frame handed it out
// (top bit set: from a dynamic VBO that lives off the main thread, valid in any frame).
struct DynamicVBOChunkHandle
{
    static constexpr uint32_t kNoChunkID = 0xFFFFFFFFu;
    static constexpr uint32_t kAnyFrame = 0x80000000u;

    void* vertexData = nullptr;
    void* indexData = nullptr;
    uint32_t id = kNoChunkID;
    uint32_t frame = 0;

    bool HasMemory() const { return vertexData != nullptr || indexData != nullptr; }
};
static_assert(sizeof(DynamicVBOChunkHandle) == 24);

// One draw of a committed chunk: indices [firstIndex, firstIndex + indexCount) over
// vertexCount vertices from firstVertex, offset by baseVertex.
struct DynamicVBODrawRange
{
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t vertexCount = 0;
    int32_t baseVertex = 0;
    int32_t firstVertex = 0;
};
static_assert(sizeof(DynamicVBODrawRange) == 20);

// The device's per-frame vertex and index chunk allocator. The base part hands out chunk ids and
// tells whether a chunk record is still valid; a real one (built over a back end's buffers by
// the mesh code, created through the installed creator) reserves memory. The base itself has no
// memory: it grants no chunk, so whatever asks for one draws nothing. The device owns the
// object and destroys it through this base. Main thread unless created off it.
class DynamicVBO
{
public:
    DynamicVBO();
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;
    virtual ~DynamicVBO();

    // Reserves vertexCount vertices of `stride` bytes and indexCount 16-bit indices for drawing
    // with `topology`; true when the memory was obtained (the record then points at it).
    virtual bool GetChunk(
        uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& chunk);
    // Commits the amounts written into the chunk.
    virtual void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount);
    // Draws the committed chunk: the given ranges, or the whole chunk without them.
    virtual void DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding,
        uint32_t channelMask, VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount);
    // A frame ended; frameIndex is cut to 16 bits by the device. The base part restarts the ids
    // of a dynamic VBO that lives off the main thread; overrides call it first.
    virtual void ResetFrame(uint32_t frameIndex);

    // False for a record without an id; true on a dynamic VBO that lives off the main thread;
    // otherwise true only for a record of any frame or of the current chunk generation.
    bool IsValidChunk(const DynamicVBOChunkHandle& chunk) const;
    bool IsCreatedOffMainThread() const { return m_CreatedOffMainThread; }

    // The process-wide chunk generation (the frame counter). The per-frame reset advances it,
    // restarts the ids and answers the counter it had.
    static uint32_t GetChunkGeneration();
    static uint32_t AdvanceFrame();

    // A fresh record without memory. Ids count from 0: off the main thread this VBO's own count
    // (frame word kAnyFrame); otherwise the process-wide count of the generation, which job
    // threads may take from at the same time (frame word: the generation).
    DynamicVBOChunkHandle NewChunkHandle();

protected:
    // Gives a record without an id (or, on the main thread's dynamic VBO, one of an earlier
    // generation) a fresh id and frame word, with both pointers cleared; keeps a valid one, and
    // off the main thread any id it carries (a chunk named by the thread that queued it).
    void AssignChunkID(DynamicVBOChunkHandle& chunk);

    dynamic_array<uint16_t> m_Indices; // scratch indices, temporary label
    bool m_ChunkInUse = false;

private:
    bool m_CreatedOffMainThread = false;
    uint32_t m_OwnChunkCounter = 0;
};

class GfxDevice;

// The creator of the device's real dynamic VBO, installed by the library that builds it. Buffer
// mode and the initial vertex and index chunk sizes are what the back end asks for (OpenGL ES:
// mode 2 with 1 MiB and 64 KiB when buffers are mapped, else mode 1 with 0 and 0).
using DynamicVBOCreator = DynamicVBO* (*)(GfxDevice& device, int bufferMode, uint32_t vertexChunkBytes,
    uint32_t indexChunkBytes);
void SetDynamicVBOCreator(DynamicVBOCreator creator);
// The installed creator's object, or a base DynamicVBO (which grants no chunk) without one.
DynamicVBO* CreateInstalledDynamicVBO(
    GfxDevice& device, int bufferMode, uint32_t vertexChunkBytes, uint32_t indexChunkBytes);
