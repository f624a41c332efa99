#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/MeshRendering/MeshTransferHelpers.h"
#include "Runtime/MeshRendering/VertexData.h"

#include <type_traits>

class TypeTreeReadTransfer;

#include <cstdint>

// Submesh topologies.
enum MeshTopology : int32_t
{
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};

// One run of a mesh's 16-bit indices. The first seven fields are the device's draw range; the
// converted range is where the triangle list made from a strip or quad submesh lies in the
// uploaded index buffer.
struct SubMesh
{
    int32_t topology = kMeshTopologyTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 0;
    struct
    {
        uint32_t firstByte = 0;
        uint32_t indexCount = 0;
    } converted;
    AABB localAABB;

    // Stored: firstByte, indexCount, topology, firstVertex, vertexCount, localAABB; 44 bytes.
    // Version 1 kept "isTriStrip" in place of the topology.
    static constexpr size_t kMinimumStreamedSize = 44;
    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        TransferMeshAABB(transfer, localAABB, "localAABB");
        if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
        {
            // A version-1 submesh without the flag keeps the topology it stored.
            if (transfer.IsStoredVersion(1) && HasStoredField(transfer, "isTriStrip"))
            {
                uint32_t isTriStrip = 0;
                transfer.Transfer(isTriStrip, "isTriStrip");
                topology = isTriStrip != 0 ? kMeshTopologyTriangleStrip : kMeshTopologyTriangles;
            }
        }
    }
};

// The submesh's draw range; a quad submesh (or a strip one under tessellation) as its
// triangle-list copy.
DeviceDrawRange SubMeshDrawRange(const SubMesh& subMesh, bool tessellationActive);

struct BoneInfluence
{
    float weight[4] = {};
    int32_t boneIndex[4] = {};

    static constexpr size_t kMinimumStreamedSize = 32;
    static const char* GetTypeString() { return "BoneInfluence"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static constexpr const char* kBones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(weight[i], kWeights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(boneIndex[i], kBones[i]);
    }
};

struct BoneInfluence2
{
    float weight[2] = {};
    int32_t boneIndex[2] = {};
};

// All of a mesh's geometry in one counted record, so a job or a render node can keep reading
// the geometry it acquired while the mesh goes on changing (the mesh copies before it writes).
//
// Threads: written by the main thread only while the count is 1; holders read from any thread.
class SharedMeshData : public ThreadSharedObject
{
public:
    explicit SharedMeshData(MemoryLabel label);
    SharedMeshData(const SharedMeshData& source);
    SharedMeshData(const SharedMeshData& source, VertexData::LayoutOnly);

    // A new record with memory label 14; `source` null gives an empty one.
    static SharedMeshData* Create(MemoryLabel label, const SharedMeshData* source = nullptr);
    // A copy for a mesh that clears its geometry while others still hold the source: the vertex
    // layout, bind poses and skin as they are, no vertex bytes, indices or submeshes. Such
    // records are kept for reuse when the last holder lets go (with their storage, up to a
    // budget), so that a mesh refilled every frame while its old geometry is held elsewhere (a
    // UI graphic's) settles on records it has had before.
    static SharedMeshData* CreateForClearing(const SharedMeshData& source);

    uint32_t GetIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const uint16_t* GetIndices() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
    uint16_t* GetIndices() { return reinterpret_cast<uint16_t*>(m_IndexBuffer.data()); }

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer = dynamic_array<uint8_t>(kMemVertexData); // 16-bit indices, native order
    dynamic_array<SubMesh> m_SubMeshes = dynamic_array<SubMesh>(kMemGeometry);
    dynamic_array<Matrix4x4f> m_BindPose;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_Skin2;
    dynamic_array<int32_t> m_Skin1;

protected:
    void Destroy(MemoryLabel label) override;

private:
    bool m_Reusable = false;
};
