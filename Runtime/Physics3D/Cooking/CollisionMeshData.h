#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Matrix4x4f;
class Mesh;
class MemoryStream;

// What cooking and cloth read of a mesh: its positions, its submeshes' 16-bit indices with their
// topology, and what names it in messages. The arrays belong to whoever made the view.
struct CollisionMeshSource
{
    struct SubMeshIndices
    {
        const uint16_t* indices = nullptr;
        uint32_t indexCount = 0;
        int32_t topology = 0;
    };
    const Vector3f* positions = nullptr;
    uint32_t vertexCount = 0;
    const SubMeshIndices* subMeshes = nullptr;
    uint32_t subMeshCount = 0;
    bool accessible = true;
    const char* name = "";
    const char* ownerPath = ""; // the scene hierarchy path of the mesh's owner, or empty
    int32_t instanceID = 0;
};

// The source of a mesh; `positions` and `subMeshes` hold what the view points at.
CollisionMeshSource MakeCollisionMeshSource(const Mesh& mesh, dynamic_array<Vector3f>& positions,
    dynamic_array<CollisionMeshSource::SubMeshIndices>& subMeshes);

// A mesh's collision geometry: welded positions, 16-bit triangles over them and each mesh
// vertex's welded index. Temporary memory.
struct CollisionMeshData
{
    dynamic_array<Vector3f> vertices = dynamic_array<Vector3f>(kMemTempAlloc);
    dynamic_array<uint16_t> indices = dynamic_array<uint16_t>(kMemTempAlloc);
    dynamic_array<uint16_t> remap = dynamic_array<uint16_t>(kMemTempAlloc);
};

// False, with the reason logged, for a mesh without vertices, one that keeps no CPU copy, a
// submesh without indices, of a topology other than triangles or strips, or with an index past
// the vertices. A non-finite position is only a warning, for the first one.
bool ExtractCollisionMeshData(const CollisionMeshSource& mesh, dynamic_array<Vector3f>& vertices,
    dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
// Extraction, the matrix's rotation and scale applied when `flags` is not 0, then the kit's
// convex or triangle cooking into the stream (flag 4 flips the triangles).
bool CookCollisionMesh(
    const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& transform, int flags, MemoryStream& stream);
