#include "Runtime/MeshRendering/SharedMeshData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

SharedMeshData::SharedMeshData(MemoryLabel label)
    : m_BindPose(label)
    , m_Skin(label)
    , m_Skin2(label)
    , m_Skin1(label)
{
}

SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : m_VertexData(source.m_VertexData)
    , m_IndexBuffer(source.m_IndexBuffer)
    , m_SubMeshes(source.m_SubMeshes)
    , m_BindPose(source.m_BindPose)
    , m_Skin(source.m_Skin)
    , m_Skin2(source.m_Skin2)
    , m_Skin1(source.m_Skin1)
{
}

SharedMeshData::SharedMeshData(const SharedMeshData& source, VertexData::LayoutOnly)
    : m_VertexData(source.m_VertexData, VertexData::LayoutOnly {})
    , m_BindPose(source.m_BindPose)
    , m_Skin(source.m_Skin)
    , m_Skin2(source.m_Skin2)
    , m_Skin1(source.m_Skin1)
{
}

SharedMeshData* SharedMeshData::CreateForClearing(const SharedMeshData& source)
{
    void* memory = MallocLabeled(sizeof(SharedMeshData), 16, kMemVertexData, 0, __FILE__, __LINE__);
    return new (memory) SharedMeshData(source, VertexData::LayoutOnly {});
}

SharedMeshData* SharedMeshData::Create(MemoryLabel label, const SharedMeshData* source)
{
    void* memory = MallocLabeled(sizeof(SharedMeshData), 16, kMemVertexData, 0, __FILE__, __LINE__);
    return source != nullptr ? new (memory) SharedMeshData(*source) : new (memory) SharedMeshData(label);
}

DrawBuffersRange SubMeshDrawRange(const SubMesh& subMesh, bool tessellationActive)
{
    DrawBuffersRange range;
    range.topology = subMesh.topology;
    range.firstIndexByte = int32_t(subMesh.firstByte);
    range.indexCount = int32_t(subMesh.indexCount);
    range.baseVertex = int32_t(subMesh.baseVertex);
    range.firstVertex = int32_t(subMesh.firstVertex);
    range.vertexCount = int32_t(subMesh.vertexCount);
    range.instanceCount = subMesh.instanceCount == 0 ? 1 : int32_t(subMesh.instanceCount);
    if ((subMesh.topology == kMeshTopologyTriangleStrip && tessellationActive)
        || (subMesh.topology == kMeshTopologyQuads && !tessellationActive))
    {
        range.topology = kMeshTopologyTriangles;
        range.firstIndexByte = int32_t(subMesh.converted.firstByte);
        range.indexCount = int32_t(subMesh.converted.indexCount);
    }
    return range;
}
