/*
 * Drives Mesh through its setters, load hooks and draw queries and checks the stored geometry, the
 * log and the calls that reach the recording device or the counting physics module. Two
 * reference-counted records run through many of the tests: the shared geometry, and the device
 * buffers made from it. While someone else holds a record, an edit gives the mesh another one, so
 * pointers and references into the old record no longer describe the mesh. Device calls are
 * compared as differences from a count taken earlier in the same test.
 */
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/Tests/MeshTestSupport.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Looked for in the log word for word, figure included. The boundary the first test finds is
// between 65535, accepted, and 65536, refused.
constexpr const char* kTooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
} // namespace

TEST_F(MeshTest, VertexCountLimitAndChannelLengthChecksChangeNothing)
{
    Mesh& mesh = MakeMesh();
    // One vertex more than the largest accepted count, so both calls below can read from the same
    // array.
    const std::vector<Vector3f> most = Line(65536);
    mesh.SetVertices(most.data(), 65535);
    EXPECT_EQ(mesh.GetVertexCount(), 65535u);
    EXPECT_FALSE(Logged(kTooLarge));

    mesh.SetVertices(most.data(), 65536);
    EXPECT_EQ(CountLogged(kTooLarge), 1);
    EXPECT_EQ(mesh.GetVertexCount(), 65535u);

    const std::vector<Vector3f> four = Line(4);
    mesh.SetVertices(four.data(), 4);
    const Vector3f up[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh.SetNormals(up, 4);
    mesh.SetNormals(up, 3);
    EXPECT_TRUE(Logged("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                       "Mesh.vertices array."));
    // Vertex 3 is the one the refused three-element array would not have covered.
    const VertexData::Iterator normal
        = mesh.GetSharedMeshData().m_VertexData.GetChannelIterator(kShaderChannelNormal, 3);
    ASSERT_NE(normal.pointer, nullptr);
    EXPECT_EQ(reinterpret_cast<const Vector3f*>(normal.pointer)->y, 1.0f) << "the old normals stay";

    const float uv[6] = {};
    // Two floats for each of three vertices, while the mesh has four. Sets count from 0 here and
    // from 1 in the message, so set 1 is reported as uv2.
    mesh.SetUVs(1, uv, 2, 3);
    EXPECT_TRUE(Logged("Mesh.uv2 is out of bounds."));
    // The count of four is right in both calls, so the set number 4 and the width 5 are what is
    // refused. The refusal has to come before any read: the calls would need 8 and 20 floats and
    // uv holds 6.
    mesh.SetUVs(4, uv, 2, 4);
    mesh.SetUVs(0, uv, 5, 4);
    EXPECT_FALSE(mesh.GetSharedMeshData().m_VertexData.HasChannel(kShaderChannelTexCoord0)) << "ignored silently";
}

TEST_F(MeshTest, IndexChecksAndPackedSubMeshes)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Line(6);
    mesh.SetVertices(positions.data(), 6);
    // Six vertices take indices 0 to 5, so 6 is the first one outside.
    const uint32_t outside[3] = {0, 1, 6};
    EXPECT_FALSE(mesh.SetTriangles(outside, 3, 0));
    EXPECT_TRUE(Logged("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, "
                       "VertexCount: 6"));
    // Indices 0 and 1 are in range; only the count of two is wrong.
    EXPECT_FALSE(mesh.SetTriangles(outside, 2, 0));
    EXPECT_TRUE(Logged("must be a multiple of 3"));
    EXPECT_FALSE(mesh.SetTriangles(outside, 3, 1));
    EXPECT_TRUE(Logged("Failed setting triangles. Submesh index is out of bounds."));
    // Six is not a whole number of quads either, and the call still succeeds. It leaves 6 indices,
    // or 12 bytes, in submesh 0, on which the offsets below build.
    const uint32_t quad[6] = {0, 1, 2, 3, 4, 5};
    EXPECT_TRUE(mesh.SetTriangles(quad, 6, 0, kMeshTopologyQuads)) << "six quad indices are no triangle error";

    mesh.SetSubMeshCount(3);
    ASSERT_EQ(mesh.GetSubMeshCount(), 3u);
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 12u) << "appended submeshes start at the end";
    EXPECT_EQ(mesh.GetSubMesh(2).indexCount, 0u);
    const uint32_t second[3] = {3, 4, 5};
    const uint32_t third[3] = {0, 2, 4};
    ASSERT_TRUE(mesh.SetTriangles(second, 3, 1));
    ASSERT_TRUE(mesh.SetTriangles(third, 3, 2));
    // 12 bytes of submesh 0 plus 3 indices of 2 bytes in submesh 1.
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, 18u);

    // Growing submesh 0 by 6 indices moves the later ones by 12 bytes and keeps their indices.
    const uint32_t twelve[12] = {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5};
    ASSERT_TRUE(mesh.SetTriangles(twelve, 12, 0));
    // Twelve indices now fill bytes 0 to 23, and submesh 1 takes the next 6, which puts submesh 2
    // at 30.
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 24u);
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, 30u);
    dynamic_array<uint32_t> read;
    mesh.GetIndices(read, 2);
    EXPECT_EQ(std::vector<uint32_t>(read.begin(), read.end()), std::vector<uint32_t>({0, 2, 4}));
    // The vertex range comes from the indices used: 3, 4 and 5 give first vertex 3 and a count of
    // 3, and moving the submesh in the buffer leaves that alone.
    EXPECT_EQ(mesh.GetSubMesh(1).firstVertex, 3u);
    EXPECT_EQ(mesh.GetSubMesh(1).vertexCount, 3u);

    // Shrinking it back moves them back.
    ASSERT_TRUE(mesh.SetTriangles(second, 3, 0));
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 6u);
    mesh.GetIndices(read, 1);
    EXPECT_EQ(std::vector<uint32_t>(read.begin(), read.end()), std::vector<uint32_t>({3, 4, 5}));

    // Vertices below an index in use are refused; the count stays.
    mesh.SetVertices(positions.data(), 4);
    // The highest index in use is 5, so six vertices is the least that fits; with four, indices 4
    // and 5 would point at nothing.
    EXPECT_TRUE(Logged("Mesh.vertices is too small."));
    EXPECT_EQ(mesh.GetVertexCount(), 6u);
    // read still holds three indices from the call before, so finding it empty shows that a failed
    // query clears its output.
    mesh.GetIndices(read, 5);
    EXPECT_TRUE(Logged("Failed getting indices. Submesh index is out of bounds."));
    EXPECT_TRUE(read.empty());
}

TEST_F(MeshTest, GrowingKeepsChannelsWithWhiteColoursAndBoundsFollowTheCount)
{
    Mesh& mesh = MakeMesh();
    const Vector3f two[2] = {{-1, 0, 0}, {1, 2, 0}};
    mesh.SetVertices(two, 2);
    const ColorRGBA32 colors[2] = {{10, 20, 30, 40}, {50, 60, 70, 80}};
    mesh.SetColors32(colors, 2);
    // An AABB is built from centre and half size: x from -1 to 1 and y from 0 to 2 give centre (0,
    // 1, 0) and half size (1, 1, 0).
    EXPECT_EQ(mesh.GetLocalAABB(), AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 0)));

    // The recalculation follows the vertex count, not the values. These points reach x = 5 while
    // the bounds still end at 1, so code that moves vertices without changing their number has to
    // set the bounds itself.
    const Vector3f same[2] = {{-5, 0, 0}, {5, 0, 0}};
    mesh.SetVertices(same, 2);
    EXPECT_EQ(mesh.GetLocalAABB(), AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 0))) << "same count: bounds kept";

    const Vector3f three[3] = {{-5, 0, 0}, {5, 0, 0}, {0, 4, 0}};
    mesh.SetVertices(three, 3);
    // x runs from -5 to 5 and y from 0 to 4, hence centre (0, 2, 0) and half size (5, 2, 0).
    EXPECT_EQ(mesh.GetLocalAABB(), AABB(Vector3f(0, 2, 0), Vector3f(5, 2, 0)));
    dynamic_array<ColorRGBA32> read;
    mesh.GetColors32(read);
    ASSERT_EQ(read.size(), 3u);
    // The colours were set for two vertices. Growing to three carries them over to the new storage
    // and fills in only the added vertex.
    EXPECT_EQ(read[1].g, 60);
    EXPECT_EQ(read[2].r, 255);
    EXPECT_EQ(read[2].a, 255) << "a new vertex is opaque white";
}

// A job that acquired the geometry reads it unchanged while the mesh is edited; its release
// frees the old record.
TEST_F(MeshTest, AHolderKeepsItsCopyWhileTheMeshChanges)
{
    Mesh& mesh = MakeMesh();
    const Vector3f first[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    mesh.SetVertices(first, 3);
    // From here the record has two owners, so the next write may not touch it in place.
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    const Vector3f second[3] = {{7, 0, 0}, {8, 0, 0}, {9, 0, 0}};
    mesh.SetVertices(second, 3);
    EXPECT_NE(&mesh.GetSharedMeshData(), held);
    // By moving to a new record the mesh gave up its reference, which leaves the test as the only
    // owner.
    EXPECT_EQ(held->GetRefCount(), 1);
    const VertexData::Iterator it = held->m_VertexData.GetChannelIterator(kShaderChannelVertex, 1);
    EXPECT_EQ(reinterpret_cast<const Vector3f*>(it.pointer)->x, 2.0f);
    dynamic_array<Vector3f> now;
    mesh.GetVertices(now);
    EXPECT_EQ(now[1].x, 8.0f);
    // Drops the last reference; without it the old record would never be freed.
    held->Release(kMemVertexData);
}

// A mesh cleared while a holder reads its geometry ends as the same mesh cleared alone (channels,
// streams, counts, bind poses), and the holder keeps every byte it acquired.
TEST_F(MeshTest, ClearingWhileHeldEndsLikeClearingAloneAndLeavesTheHolderItsGeometry)
{
    // The state of a mesh after Clear, reduced to plain values so that two runs can be compared as
    // a whole.
    struct Cleared
    {
        uint32_t channels, vertices, indices, subMeshes;
        size_t bindPoses;
        uint32_t streams[kMaxVertexStreams];
        // The defaulted comparison covers every field, the elements of the streams array included.
        bool operator==(const Cleared& other) const = default;
    };
    for (const bool keepLayout : {true, false})
    {
        // Index 0 is the run without a holder and serves as the reference; index 1 is the run with
        // one.
        Cleared results[2] {};
        for (const bool held : {false, true})
        {
            Mesh& mesh = MakeMesh();
            const std::vector<Vector3f> positions = Line(4);
            mesh.SetVertices(positions.data(), 4);
            const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            mesh.SetUV(0, uvs, 4);
            const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
            ASSERT_TRUE(mesh.SetTriangles(triangles, 6, 0));
            const Matrix4x4f pose[1] = {Matrix4x4f::identity};
            mesh.SetBindPoses(pose, 1);
            // Acquired after the last setter. Taken earlier, the next setter would already have
            // moved the mesh to a record of its own, and Clear would then run on unshared geometry
            // in both cases.
            SharedMeshData* holder = held ? mesh.AcquireSharedMeshData() : nullptr;
            mesh.Clear(keepLayout);
            // Fetched after Clear on purpose: with a holder Clear switches to another record, and
            // a reference taken before it would show the holder's geometry instead.
            const SharedMeshData& shared = mesh.GetSharedMeshData();
            Cleared& result = results[held ? 1 : 0];
            // The stream masks start at zero here and are filled in by the loop below.
            result = {shared.m_VertexData.GetChannelMask(), shared.m_VertexData.GetVertexCount(),
                shared.GetIndexCount(), uint32_t(shared.m_SubMeshes.size()), shared.m_BindPose.size(), {}};
            for (int stream = 0; stream < kMaxVertexStreams; ++stream)
                result.streams[stream] = shared.m_VertexData.GetStream(stream).channelMask;
            if (holder != nullptr)
            {
                EXPECT_NE(&shared, holder);
                EXPECT_EQ(holder->m_VertexData.GetVertexCount(), 4u);
                EXPECT_EQ(holder->GetIndexCount(), 6u);
                // Reads the last vertex, and further down the last index, so a holder's record
                // that was cut short would show.
                const VertexData::Iterator uv = holder->m_VertexData.GetChannelIterator(kShaderChannelTexCoord0, 3);
                ASSERT_NE(uv.pointer, nullptr);
                EXPECT_EQ(*reinterpret_cast<const Vector2f*>(uv.pointer), Vector2f(1, 1));
                EXPECT_EQ(holder->GetIndices()[5], 3);
                holder->Release(kMemVertexData);
            }
        }
        EXPECT_TRUE(results[1] == results[0]) << "keep layout " << keepLayout;
        // With the layout kept the mesh still names its channels but has no vertices; otherwise
        // the channel mask is zero too.
        EXPECT_EQ(results[0].vertices, 0u);
        EXPECT_EQ(results[0].channels != 0, keepLayout);
    }
}

TEST_F(MeshTest, StripAndQuadSubMeshesGetTriangleLists)
{
    dynamic_array<SubMesh> subMeshes;
    subMeshes.push_back(SubMesh());
    subMeshes[0].topology = kMeshTopologyTriangleStrip;
    subMeshes[0].indexCount = 6;
    dynamic_array<uint16_t> indices {0, 1, 2, 2, 3, 4};
    Mesh::ConvertIndicesForDevice(subMeshes, indices);
    // Windows of the strip: 012 is kept, 122 and 223 repeat an index and are dropped, and 234
    // stands at odd position 3, so its first two indices are swapped to 3, 2, 4 to keep the
    // winding. Dropped windows still count towards odd and even.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6, indices.end()), std::vector<uint16_t>({0, 1, 2, 3, 2, 4}));
    // The converted triangles follow the six stored indices, 6 * 2 = 12 bytes in.
    EXPECT_EQ(subMeshes[0].converted.firstByte, 12u);
    EXPECT_EQ(subMeshes[0].converted.indexCount, 6u);

    // Through the upload: 8 stored quad indices, then their 12 triangle indices at byte 16.
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Line(8);
    mesh.SetVertices(positions.data(), 8);
    const uint32_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(mesh.SetIndices(quads, 8, 0, kMeshTopologyQuads, 0));
    MeshBuffers buffers;
    // Asking for the draw buffers is what triggers the conversion and the upload. The mask 1 asks
    // for positions only.
    ASSERT_TRUE(mesh.GetDrawBuffers(buffers, 1u));
    ASSERT_NE(buffers.indexBuffer, nullptr);
    // Two quads become four triangles: 8 stored and 12 converted indices make 20, at 2 bytes each.
    EXPECT_EQ(buffers.indexBuffer->size, 40);
    EXPECT_EQ(mesh.GetSubMesh(0).converted.firstByte, 16u);
    // The flag picks the range in the one index buffer: false gives the converted triangles, true
    // the quads as stored.
    const DeviceDrawRange range = mesh.GetSubMeshDrawRange(0, false);
    EXPECT_EQ(range.topology, kMeshTopologyTriangles);
    EXPECT_EQ(range.firstIndexByte, 16);
    EXPECT_EQ(range.indexCount, 12);
    EXPECT_EQ(mesh.GetSubMeshDrawRange(0, true).topology, kMeshTopologyQuads) << "tessellation draws quads";
}

TEST_F(MeshTest, BuffersFollowTheStreamsAndANonReadableMeshIsUploadedOnce)
{
    RecordingGfxDevice& device = Device();
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Line(4);
    mesh.SetVertices(positions.data(), 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(triangles, 6, 0));
    // Set before the load hook, which uploads the geometry and then frees the main-memory copy of
    // a mesh that is not readable.
    mesh.SetIsReadable(false);
    const int uploads = device.Count("UpdateBuffer");
    mesh.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(device.Count("UpdateBuffer") - uploads, 2) << "one vertex stream and the indices";
    EXPECT_EQ(mesh.GetSharedMeshData().m_VertexData.GetData(), nullptr) << "the main-memory copy is dropped";
    EXPECT_EQ(mesh.GetVertexCount(), 4u) << "the layout and count stay";
    EXPECT_EQ(mesh.GetSharedMeshData().m_IndexBuffer.size(), 0u);
    EXPECT_NE(mesh.GetMeshHandle(), 0u);

    // Marking data dirty would normally lead to another upload. The copy in main memory is gone,
    // so the request must have no effect, and drawing goes on with the buffers made at load.
    mesh.SetChannelsDirty(1u, true);
    MeshBuffers buffers;
    EXPECT_TRUE(mesh.GetDrawBuffers(buffers, 1u));
    EXPECT_EQ(device.Count("UpdateBuffer") - uploads, 2) << "nothing to upload again from";
    EXPECT_NE(buffers.indexBuffer, nullptr);
    EXPECT_EQ(buffers.streamCount, 1);
}

// A render node's copy of the device-buffer record and the mesh's own never share buffers: each
// record deletes exactly the buffers it made.
TEST_F(MeshTest, AHeldRenderingRecordAndTheMeshEachDeleteTheirOwnBuffers)
{
    RecordingGfxDevice& device = Device();
    const int creates = device.Count("CreateVertexBuffer") + device.Count("CreateIndexBuffer");
    const int deletes = device.Count("DeleteBuffer");
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Line(3);
    mesh.SetVertices(positions.data(), 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    MeshBuffers first;
    ASSERT_TRUE(mesh.GetDrawBuffers(first, 1u));
    // Stands for a render node: this reference keeps the first pair of buffers alive while the
    // mesh moves on.
    SharedMeshRenderingData* node = mesh.AcquireSharedMeshRenderingData();

    // The values equal the old ones. Writing is what counts as a change; nothing is compared.
    const std::vector<Vector3f> moved = Line(3);
    mesh.SetVertices(moved.data(), 3);
    MeshBuffers second;
    ASSERT_TRUE(mesh.GetDrawBuffers(second, 1u));
    EXPECT_NE(second.streams[0].buffer, first.streams[0].buffer) << "the mesh fills a record of its own";
    // Only positions were written, but the new record starts without any buffers, so the unchanged
    // indices have to be uploaded again as well.
    EXPECT_NE(second.indexBuffer, nullptr) << "and uploads its indices into it too";
    EXPECT_EQ(node->m_Streams[0].buffer, first.streams[0].buffer) << "the node keeps drawing its buffers";

    // The node's reference is the last one to the first record, so its two buffers go here; the
    // other two go with the mesh. Destroying the mesh inside the test lets the deletes be counted.
    node->Release(kMemVertexData);
    Destroy(mesh);
    const int made = device.Count("CreateVertexBuffer") + device.Count("CreateIndexBuffer") - creates;
    // Two records with one vertex and one index buffer each.
    EXPECT_EQ(made, 4);
    EXPECT_EQ(device.Count("DeleteBuffer") - deletes, made) << "every buffer deleted exactly once";
}

TEST_F(MeshTest, CollisionMeshesAreCookedOnRequestMarkedStaleAndReleasedOnce)
{
    CountingPhysics physics;
    SetIPhysics(&physics);
    Mesh& none = MakeMesh();
    // A mesh without usage flags, and without vertices, asks nothing of the physics module.
    none.OnAfterLoadThreaded();
    EXPECT_EQ(physics.cookedConvex + physics.cookedTriangles, 0);

    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Line(3);
    mesh.SetVertices(positions.data(), 3);
    EXPECT_FALSE(mesh.GetCollisionData().IsStale()) << "nothing to mark without collision meshes";
    // With these flags set the load hook cooks one collision mesh of each kind.
    mesh.SetMeshUsageFlags(6);
    mesh.OnAfterLoadThreaded();
    EXPECT_EQ(physics.cookedConvex, 1);
    EXPECT_EQ(physics.cookedTriangles, 1);

    // Normals, tangents and colours do not change a collision shape; positions do.
    const Vector3f normals[3] = {};
    mesh.SetNormals(normals, 3);
    const Vector4f tangents[3] = {};
    mesh.SetTangents(tangents, 3);
    const ColorRGBA32 colors[3] = {};
    mesh.SetColors32(colors, 3);
    EXPECT_FALSE(mesh.GetCollisionData().IsStale());
    // The same positions again: the write alone makes the collision meshes stale, without a
    // comparison.
    mesh.SetVertices(positions.data(), 3);
    EXPECT_TRUE(mesh.GetCollisionData().IsStale());

    // Stale collision meshes are still owned by the mesh and have to be released. Destroyed here,
    // while the counters can still be read.
    Destroy(mesh);
    EXPECT_EQ(physics.releasedConvex, 1);
    EXPECT_EQ(physics.releasedTriangles, 1);
}

TEST_F(MeshTest, ALoadedMeshWithIndicesPastItsVerticesIsRefusedByName)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Line(3);
    mesh.SetVertices(positions.data(), 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    // As a damaged file would hold it: an index past the vertices and a submesh past the buffer.
    mesh.UnshareMeshData();
    // The setters refuse such indices, so the damage is written straight into the record.
    // Unsharing first makes sure the record belongs to this mesh alone.
    SharedMeshData& stored = const_cast<SharedMeshData&>(mesh.GetSharedMeshData());
    stored.GetIndices()[2] = 9;
    mesh.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_TRUE(Logged("Mesh 'TestMesh' is damaged"));
    MeshBuffers buffers;
    // A refused mesh hands out no buffers, so the bad index never reaches the device.
    EXPECT_FALSE(mesh.GetDrawBuffers(buffers, 1u));
    EXPECT_EQ(buffers.indexBuffer, nullptr);

    // The index is repaired first, so the second refusal can come only from the submesh, which
    // claims 30 indices where 3 are stored.
    stored.GetIndices()[2] = 2;
    stored.m_SubMeshes[0].indexCount = 30;
    mesh.OnAfterLoad(kAwakeFromFileLoad);
    // Each failed load logs its own message.
    EXPECT_EQ(CountLogged("Mesh 'TestMesh' is damaged"), 2);
}

TEST_F(MeshTest, CopyTransformedTakesNormalsThroughTheInverseTranspose)
{
    Mesh& source = MakeMesh();
    const Vector3f positions[3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    source.SetVertices(positions, 3);
    const float diagonal = std::sqrt(0.5f);
    // The first normal leans equally towards x and y, so an uneven scale has to turn it. One along
    // an axis, like the other two, would come out the same with either matrix.
    const Vector3f normals[3] = {{diagonal, diagonal, 0}, {1, 0, 0}, {0, 0, 1}};
    source.SetNormals(normals, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(source.SetTriangles(triangle, 3, 0));

    Matrix4x4f scale;
    scale.SetIdentity();
    scale[0] = 2.0f; // x doubled
    Mesh& copy = MakeMesh();
    // The copy is empty until now, so its positions, normals and indices all come from this call.
    copy.CopyTransformed(source, scale);
    dynamic_array<Vector3f> moved;
    copy.GetVertices(moved);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[2], Vector3f(2, 1, 0));
    const VertexData::Iterator it = copy.GetSharedMeshData().m_VertexData.GetChannelIterator(kShaderChannelNormal, 0);
    const Vector3f normal = *reinterpret_cast<const Vector3f*>(it.pointer);
    // (1, 1) through diag(0.5, 1), normalised: (1, 2) / sqrt(5). The plain matrix would give (2, 1).
    EXPECT_NEAR(normal.x, 1.0f / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR(normal.y, 2.0f / std::sqrt(5.0f), 1e-6f);
    dynamic_array<uint32_t> indices;
    copy.GetIndices(indices, 0);
    EXPECT_EQ(indices.size(), 3u);
}

TEST_F(MeshTest, BoneIndicesAreCheckedOnceAndANegativeOneFailsForGood)
{
    Mesh& mesh = MakeMesh();
    BoneInfluence skin[2];
    // The highest bone index in the skin is 3, so four bones are enough and three are not.
    skin[0].boneIndex[0] = 3;
    skin[1].boneIndex[2] = 1;
    mesh.SetSkin(skin, 2);
    EXPECT_TRUE(mesh.CheckBoneIndices(4));
    EXPECT_FALSE(mesh.CheckBoneIndices(3));
    skin[1].boneIndex[1] = -1;
    // Setting the skin again has to discard the earlier answer, which was a pass for four bones.
    mesh.SetSkin(skin, 2);
    EXPECT_FALSE(mesh.CheckBoneIndices(100));
    // Asked a second time because a failure must last: a later question gets the same answer,
    // however many bones are offered.
    EXPECT_FALSE(mesh.CheckBoneIndices(100));

    const std::vector<Vector3f> positions = Line(3);
    mesh.SetVertices(positions.data(), 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    mesh.SwapIndexBytes();
    // Index 1 is 0x0001 in 16 bits; with its two bytes exchanged it reads 0x0100.
    EXPECT_EQ(mesh.GetSharedMeshData().GetIndices()[1], 0x0100);
}

// A blend-shape frame that moves a vertex outside the mesh widens the bounds, so a renderer is
// not culled while the frame is shown; the channels live in the split layout even without bones.
TEST_F(MeshTest, BlendShapesWidenTheBoundsAndSplitTheStreams)
{
    Mesh& mesh = MakeMesh();
    const Vector3f three[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(three, 3);
    BlendShapeData shapes;
    BlendShapeVertex delta;
    // An offset, not a position: added to vertex 1 at (1, 0, 0) it gives (10, 0, -2).
    delta.vertex = Vector3f(9, 0, -2);
    delta.index = 1;
    shapes.vertices.push_back(delta);
    shapes.shapes.push_back(MeshBlendShape {0, 1, false, false});
    MeshBlendShapeChannel channel;
    channel.name.assign("smile", kMemGeometry);
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    // The vertex, shape, channel and weight tables belong together; here they hold one entry each
    // and describe one channel with a single frame.
    shapes.fullWeights.push_back(100.0f);
    mesh.SetBlendShapes(shapes);
    // The bounds enclose both the resting and the moved vertices: x up to 10 and z down to -2 come
    // from the frame, y up to 1 from vertex 2 at rest.
    EXPECT_EQ(mesh.GetLocalAABB().GetMax(), Vector3f(10, 1, 0));
    EXPECT_EQ(mesh.GetLocalAABB().GetMin(), Vector3f(0, 0, -2));

    // Normals and coordinates arrive after the shapes, so the layout built for them already has to
    // take the shapes into account.
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 3);
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    mesh.SetUV(0, uvs, 3);
    const VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    // Bits 0 and 1 are position and normal, which share stream 0; the texture coordinates go to
    // stream 1.
    EXPECT_EQ(data.GetStream(0).channelMask, 0x3u) << "position and normal";
    EXPECT_EQ(data.GetStream(1).channelMask, 1u << kShaderChannelTexCoord0);

    mesh.Clear(false);
    EXPECT_TRUE(mesh.GetBlendShapes().vertices.empty());
    EXPECT_FALSE(mesh.GetBlendShapes().HasChannels());
}

// Loaded meshes keep colours, coordinates and positions in other formats than scripts write:
// the reading operations convert instead of answering nothing.
TEST_F(MeshTest, ReadingConvertsChannelsStoredInOtherFormats)
{
    Mesh& mesh = MakeMesh();
    const Vector3f two[2] = {{0, 0, 0}, {1, 0, 0}};
    mesh.SetVertices(two, 2);
    ChannelFormatTable formats;
    // Starts from the mesh's present formats and replaces just three entries.
    mesh.GetSharedMeshData().m_VertexData.GetChannelFormats(formats);
    formats[kShaderChannelColor] = ChannelFormat {kVertexFormatFloat, 3};
    formats[kShaderChannelTexCoord0] = ChannelFormat {kVertexFormatUNorm8, 2};
    formats[kShaderChannelVertex] = ChannelFormat {kVertexFormatFloat16, 4};
    mesh.ResizeVertices(2, 0x1u | 1u << kShaderChannelColor | 1u << kShaderChannelTexCoord0, 0x1u, formats);
    const VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    const float color[3] = {1.0f, 0.5f, 0.0f};
    // Written as raw bytes, since the setters would store their own formats. The pointers have to
    // be fetched after ResizeVertices, which lays the storage out anew.
    std::memcpy(data.GetChannelIterator(kShaderChannelColor, 1).pointer, color, sizeof(color));
    // Stored as fractions of 255: 255 reads back as 1 and 51 as 51 / 255 = 0.2.
    const uint8_t uv[2] = {255, 51};
    std::memcpy(data.GetChannelIterator(kShaderChannelTexCoord0, 1).pointer, uv, sizeof(uv));
    const uint16_t position[4] = {0x4000, 0x3C00, 0, 0x3C00}; // (2, 1, 0, 1) in half floats
    std::memcpy(data.GetChannelIterator(kShaderChannelVertex, 1).pointer, position, sizeof(position));

    dynamic_array<ColorRGBA32> bytes;
    mesh.GetColors32(bytes);
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[1].r, 255);
    // 0.5 * 255 is 127.5 and 128 is expected, so the conversion rounds rather than cuts off.
    EXPECT_EQ(bytes[1].g, 128);
    EXPECT_EQ(bytes[1].a, 255) << "a colour stored without alpha is opaque";
    dynamic_array<float> floats;
    mesh.GetUVs(0, floats, 2);
    ASSERT_EQ(floats.size(), 4u);
    // Two floats per vertex, so elements 2 and 3 belong to vertex 1.
    EXPECT_FLOAT_EQ(floats[2], 1.0f);
    EXPECT_FLOAT_EQ(floats[3], 0.2f);
    dynamic_array<Vector3f> positions;
    mesh.GetVertices(positions);
    ASSERT_EQ(positions.size(), 2u);
    // The position is stored four wide; the reader gets the first three components.
    EXPECT_EQ(positions[1], Vector3f(2, 1, 0));
}

// Half-float normals on a device that cannot read them become three floats at load; where it
// can they stay. ResizeVertices keeps what survives and leaves an unchanged mesh alone.
TEST_F(MeshTest, LoadingConvertsFormatsTheDeviceCannotRead)
{
    // The capabilities are global state, so they are copied here and put back at the end for the
    // tests that follow.
    const GraphicsCaps saved = GetGraphicsCaps();
    for (const bool halfFloats : {false, true})
    {
        GetGraphicsCaps().supportsHalfFloatVertices = halfFloats;
        Mesh& mesh = MakeMesh();
        const Vector3f three[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.SetVertices(three, 3);
        ChannelFormatTable formats;
        mesh.GetSharedMeshData().m_VertexData.GetChannelFormats(formats);
        formats[kShaderChannelNormal] = ChannelFormat {kVertexFormatFloat16, 4};
        // Bits 0 and 1 ask for position and normal, so the normals are created here in the
        // half-float format, without a setter.
        mesh.ResizeVertices(3, 0x3u, 0, formats);
        ASSERT_EQ(mesh.GetSharedMeshData().m_VertexData.GetChannel(kShaderChannelNormal).format, kVertexFormatFloat16);
        const VertexData::Iterator half
            = mesh.GetSharedMeshData().m_VertexData.GetChannelIterator(kShaderChannelNormal, 1);
        const uint16_t up[4] = {0, 0x3C00, 0, 0}; // (0, 1, 0, 0) in half floats
        std::memcpy(half.pointer, up, sizeof(up));
        // Asking for the layout the mesh already has must leave its state bits as they are, or
        // every such call would cause needless work later.
        const uint8_t stale = mesh.GetStateBits();
        mesh.ResizeVertices(3, 0x3u, 0, formats);
        EXPECT_EQ(mesh.GetStateBits(), stale);

        mesh.OnAfterLoad(kAwakeFromFileLoad);
        const ChannelInfo& normal = mesh.GetSharedMeshData().m_VertexData.GetChannel(kShaderChannelNormal);
        // The load hook reads the capability set at the top of the loop: four half floats become
        // three floats, or stay as they are.
        EXPECT_EQ(normal.format, halfFloats ? kVertexFormatFloat16 : kVertexFormatFloat)
            << "half floats " << halfFloats;
        EXPECT_EQ(normal.dimension, halfFloats ? 4 : 3);
        const VertexData::Iterator it
            = mesh.GetSharedMeshData().m_VertexData.GetChannelIterator(kShaderChannelNormal, 1);
        // Only the converted channel can be read as a Vector3f; four half floats take 8 bytes, not
        // 12.
        if (!halfFloats)
        {
            EXPECT_EQ(reinterpret_cast<const Vector3f*>(it.pointer)->y, 1.0f) << "the value survives";
        }
        MeshVertexDataLayout layout;
        mesh.GetVertexDataLayout(layout);
        EXPECT_EQ(layout.vertexCount, 3u);
        // The layout points into the mesh's own storage and is not a copy.
        EXPECT_EQ(layout.data, mesh.GetSharedMeshData().m_VertexData.GetData());
        EXPECT_EQ(layout.channels[kShaderChannelNormal].format, normal.format);
    }
    GetGraphicsCaps() = saved;
}

namespace
{
// A one-frame renderer of a mesh that counts what the mesh tells it.
class CountingMeshDraw : public IntermediateRenderer
{
public:
    void Render(int, const VertexChannelBinding&) override { }
    void OnSourceReleased() override { ++released; }
    void OnSourceChanged() override { ++changed; }
    int released = 0, changed = 0;
};
} // namespace

TEST_F(MeshTest, IntermediateRenderersHearOfNewBoundsAndOfTheMeshGoing)
{
    Mesh& mesh = MakeMesh();
    CountingMeshDraw draw;
    mesh.AddIntermediateRenderer(draw.GetLink());
    const Vector3f three[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(three, 3);
    // The renderer was linked while the mesh was empty, so going from no vertices to three is the
    // first change it hears of.
    EXPECT_EQ(draw.changed, 1) << "a new count recalculates the bounds";
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(5, 5, 5)));
    // One call each for the vertices, the triangles and the bounds set by hand.
    EXPECT_EQ(draw.changed, 3);
    EXPECT_EQ(draw.released, 0);
    Destroy(mesh);
    EXPECT_EQ(draw.released, 1);
    // draw outlives the mesh, so a link left in the list would point into a destroyed object.
    EXPECT_FALSE(draw.GetLink().IsInList()) << "the mesh's list is emptied";
}

// A channel is iterated only in the format and width the caller reads it as.
TEST_F(MeshTest, ChannelIteratorsCoverPresentChannelsOfTheAskedFormatOnly)
{
    Mesh& mesh = MakeMesh();
    const Vector3f positions[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    mesh.SetVertices(positions, 3);
    // A request and the number of vertices it should visit; zero means the channel is not handed
    // out in that form.
    struct Case
    {
        int channel;
        int format;
        int minDimension;
        size_t vertices;
    };
    const Case cases[] = {
        {kShaderChannelVertex, kVertexFormatFloat, 3, 3},
        {kShaderChannelVertex, kVertexFormatFloat, 4, 0}, // too narrow
        {kShaderChannelVertex, kVertexFormatUNorm8, 3, 0}, // another format
        {kShaderChannelColor, kVertexFormatUNorm8, 4, 0}, // absent
    };
    for (const Case& c : cases)
    {
        VertexData::Iterator it = mesh.GetChannelBegin(c.channel, c.format, c.minDimension);
        // Begin and end must be asked for with the same arguments. For a refused request they are
        // equal, so the loop does not run and nothing is read through the pointer.
        const VertexData::Iterator end = mesh.GetChannelEnd(c.channel, c.format, c.minDimension);
        size_t count = 0;
        float sum = 0.0f;
        for (; it.pointer != end.pointer; it.pointer += it.stride, ++count)
            sum += reinterpret_cast<const Vector3f*>(it.pointer)->x;
        EXPECT_EQ(count, c.vertices) << c.channel << " " << c.format << " " << c.minDimension;
        if (c.vertices == 3)
        {
            // 1 + 2 + 3, the x of each vertex: the stride led to every position exactly once.
            EXPECT_EQ(sum, 6.0f);
        }
    }
}
