#pragma once

#include "Runtime/MeshRendering/MeshVertexFormat.h"

class GfxDevice;
class Mesh;
struct VertexChannelBinding;

// Every mesh draw of the engine goes through these two: the mesh's buffers made current for the
// channels the applied pass reads (with a second mesh's streams appended when given), then one
// submesh drawn from them. The submesh index is clamped to the last submesh; a quad submesh is
// drawn from its triangle-list copy (a strip one too while a tessellation stage is bound).
// Main thread, inside rendering.
void DrawMeshSubMesh(const VertexChannelBinding& channels, Mesh& mesh, int subMeshIndex, Mesh* additional = nullptr);
void DrawMeshBuffers(const MeshBuffers& buffers, Mesh& mesh, const VertexChannelBinding& channels, int subMeshIndex);

// True while a hull or domain stage is bound on the device.
bool IsTessellationActive(const GfxDevice& device);
