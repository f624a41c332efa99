#include "Runtime/MeshRendering/MeshBatchSource.h"

#include "Runtime/MeshRendering/Mesh.h"

int MeshBatchSource::GetSubMeshCount() const
{
    return int(m_Mesh.GetSubMeshCount());
}

BatchSubMesh MeshBatchSource::GetSubMesh(int index) const
{
    const SubMesh& subMesh = m_Mesh.GetSubMesh(uint32_t(index));
    BatchSubMesh out;
    out.firstIndexByte = int32_t(subMesh.firstByte);
    out.indexCount = int32_t(subMesh.indexCount);
    out.firstVertex = int32_t(subMesh.firstVertex);
    out.vertexCount = int32_t(subMesh.vertexCount);
    out.baseVertex = int32_t(subMesh.baseVertex);
    out.topology = subMesh.topology;
    return out;
}

bool MeshBatchSource::HasCPUVertexData() const
{
    const SharedMeshData& shared = m_Mesh.GetSharedMeshData();
    return shared.m_VertexData.GetData() != nullptr && !shared.m_IndexBuffer.empty();
}

const BatchVertexSource& MeshBatchSource::GetVertexSource() const
{
    const VertexData& data = m_Mesh.GetSharedMeshData().m_VertexData;
    m_Source = BatchVertexSource();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = data.GetStream(stream);
        m_Source.streams[stream] = data.GetData() != nullptr ? data.GetData() + info.offset : nullptr;
        m_Source.strides[stream] = info.stride;
    }
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        m_Source.channels.channels[channel] = data.GetChannel(channel);
    return m_Source;
}

const uint16_t* MeshBatchSource::GetIndexData() const
{
    return m_Mesh.GetSharedMeshData().GetIndices();
}

bool MeshBatchSource::GetDrawBuffers(uint32_t channelMask, MeshDrawBuffers& buffers)
{
    return m_Mesh.GetDrawBuffers(buffers, channelMask);
}

ThreadSharedObject* MeshBatchSource::AcquireSharedMeshData()
{
    return m_Mesh.AcquireSharedMeshData();
}
