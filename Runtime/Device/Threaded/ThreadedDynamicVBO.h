#pragma once

#include "Runtime/Device/DynamicVBO.h"

#include <cstddef>
#include <cstdint>

class GfxDeviceClient;

// The client device's dynamic VBO. While the client serializes, a chunk is staging memory on the
// calling thread: its release sends the written bytes to the worker, which copies them into a
// chunk of the real device's dynamic VBO under the id the chunk was given here, and a draw
// sends a draw record naming that id. Otherwise every call goes to the real dynamic VBO.
//
// Threads: the thread that uses the client device.
class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& owner);
    ~ThreadedDynamicVBO() override;

    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexCount, int chunkTopology,
        DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding, uint32_t channelMask,
        VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount) override;

    bool IsChunkStaged() const { return chunkValid; }
    size_t GetStagedVertexBytes() const { return vertexStaging.size; }

private:
    // Temporary-label memory at 32-byte alignment, which the caller writes vertices or indices
    // into; it grows by reallocation and is freed at every release.
    struct Staging
    {
        void* Resize(size_t bytes);
        void Free();
        void* memory = nullptr;
        size_t capacity = 0;
        size_t size = 0;
    };

    DynamicVBO& RealDynamicVBO();

    GfxDeviceClient& client;
    Staging vertexStaging;
    Staging indexStaging;
    uint32_t releasedVertexCount = 0;
    uint32_t releasedIndexCount = 0;
    uint32_t stride = 0;
    uint32_t topology = 0;
    bool chunkValid = false;
};
