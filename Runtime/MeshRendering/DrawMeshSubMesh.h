#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"

#include <cstdint>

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

// One submesh, or every submesh for index -1, with `matrix` as the object matrix and the current
// camera's view; the device's world and view matrices are restored afterwards.
void DrawMeshWithMatrix(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);
// The first submesh of a small mesh, now (text and immediate-mode GUI). Every device this program
// creates draws it from the mesh's own buffers, so the channel mask is only the callers' promise.
void DrawMeshImmediate(const VertexChannelBinding& channels, Mesh& mesh, uint32_t channelMask);

// True while a hull or domain stage is bound on the device.
bool IsTessellationActive(const GfxDevice& device);
