#include "Runtime/MeshRendering/MeshBatchSource.h"

#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshRendererNodeData.h"

const SharedMeshData& MeshBatchSource::Shared() const
{
    return m_Mesh != nullptr ? m_Mesh->GetSharedMeshData() : *m_Node->mesh;
}

int MeshBatchSource::GetSubMeshCount() const
{
    return int(Shared().m_SubMeshes.size());
}

BatchSubMesh MeshBatchSource::GetSubMesh(int index) const
{
    const SubMesh& subMesh = Shared().m_SubMeshes[size_t(index)];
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
    const SharedMeshData& shared = Shared();
    return shared.m_VertexData.GetData() != nullptr && !shared.m_IndexBuffer.empty();
}

bool MeshBatchSource::CanBatchSubMesh(int32_t subsetIndex) const
{
    if (GetSubMeshCount() == 0 || !HasCPUVertexData())
        return false;
    return GetSubMesh(ClampSubMeshIndex(*this, subsetIndex)).topology == kMeshTopologyTriangles;
}

const BatchVertexSource& MeshBatchSource::GetVertexSource() const
{
    const VertexData& data = Shared().m_VertexData;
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
    return Shared().GetIndices();
}

bool MeshBatchSource::GetDrawBuffers(uint32_t channelMask, MeshDrawBuffers& buffers)
{
    if (m_Mesh != nullptr)
        return m_Mesh->GetDrawBuffers(buffers, channelMask);
    return GetDrawBuffersFromNodeData(*m_Node, channelMask, buffers, false);
}

ThreadSharedObject* MeshBatchSource::AcquireSharedMeshData()
{
    if (m_Mesh != nullptr)
        return m_Mesh->AcquireSharedMeshData();
    m_Node->mesh->AddRef();
    return m_Node->mesh;
}
