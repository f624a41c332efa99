#pragma once

#include "Runtime/Device/Drawing/BatchedMeshDrawing.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"

class Mesh;

// A mesh as batched drawing reads it: its submeshes, its main-memory vertices and indices, and
// its device buffers.
//
// Threads: main thread, inside rendering.
class MeshBatchSource : public BatchMesh
{
public:
    explicit MeshBatchSource(Mesh& mesh)
        : m_Mesh(mesh)
    {
    }

    int GetSubMeshCount() const override;
    BatchSubMesh GetSubMesh(int index) const override;
    bool HasCPUVertexData() const override;
    const BatchVertexSource& GetVertexSource() const override;
    const uint16_t* GetIndexData() const override;
    bool GetDrawBuffers(uint32_t channelMask, MeshDrawBuffers& buffers) override;
    ThreadSharedObject* AcquireSharedMeshData() override;

private:
    Mesh& m_Mesh;
    mutable BatchVertexSource m_Source;
};
