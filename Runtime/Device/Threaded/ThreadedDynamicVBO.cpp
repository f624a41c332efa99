#include "Runtime/Device/Threaded/ThreadedDynamicVBO.h"

#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client)
    : m_Client(client)
    , m_VertexStaging(kMemTempAlloc)
    , m_IndexStaging(kMemTempAlloc)
{
}

ThreadedDynamicVBO::~ThreadedDynamicVBO() = default;

DynamicVBO& ThreadedDynamicVBO::RealDynamicVBO()
{
    GfxDevice* real = m_Client.GetRealDevice();
    return real != nullptr ? real->GetDynamicVBO() : *this;
}

bool ThreadedDynamicVBO::GetChunk(
    uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& chunk)
{
    if (!m_Client.IsSerializing())
    {
        DynamicVBO& real = RealDynamicVBO();
        return &real != this && real.GetChunk(stride, vertexCount, indexCount, topology, chunk);
    }
    m_Stride = stride;
    m_Topology = static_cast<uint32_t>(topology);
    chunk = NewChunkHandle();
    bool result = true;
    if (vertexCount != 0)
    {
        m_VertexStaging.resize_uninitialized(size_t(stride) * vertexCount);
        chunk.vertexData = m_VertexStaging.data();
        result = chunk.vertexData != nullptr;
    }
    if (indexCount != 0)
    {
        m_IndexStaging.resize_uninitialized(indexCount);
        chunk.indexData = m_IndexStaging.data();
        result = result && chunk.indexData != nullptr;
    }
    m_ChunkValid = result;
    return result;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Client.IsSerializing())
    {
        DynamicVBO& real = RealDynamicVBO();
        if (&real != this)
            real.ReleaseChunk(chunk, vertexCount, indexCount);
        return;
    }
    m_ReleasedVertexCount = vertexCount;
    m_ReleasedIndexCount = indexCount;
    m_ChunkValid = false;
    // Reserved indices of which none were written leave nothing drawable.
    if (vertexCount != 0 && (indexCount != 0 || m_IndexStaging.empty()))
    {
        GfxCommandWriter& writer = m_Client.Writer();
        const GfxDynamicVBOReleasePayload release {m_Stride, vertexCount, indexCount, m_Topology, chunk};
        writer.WriteCommand(kGfxCmd_DynamicVBOReleaseChunk);
        writer.WriteValue8(release);
        // Always large blocks, so a chunk larger than the ring still passes while the worker reads.
        writer.WriteLargeBlock(m_VertexStaging.data(), vertexCount * m_Stride);
        if (indexCount != 0)
            writer.WriteLargeBlock(m_IndexStaging.data(), indexCount * uint32_t(sizeof(uint16_t)));
        writer.Publish();
    }
    else
        m_ReleasedVertexCount = 0; // the worker never had the chunk: its draws send nothing
    m_VertexStaging.clear_dealloc();
    m_IndexStaging.clear_dealloc();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding,
    uint32_t channelMask, VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount)
{
    auto* clientDeclaration = static_cast<ThreadedVertexDeclaration*>(declaration);
    if (!m_Client.IsSerializing())
    {
        DynamicVBO& real = RealDynamicVBO();
        if (&real != this)
            real.DrawChunk(chunk, binding, channelMask,
                clientDeclaration != nullptr ? clientDeclaration->realDeclaration : nullptr, ranges, rangeCount);
        return;
    }
    m_Client.BeforeDrawCall();
    const bool hasRanges = ranges != nullptr && rangeCount > 0;
    const uint32_t vertexCount = hasRanges ? uint32_t(ranges[0].vertexCount) : m_ReleasedVertexCount;
    if (vertexCount == 0)
        return;
    GfxDynamicVBODrawPayload draw {};
    draw.channels = binding;
    draw.channelMask = channelMask;
    draw.declaration = clientDeclaration;
    draw.chunk = chunk;
    draw.rangeCount = hasRanges ? uint32_t(rangeCount) : 0;
    GfxCommandWriter& writer = m_Client.Writer();
    writer.WriteCommand(kGfxCmd_DynamicVBODrawChunk);
    writer.WriteValue8(draw);
    if (hasRanges)
        writer.WriteItem(ranges, uint32_t(rangeCount) * uint32_t(sizeof(DynamicVBODrawRange)));
    writer.Publish();
}
