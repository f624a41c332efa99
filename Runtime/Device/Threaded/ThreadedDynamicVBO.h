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
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);
    ~ThreadedDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
        DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding, uint32_t channelMask,
        VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount) override;

    bool IsChunkStaged() const { return m_ChunkValid; }
    size_t GetStagedVertexBytes() const { return m_VertexStaging.size(); }

private:
    DynamicVBO& RealDynamicVBO();

    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_VertexStaging;
    dynamic_array<uint16_t> m_IndexStaging;
    uint32_t m_ReleasedVertexCount = 0;
    uint32_t m_ReleasedIndexCount = 0;
    uint32_t m_Stride = 0;
    uint32_t m_Topology = 0;
    bool m_ChunkValid = false;
};
