/*
 * Generates four meshes from formulas and short tables, turns them into Mesh objects and appends
 * them to the caller's entries under fixed path ids. The makers work on plain MeshData lists, and
 * their triangles go through AddOutwardTriangle, so corners may be listed in either winding. The
 * two sphere-like meshes are finished by CircumscribeUnitSphere, which scales them and adds
 * normals; the cube brings its own normals and uvs, and the pyramid has positions alone.
 */
#include "Tools/SampleDataBuilder/SampleBuiltinMeshes.h"

#include "Runtime/MeshRendering/Mesh.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace
{
// Normals and uvs are either empty or as long as positions, because CreateMesh passes the position
// count for all three. Triangles holds three indices per face.
struct MeshData
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
};

// Orders a triangle so that it faces away from `inside`: clockwise seen from outside.
void AddOutwardTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, const Vector3f& inside)
{
    const Vector3f& pa = mesh.positions[a];
    const Vector3f normal = Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    const Vector3f centre = (pa + mesh.positions[b] + mesh.positions[c]) / 3.0f;
    // A normal pointing towards the inside means the winding is reversed, and swapping two corners
    // turns it. The cube's first triangle, 0, 1, 2, has the normal (-1, 0, 0) at x = 0.5, so it is
    // stored as 0, 2, 1. The inside point must not lie in the triangle's plane, where the product
    // is 0 and decides nothing.
    if (Dot(normal, centre - inside) < 0.0f)
        std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

MeshData MakeCube()
{
    MeshData mesh;
    // Each face: its normal and two in-plane axes.
    const std::array<std::array<Vector3f, 3>, 6> faces = {{
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
        {Vector3f(-1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
        {Vector3f(0, 0, 1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
    }};
    // Faces do not share corners, since a shared one could carry only one normal. That makes 24
    // vertices and 36 indices.
    for (const auto& [normal, u, v] : faces)
    {
        const uint32_t first = uint32_t(mesh.positions.size());
        // The signs run round the face, so the two triangles below meet along the diagonal from
        // the first corner to the third.
        for (const auto& [su, sv] : {std::pair(-1.0f, -1.0f), {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        {
            mesh.positions.push_back((normal + u * su + v * sv) * 0.5f);
            mesh.normals.push_back(normal);
            mesh.uvs.emplace_back((su + 1.0f) * 0.5f, (sv + 1.0f) * 0.5f);
        }
        AddOutwardTriangle(mesh, first, first + 1, first + 2, Vector3f(0, 0, 0));
        AddOutwardTriangle(mesh, first, first + 2, first + 3, Vector3f(0, 0, 0));
    }
    return mesh;
}

MeshData MakeIcosahedron()
{
    MeshData mesh;
    // The golden ratio, about 1.618, makes the twelve corners those of a regular icosahedron.
    // Normalizing then puts them on the unit sphere, which CircumscribeUnitSphere relies on.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    for (const Vector3f& p : {Vector3f(-1, t, 0), Vector3f(1, t, 0), Vector3f(-1, -t, 0), Vector3f(1, -t, 0),
             Vector3f(0, -1, t), Vector3f(0, 1, t), Vector3f(0, -1, -t), Vector3f(0, 1, -t), Vector3f(t, 0, -1),
             Vector3f(t, 0, 1), Vector3f(-t, 0, -1), Vector3f(-t, 0, 1)})
        mesh.positions.push_back(Normalize(p));
    constexpr uint32_t kFaces[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9},
        {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9},
        {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    for (const auto& face : kFaces)
        AddOutwardTriangle(mesh, face[0], face[1], face[2], Vector3f(0, 0, 0));
    return mesh;
}

// Splits every triangle in four, the new corners pushed out onto the unit sphere.
MeshData Subdivide(const MeshData& source)
{
    MeshData mesh;
    // The old corners keep their indices, so the source triangles can be used as they are. Normals
    // and uvs are not carried over.
    mesh.positions = source.positions;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
    auto middle = [&](uint32_t a, uint32_t b)
    {
        // The edge is keyed with its smaller index first, so the two triangles that share it,
        // walking it in opposite directions, find the same middle corner instead of adding two.
        const auto key = std::minmax(a, b);
        auto [found, added] = middles.try_emplace(key, uint32_t(mesh.positions.size()));
        // The index stored above is the position count before this push, which is where the new
        // corner lands. Normalizing the sum makes halving it unnecessary.
        if (added)
            mesh.positions.push_back(Normalize(mesh.positions[a] + mesh.positions[b]));
        return found->second;
    };
    for (size_t i = 0; i < source.triangles.size(); i += 3)
    {
        const uint32_t a = source.triangles[i], b = source.triangles[i + 1], c = source.triangles[i + 2];
        const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        for (const auto& [x, y, z] : {std::array {a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}})
            AddOutwardTriangle(mesh, x, y, z, Vector3f(0, 0, 0));
    }
    return mesh;
}

// Scales a sphere-like mesh about the origin so its nearest face plane is at distance 1, and
// gives it the directions from the centre as normals.
void CircumscribeUnitSphere(MeshData& mesh)
{
    // The corners lie on the unit sphere, so no face plane is farther out than 1. The dot product
    // is the plane's distance only because the triangles are wound outwards.
    float nearest = 1.0f;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3)
    {
        const Vector3f& a = mesh.positions[mesh.triangles[i]];
        const Vector3f normal
            = Normalize(Cross(mesh.positions[mesh.triangles[i + 1]] - a, mesh.positions[mesh.triangles[i + 2]] - a));
        nearest = std::min(nearest, Dot(normal, a));
    }
    // Normals are appended, so the mesh must come in without them. For the icosahedron the nearest
    // plane is at about 0.795, which moves the corners out to about 1.258.
    for (Vector3f& position : mesh.positions)
    {
        mesh.normals.push_back(Normalize(position));
        position = position / nearest;
    }
}

MeshData MakePyramid()
{
    MeshData mesh;
    mesh.positions
        = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    // A point within the solid. The origin would not do: it is the apex and lies in the planes of
    // all four sides.
    const Vector3f inside(0.0f, 0.0f, 0.75f);
    // The remainder closes the ring: side 3 joins corners 4 and 1.
    for (uint32_t side = 0; side < 4; ++side)
        AddOutwardTriangle(mesh, 0, 1 + side, 1 + (side + 1) % 4, inside);
    AddOutwardTriangle(mesh, 1, 2, 3, inside);
    AddOutwardTriangle(mesh, 1, 3, 4, inside);
    return mesh;
}

Mesh* CreateMesh(SampleDataSession& session, const char* name, const MeshData& data)
{
    Mesh* mesh = session.Create<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    const int count = int(data.positions.size());
    mesh->SetVertices(data.positions.data(), count);
    if (!data.normals.empty())
        mesh->SetNormals(data.normals.data(), count);
    if (!data.uvs.empty())
        mesh->SetUV(0, data.uvs.data(), count);
    if (!mesh->SetTriangles(data.triangles.data(), int(data.triangles.size()), 0))
        return nullptr;
    return mesh;
}
} // namespace

// Stops at the first mesh that could not be made and returns false; entries appended before it
// stay in the list.
bool AddSampleBuiltinMeshes(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    MeshData icosahedron = MakeIcosahedron();
    // Splitting comes before scaling, because Subdivide puts new corners at radius 1 and corners
    // already scaled would stand out beyond them.
    MeshData icosphere = Subdivide(Subdivide(icosahedron));
    CircumscribeUnitSphere(icosahedron);
    CircumscribeUnitSphere(icosphere);
    const std::pair<Mesh*, int64_t> meshes[] = {
        {CreateMesh(session, "Cube", MakeCube()), kSampleCubeMeshPathID},
        {CreateMesh(session, "icosphere", icosphere), kSampleIcosphereMeshPathID},
        {CreateMesh(session, "icosahedron", icosahedron), kSampleIcosahedronMeshPathID},
        {CreateMesh(session, "pyramid", MakePyramid()), kSamplePyramidMeshPathID},
    };
    for (const auto& [mesh, pathID] : meshes)
    {
        if (mesh == nullptr)
            return false;
        entries.push_back({mesh, pathID});
    }
    return true;
}
