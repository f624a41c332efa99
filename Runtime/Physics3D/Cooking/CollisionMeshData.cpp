/*
 * Turns a mesh into collision data cooked by the kit. A view over the mesh's arrays is checked,
 * its submeshes are joined into one triangle list, and the copied positions are welded. Cooking
 * then transforms those points if asked and writes the kit's result into a MemoryStream. The order
 * matters: indices are checked against the mesh's own vertex count, so that has to happen before
 * welding changes the vertices. A refused submesh ends the whole extraction, and with it the
 * cooking.
 */
#include "Runtime/Physics3D/Cooking/CollisionMeshData.h"

#include "Platform/PhysicsKit/PxExtensions.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Physics3D/Cooking/MemoryStream.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Player/Geometry/TriangleStrip.h"
#include "Runtime/Player/Geometry/WeldVertices.h"

#include <cstring>

namespace
{
// These values are also positions in the name table of TopologyName, so the two must change
// together. Quads are never converted; their constant only selects an extra hint in the error
// message.
constexpr int32_t kTopologyTriangles = 0;
constexpr int32_t kTopologyStrip = 1;
constexpr int32_t kTopologyQuads = 2;

const char* TopologyName(int32_t topology)
{
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology <= 5 ? kNames[topology] : "Unknown type";
}

CoreString Describe(const CollisionMeshSource& mesh)
{
    CoreString text;
    if (mesh.ownerPath != nullptr && mesh.ownerPath[0] != '\0')
        text = FormatString("Scene hierarchy path \"%s\"", mesh.ownerPath);
    text += FormatString(", Mesh asset path \"\" Mesh name \"%s\"", mesh.name != nullptr ? mesh.name : "");
    return text;
}

void LogMeshProblem(const CollisionMeshSource& mesh, const CoreString& message, LogMode mode)
{
    CoreString text = message;
    text += " ";
    text += Describe(mesh);
    WriteLogEntry(text.c_str(), 0, __FILE_NAME__, __LINE__, mode, mesh.instanceID);
}

bool IsFiniteBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // An exponent field of all ones marks an infinity or a NaN. 1.0f has the bits 0x3F800000,
    // which differ from the mask, so it is finite; infinity is 0x7F800000 and fails. Testing bits
    // also holds under compiler math options that assume NaN never occurs.
    return (bits & 0x7F800000u) != 0x7F800000u;
}

// Adds one submesh's triangles behind those already in `indices`. The values are appended without
// an offset, because each submesh indexes the mesh's shared vertex array. On false, triangles of
// earlier submeshes remain in the array.
bool AppendSubMesh(const CollisionMeshSource& mesh, uint32_t index, dynamic_array<uint16_t>& indices)
{
    const CollisionMeshSource::SubMeshIndices& subMesh = mesh.subMeshes[index];
    if (subMesh.indices == nullptr || subMesh.indexCount == 0)
    {
        LogMeshProblem(
            mesh, FormatString("Failed getting triangles. Submesh %u has no indices.", index), kLogModeError);
        return false;
    }
    // An index past the vertices would have the kit read past them: refused here, before cooking.
    for (uint32_t i = 0; i < subMesh.indexCount; ++i)
    {
        if (subMesh.indices[i] >= mesh.vertexCount)
        {
            LogMeshProblem(mesh,
                FormatString("Failed to extract collision data: Submesh %u refers to vertex %u of %u.", index,
                    unsigned(subMesh.indices[i]), mesh.vertexCount),
                kLogModeError);
            return false;
        }
    }
    if (subMesh.topology == kTopologyTriangles)
    {
        indices.insert(indices.end(), subMesh.indices, subMesh.indices + subMesh.indexCount);
        return true;
    }
    if (subMesh.topology == kTopologyStrip)
    {
        // The count must match what StripToTriangles writes, as the new elements start
        // uninitialized. With 9 indices already present and a count of 2 triangles, `start` is 9,
        // the array grows to 15 and the strip fills elements 9 to 14.
        const int32_t triangles = CountStripTriangles(subMesh.indices, int32_t(subMesh.indexCount));
        const size_t start = indices.size();
        indices.resize_uninitialized(start + size_t(triangles) * 3);
        StripToTriangles(subMesh.indices, int32_t(subMesh.indexCount), indices.data() + start);
        return true;
    }
    CoreString message = FormatString("Failed to extract collision data: Submesh %u uses unsupported primitive type "
                                      "\"%s\". Please use either \"%s\" or \"%s\".",
        index, TopologyName(subMesh.topology), "TriangleStrip", "Triangles");
    if (subMesh.topology == kTopologyQuads)
        message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
    LogMeshProblem(mesh, message, kLogModeError);
    return false;
}
} // namespace

CollisionMeshSource MakeCollisionMeshSource(
    const Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<CollisionMeshSource::SubMeshIndices>& subMeshes)
{
    CollisionMeshSource source;
    // For a mesh that isn't readable the positions are not fetched; extraction refuses such a view
    // before it looks at them. `ownerPath` keeps its empty default here, so messages carry no
    // scene path unless the caller sets one.
    source.accessible = mesh.IsReadable();
    source.vertexCount = mesh.GetVertexCount();
    if (source.accessible)
        mesh.GetVertices(positions);
    source.positions = positions.data();
    for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(i);
        subMeshes.push_back({mesh.GetSubMeshIndexData(i), subMesh.indexCount, subMesh.topology});
    }
    // Taken only after the loop, since push_back may move the array. Entries that were in
    // `subMeshes` before the call are counted too, so pass it in empty; the view is valid only
    // while neither array is resized or destroyed.
    source.subMeshes = subMeshes.data();
    source.subMeshCount = uint32_t(subMeshes.size());
    source.name = mesh.GetName();
    source.instanceID = int32_t(mesh.GetInstanceID());
    return source;
}

bool ExtractCollisionMeshData(const CollisionMeshSource& mesh, dynamic_array<Vector3f>& vertices,
    dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    // An empty mesh is turned down without a log entry, unlike the failures below.
    if (mesh.vertexCount == 0)
        return false;
    if (!mesh.accessible || mesh.positions == nullptr)
    {
        LogMeshProblem(mesh,
            "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.", kLogModeError);
        return false;
    }
    // Works on a copy, so welding here and the transform in CookCollisionMesh leave the mesh's own
    // positions alone.
    vertices.assign(mesh.positions, mesh.positions + mesh.vertexCount);
    for (uint32_t i = 0; i < mesh.vertexCount; ++i)
    {
        const Vector3f& v = vertices[i];
        if (!IsFiniteBits(v.x) || !IsFiniteBits(v.y) || !IsFiniteBits(v.z))
        {
            LogMeshProblem(mesh,
                FormatString("Collision mesh vertex at index %i contains a non-finite value (%f, %f, %f). This might "
                             "cause a crash.",
                    int(i), v.x, v.y, v.z),
                kLogModeScriptWarning);
            // Ends only the scan, so a mesh with many bad positions logs one warning; extraction
            // goes on with the values as they are.
            break;
        }
    }
    // AppendSubMesh adds to the end, so leftovers from an earlier use would become extra
    // triangles.
    indices.clear_dealloc();
    for (uint32_t i = 0; i < mesh.subMeshCount; ++i)
    {
        if (!AppendSubMesh(mesh, i, indices))
            return false;
    }
    WeldVertices(vertices, indices, remap);
    return true;
}

bool CookCollisionMesh(
    const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& transform, int flags, MemoryStream& stream)
{
    const physx::PxCooking* cooking = GetPhysicsCooking();
    CollisionMeshData data;
    if (cooking == nullptr || !ExtractCollisionMeshData(mesh, data.vertices, data.indices, data.remap))
        return false;
    // Done in place after welding, so each welded point is transformed once. Any nonzero value
    // switches it on: flags of 4 both transform the points and flip the triangles.
    if (flags != 0)
        TransformDirectionArray(transform, data.vertices.data(), sizeof(Vector3f), data.vertices.data(),
            sizeof(Vector3f), int(data.vertices.size()));
    physx::PxBoundedData points;
    points.count = uint32_t(data.vertices.size());
    points.stride = sizeof(Vector3f);
    points.data = data.vertices.data();
    if (convex)
    {
        // The hull is computed from the points alone. The submeshes were still checked during
        // extraction, so a bad index or an unsupported topology fails convex cooking as well.
        physx::PxConvexMeshDesc desc;
        desc.points = points;
        desc.flags = physx::kPxConvexComputeConvex;
        desc.vertexLimit = 256;
        return cooking->cookConvexMesh(desc, stream);
    }
    physx::PxTriangleMeshDesc desc;
    desc.points = points;
    // Three 16-bit indices make one triangle: 12 indices give a count of 4 with a stride of 6
    // bytes. The 16-bit flag below has to agree with this element type.
    desc.triangles.count = uint32_t(data.indices.size() / 3);
    desc.triangles.stride = 3 * sizeof(uint16_t);
    desc.triangles.data = data.indices.data();
    desc.flags = physx::kPxMesh16BitIndices | ((flags & 4) != 0 ? physx::kPxMeshFlipNormals : 0);
    desc.convexEdgeThreshold = 0.001f;
    return cooking->cookTriangleMesh(desc, stream);
}
