#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/DynamicVBO.h"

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
    size_t GetStagedVertexBytes() const { return vertexStaging.size(); }

private:
    DynamicVBO& RealDynamicVBO();

    GfxDeviceClient& client;
    dynamic_array<uint8_t> vertexStaging;
    dynamic_array<uint16_t> indexStaging;
    uint32_t releasedVertexCount = 0;
    uint32_t releasedIndexCount = 0;
    uint32_t stride = 0;
    uint32_t topology = 0;
    bool chunkValid = false;
};
