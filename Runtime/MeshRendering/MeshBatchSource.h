#pragma once

#include "Runtime/Device/Drawing/BatchedMeshDrawing.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"

class Mesh;
class SharedMeshData;
struct MeshRendererNodeData;

// A mesh as batched drawing reads it: its submeshes, its main-memory vertices and indices, and
// its device buffers; either a live mesh or the counted records a render node holds of one.
//
// Threads: a live mesh's source on the main thread, inside rendering; a node's source on the
// thread that draws the node queue.
class MeshBatchSource : public BatchMesh
{
public:
    explicit MeshBatchSource(Mesh& mesh)
        : m_Mesh(&mesh)
    {
    }
    explicit MeshBatchSource(const MeshRendererNodeData& node)
        : m_Node(&node)
    {
    }

    int GetSubMeshCount() const override;
    BatchSubMesh GetSubMesh(int index) const override;
    bool HasCPUVertexData() const override;
    const BatchVertexSource& GetVertexSource() const override;
    const uint16_t* GetIndexData() const override;
    bool GetDrawBuffers(uint32_t channelMask, MeshDrawBuffers& buffers) override;
    ThreadSharedObject* AcquireSharedMeshData() override;

    // Whether every draw of the submesh can go through batching: a triangle list whose vertices
    // and indices stayed in main memory (the other topologies draw from their converted copies,
    // which only the device buffers hold).
    bool CanBatchSubMesh(int32_t subsetIndex) const;

private:
    const SharedMeshData& Shared() const;

    Mesh* m_Mesh = nullptr;
    const MeshRendererNodeData* m_Node = nullptr;
    mutable BatchVertexSource m_Source;
};
