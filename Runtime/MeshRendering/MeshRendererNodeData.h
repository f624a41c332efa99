#pragma once

#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class SharedMeshData;
class SharedMeshRenderingData;
class VertexBuffer;

// What a mesh renderer's render node draws from, in the queue's data buffer: counted references
// to the geometry and device buffers of the mesh (and of its additional-streams mesh), so the
// node draws whatever happens to the mesh or the component afterwards.
struct MeshRendererNodeData
{
    SharedMeshData* mesh = nullptr;
    SharedMeshData* additionalMesh = nullptr;
    SharedMeshRenderingData* rendering = nullptr;
    SharedMeshRenderingData* additionalRendering = nullptr;
    InstanceID rendererInstanceID = 0;
    VertexBuffer* replacementStream0 = nullptr; // an already deformed stream 0, when a user has one

    // Drops the four references (label 14).
    void Release();
};

// The node record's buffers for the channels a pass reads; false when there is nothing to draw.
// With `append` the streams are added to buffers the caller started.
bool GetDrawBuffersFromNodeData(const MeshRendererNodeData& data, uint32_t channelMask, MeshBuffers& out, bool append);
