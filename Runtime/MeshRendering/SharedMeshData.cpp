/*
 * Creates, copies and recycles counted geometry records, and turns a submesh into the range the
 * device draws. Records made by CreateForClearing are marked reusable: when one is destroyed it
 * goes into a locked pool if it fits the budget, and a later CreateForClearing takes it out again.
 * Records from Create never enter the pool.
 */
#include "Runtime/MeshRendering/SharedMeshData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

SharedMeshData::SharedMeshData(MemoryLabel label)
    : m_BindPose(label)
    , m_Skin(label)
    , m_Skin2(label)
    , m_Skin1(label)
{
}

// The reusable mark is not copied, so a full copy of a pooled record is an ordinary one.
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

// The index buffer and submesh list are left out on purpose and start empty through their default
// initialisers.
SharedMeshData::SharedMeshData(const SharedMeshData& source, VertexData::LayoutOnly)
    : m_VertexData(source.m_VertexData, VertexData::LayoutOnly {})
    , m_BindPose(source.m_BindPose)
    , m_Skin(source.m_Skin)
    , m_Skin2(source.m_Skin2)
    , m_Skin1(source.m_Skin1)
{
}

namespace
{
// Records let go of by their last holder, kept for CreateForClearing. Holders release on any
// thread (a batch job lets go of the geometry it wrote), hence the lock.
struct ReusableMeshRecords
{
    static constexpr size_t kMaxRecordBytes = 64 * 1024;
    // Room for at least 128 records of the largest size kept, 64 KB each.
    static constexpr size_t kMaxKeptBytes = 8 * 1024 * 1024;

    std::mutex lock;
    std::vector<std::pair<SharedMeshData*, size_t>> kept;
    size_t keptBytes = 0;

    static ReusableMeshRecords& Get()
    {
        // Never destroyed: holders may let go while the program exits.
        static auto* records = new ReusableMeshRecords();
        return *records;
    }
};
} // namespace

SharedMeshData* SharedMeshData::CreateForClearing(const SharedMeshData& source)
{
    SharedMeshData* reused = nullptr;
    {
        ReusableMeshRecords& records = ReusableMeshRecords::Get();
        std::lock_guard<std::mutex> guard(records.lock);
        if (!records.kept.empty())
        {
            reused = records.kept.back().first;
            // Subtracts the size noted when the record was stored, so the total matches the list
            // whatever the record's size later becomes.
            records.keptBytes -= records.kept.back().second;
            records.kept.pop_back();
        }
    }
    if (reused != nullptr)
    {
        // Done outside the lock, as the record has left the list and belongs to this call alone.
        // Its indices and submeshes were already cleared in Destroy.
        reused->m_VertexData.EmptyInLayoutOf(source.m_VertexData);
        reused->m_BindPose.assign(source.m_BindPose.begin(), source.m_BindPose.end());
        reused->m_Skin.assign(source.m_Skin.begin(), source.m_Skin.end());
        reused->m_Skin2.assign(source.m_Skin2.begin(), source.m_Skin2.end());
        reused->m_Skin1.assign(source.m_Skin1.begin(), source.m_Skin1.end());
        return reused;
    }
    void* memory = MallocLabeled(sizeof(SharedMeshData), 16, kMemVertexData, 0, __FILE__, __LINE__);
    auto* made = new (memory) SharedMeshData(source, VertexData::LayoutOnly {});
    made->m_Reusable = true;
    return made;
}

void SharedMeshData::Destroy(MemoryLabel label)
{
    if (m_Reusable)
    {
        // Counts capacities rather than sizes, because clearing the arrays keeps their storage and
        // that is what the pool holds on to.
        const size_t bytes = m_VertexData.GetBlockSize() + m_IndexBuffer.capacity()
            + m_SubMeshes.capacity() * sizeof(SubMesh) + m_BindPose.capacity() * sizeof(Matrix4x4f)
            + m_Skin.capacity() * sizeof(BoneInfluence) + m_Skin2.capacity() * sizeof(BoneInfluence2)
            + m_Skin1.capacity() * sizeof(int32_t);
        ReusableMeshRecords& records = ReusableMeshRecords::Get();
        std::lock_guard<std::mutex> guard(records.lock);
        if (bytes <= ReusableMeshRecords::kMaxRecordBytes && records.keptBytes + bytes <= ReusableMeshRecords::kMaxKeptBytes)
        {
            m_IndexBuffer.clear();
            m_SubMeshes.clear();
            // Must come before the record is listed: CreateForClearing hands it out as a live
            // record without touching its count.
            Revive();
            records.kept.emplace_back(this, bytes);
            records.keptBytes += bytes;
            return;
        }
    }
    // Reached by ordinary records and by reusable ones over either limit.
    ThreadSharedObject::Destroy(label);
}

SharedMeshData* SharedMeshData::Create(MemoryLabel label, const SharedMeshData* source)
{
    void* memory = MallocLabeled(sizeof(SharedMeshData), 16, kMemVertexData, 0, __FILE__, __LINE__);
    return source != nullptr ? new (memory) SharedMeshData(*source) : new (memory) SharedMeshData(label);
}

DeviceDrawRange SubMeshDrawRange(const SubMesh& subMesh, bool tessellationActive)
{
    DeviceDrawRange range;
    range.topology = subMesh.topology;
    range.firstIndexByte = int32_t(subMesh.firstByte);
    range.indexCount = int32_t(subMesh.indexCount);
    range.baseVertex = int32_t(subMesh.baseVertex);
    range.firstVertex = int32_t(subMesh.firstVertex);
    range.vertexCount = int32_t(subMesh.vertexCount);
    // A stored count of 0 draws one instance.
    range.instanceCount = subMesh.instanceCount == 0 ? 1 : int32_t(subMesh.instanceCount);
    // Strips switch to their triangle list only under tessellation, quads only without it. The
    // vertex fields set above stay, so the converted indices must address the same vertices.
    if ((subMesh.topology == kMeshTopologyTriangleStrip && tessellationActive)
        || (subMesh.topology == kMeshTopologyQuads && !tessellationActive))
    {
        range.topology = kMeshTopologyTriangles;
        range.firstIndexByte = int32_t(subMesh.converted.firstByte);
        range.indexCount = int32_t(subMesh.converted.indexCount);
    }
    return range;
}
