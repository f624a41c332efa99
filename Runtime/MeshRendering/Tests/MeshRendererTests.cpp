/*
 * Follows a mesh from its filter through the renderer to the draws the recording device notes
 * down. The tests cover direct drawing, render nodes that outlive changes to the mesh, and dynamic
 * batches made either from renderers or from nodes. A filter hands its mesh to the renderer on the
 * same game object, which registers as a user of the mesh and so hears of changes and of its
 * destruction. Draw, chunk and call counts are compared with a value taken just before the step,
 * because the device is shared between tests.
 */
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/DrawBatchedMeshNodes.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/Tests/MeshTestSupport.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>

namespace
{
class MeshRendererTest : public MeshTest
{
protected:
    // Six vertices and three triangle submeshes: (0, 1, 2), (1, 2, 3), (3, 4, 5).
    Mesh& ThreeSubMeshes()
    {
        Mesh& mesh = MakeMesh();
        const std::vector<Vector3f> positions = Line(6);
        mesh.SetVertices(positions.data(), 6);
        mesh.SetSubMeshCount(3);
        // Nine 16-bit indices end up in one buffer, so the submeshes start at bytes 0, 6 and 12,
        // the offsets by which the tests recognise them. The first two share vertices 1 and 2,
        // while the third starts at vertex 3.
        const uint32_t runs[3][3] = {{0, 1, 2}, {1, 2, 3}, {3, 4, 5}};
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(mesh.SetTriangles(runs[i], 3, i));
        return mesh;
    }
    static VertexChannelBinding Positions()
    {
        VertexChannelBinding binding;
        binding.channelMask = 1u;
        return binding;
    }
    // Needs at least one recorded draw, since back() on an empty vector is undefined. The
    // reference points into the list, so a further draw may invalidate it.
    const RecordingGfxDevice::DrawRecord& LastDraw() { return Device().m_Draws.back(); }
};

// The filter's stored form before the field was renamed.
struct MeshFilterWithLodMesh
{
    // Gives the stored layout the type name of the real filter, so that the field name is what
    // differs when the data is read into a MeshFilter.
    static const char* GetTypeString() { return "MeshFilter"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(lodMesh, "m_LodMesh", 0x800);
    }
    PPtr<Object> gameObject;
    PPtr<Mesh> lodMesh;
};
} // namespace

TEST_F(MeshRendererTest, DrawingWithAMatrixDrawsEverySubMeshAndRestoresTheMatrices)
{
    Mesh& mesh = ThreeSubMeshes();
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    // World and view are set to two different translations, neither of them the object's matrix,
    // so a matrix left unrestored or swapped with the other would fail the byte comparisons at the
    // end.
    Device().SetWorldMatrix(world);
    Device().SetViewMatrix(view);
    Matrix4x4f object;
    object.SetTranslate(Vector3f(7, 0, 0));
    const size_t before = Device().m_Draws.size();
    // Here -1 selects every submesh and gives three draws; index 1 below gives one more, starting
    // at byte 6. DrawMeshSubMesh gives -1 a different meaning.
    DrawMeshWithMatrix(Positions(), mesh, object, -1);
    EXPECT_EQ(Device().m_Draws.size(), before + 3);
    DrawMeshWithMatrix(Positions(), mesh, object, 1);
    EXPECT_EQ(Device().m_Draws.size(), before + 4);
    EXPECT_EQ(LastDraw().ranges[0].firstIndexByte, 6);
    EXPECT_EQ(std::memcmp(&Device().GetWorldMatrix(), &world, sizeof(Matrix4x4f)), 0);
    EXPECT_EQ(std::memcmp(&Device().GetViewMatrix(), &view, sizeof(Matrix4x4f)), 0);
}

TEST_F(MeshRendererTest, ASubMeshIndexPastTheLastDrawsTheLastSubMesh)
{
    Mesh& mesh = ThreeSubMeshes();
    const size_t before = Device().m_Draws.size();
    DrawMeshSubMesh(Positions(), mesh, 7);
    ASSERT_EQ(Device().m_Draws.size(), before + 1);
    ASSERT_EQ(LastDraw().ranges.size(), 1u);
    EXPECT_EQ(LastDraw().ranges[0].firstIndexByte, 12);
    EXPECT_EQ(LastDraw().ranges[0].firstVertex, 3);
    // As an unsigned number -1 is larger than any submesh index, so it is limited to the last
    // submesh just as 7 was.
    DrawMeshSubMesh(Positions(), mesh, -1);
    EXPECT_EQ(LastDraw().ranges[0].firstIndexByte, 12) << "compared unsigned";
    DrawMeshSubMesh(Positions(), mesh, 1);
    EXPECT_EQ(LastDraw().ranges[0].firstIndexByte, 6);

    // An empty submesh issues no draw.
    mesh.SetSubMeshCount(4);
    // With four submeshes index 3 is in range and is not limited to another one. The count stays
    // at the three draws made by the indices 7, -1 and 1.
    DrawMeshSubMesh(Positions(), mesh, 3);
    EXPECT_EQ(Device().m_Draws.size(), before + 3);
}

TEST_F(MeshRendererTest, ARendererAddedAfterItsFilterDrawsTheFiltersMesh)
{
    Mesh& mesh = ThreeSubMeshes();
    Radir::GameObject& gameObject = MakeGameObject("Filtered");
    MeshFilter& filter = Add<MeshFilter>(gameObject);
    // The mesh is set before the renderer exists, so the renderer has to fetch it from the filter
    // when it is added; no later notice would tell it. The user count of 1 below is the renderer's
    // registration with the mesh.
    filter.SetMesh(&mesh);
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    EXPECT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_EQ(mesh.GetUserCount(), 1u);
    EXPECT_EQ(renderer.GetMeshHandle(), mesh.GetMeshHandle());

    const size_t before = Device().m_Draws.size();
    renderer.Render(0, Positions());
    ASSERT_EQ(Device().m_Draws.size(), before + 1);
    EXPECT_EQ(LastDraw().ranges[0].indexCount, 3);

    // Bounds follow the mesh; a mesh change marks them dirty through the user list.
    renderer.UpdateLocalAABB();
    renderer.GetLocalAABB();
    // The bounds must be clean at this point, or the dirty check after SetVertices would prove
    // nothing.
    EXPECT_FALSE(renderer.IsBoundsDirty());
    const std::vector<Vector3f> wider = Line(6);
    // The positions are again Line(6), so the dirty mark comes from the call itself and does not
    // depend on the values being different.
    mesh.SetVertices(wider.data(), 6);
    EXPECT_TRUE(renderer.IsBoundsDirty());
    EXPECT_EQ(renderer.GetLocalAABB(), mesh.GetLocalAABB());

    // Clearing the filter reaches the renderer at once: it drops the cached mesh, leaves the user
    // list and falls back to zero bounds.
    filter.SetMesh(nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(mesh.GetUserCount(), 0u);
    EXPECT_EQ(renderer.GetLocalAABB(), AABB::zero);
    renderer.Render(0, Positions());
    EXPECT_EQ(Device().m_Draws.size(), before + 1) << "no mesh, no draw";

    // Destroying the mesh leaves the renderer with nothing to draw.
    filter.SetMesh(&mesh);
    // The mesh is assigned again first, so that it is destroyed while the renderer is registered
    // with it. From here on the reference to the mesh dangles, and the renderer alone is examined.
    Destroy(mesh);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
}

TEST_F(MeshRendererTest, SubsetBoundsEncloseOnlyTheMaterialsSubMeshes)
{
    Mesh& mesh = ThreeSubMeshes();
    Radir::GameObject& gameObject = MakeGameObject("Subsets");
    Add<MeshFilter>(gameObject).SetMesh(&mesh);
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    renderer.SetMaterialCount(2);
    // Material 0 draws submesh 0 and material 1 draws submesh 2; the bounds are gathered through
    // this mapping from material to submesh.
    renderer.SetSubsetIndex(0, 0);
    renderer.SetSubsetIndex(1, 2);
    renderer.UpdateLocalAABB();
    // Submesh 0 spans x 0-2, submesh 2 x 3-5: together 0-5, without touching submesh 1.
    EXPECT_EQ(renderer.GetLocalAABB().GetMin().x, 0.0f);
    EXPECT_EQ(renderer.GetLocalAABB().GetMax().x, 5.0f);
    // The box from 0 to 5 above is also that of the whole mesh. With the single material mapped to
    // submesh 2 the expected box runs from x 3 to 5, which bounds taken from the whole mesh would
    // not match.
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 2);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB(), mesh.GetSubMesh(2).localAABB);
    EXPECT_EQ(renderer.GetStaticBatchIndex(), mesh.GetInstanceID());
}

TEST_F(MeshRendererTest, CustomPropertiesReachTheDrawAndNodesDrawFromTheirOwnReferences)
{
    Mesh& mesh = ThreeSubMeshes();
    Radir::GameObject& gameObject = MakeGameObject("Node");
    Add<MeshFilter>(gameObject).SetMesh(&mesh);
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    // The count of property uploads must rise by one for each draw of this renderer, whether it is
    // drawn directly or through its node.
    renderer.GetOrCreateCustomProperties().SetFloat(1234, false, 0.5f);
    const int applied = Device().Count("SetShaderPropertiesCopied");
    renderer.Render(0, Positions());
    EXPECT_EQ(Device().Count("SetShaderPropertiesCopied"), applied + 1);

    RenderNodeQueue queue;
    const int node = renderer.AddAsRenderNode(queue, 0, 0, -1);
    ASSERT_GE(node, 0);
    EXPECT_EQ(queue.GetNode(node).meshHandle, mesh.GetMeshHandle());
    // A raw pointer adds no reference, so the count of 2 belongs to the mesh and the node. It must
    // not be used after Cleanup, when the last reference to this data may be gone.
    const SharedMeshData* held = &mesh.GetSharedMeshData();
    EXPECT_EQ(held->GetRefCount(), 2);
    // The mesh changes after the node was made: the node still draws its three submeshes' data.
    mesh.SetSubMeshCount(1);
    const size_t before = Device().m_Draws.size();
    // Submesh 2 no longer exists in the mesh, yet the draw starts at its byte 12. The mesh
    // therefore has to leave shared data untouched and change data of its own while a node holds a
    // reference.
    queue.GetNode(node).drawCallback(queue, node, Positions(), 2);
    ASSERT_EQ(Device().m_Draws.size(), before + 1);
    EXPECT_EQ(LastDraw().ranges[0].firstIndexByte, 12);
    EXPECT_EQ(Device().Count("SetShaderPropertiesCopied"), applied + 2);
    queue.Cleanup();
    EXPECT_EQ(mesh.GetSharedMeshData().GetRefCount(), 1);

    Add<MeshFilter>(MakeGameObject("Empty"));
    MeshRenderer& empty = Add<MeshRenderer>(MakeGameObject("NoMesh"));
    // A renderer without a mesh adds nothing to the queue and reports -1, so callers must check
    // the index before using it.
    EXPECT_EQ(empty.AddAsRenderNode(queue, 0, 0, -1), -1);
}

TEST_F(MeshRendererTest, AStoredLodMeshLoadsIntoTheMeshField)
{
    Mesh& mesh = MakeMesh();
    MeshFilter& filter = Add<MeshFilter>(MakeGameObject("Old"));
    // The conversions are registered through static functions and so would outlast this test;
    // ClearTypeConversions after the read takes them out again.
    TypeTreeReadTransfer::RegisterBasicTypeConversions();
    MeshFilterWithLodMesh stored;
    // The stored data names the filter's own game object, so reading it back does not detach the
    // filter.
    stored.gameObject = filter.GetGameObjectPtr();
    stored.lodMesh = &mesh;
    ReadObjectThroughStoredLayout(filter, stored);
    TypeTreeReadTransfer::ClearTypeConversions();
    EXPECT_EQ(filter.GetMeshID(), mesh.GetInstanceID());
}

TEST_F(MeshRendererTest, SeveralRenderersOfSmallMeshesAreDrawnAsOneDynamicBatch)
{
    Mesh& mesh = MakeMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    std::vector<BatchInstance> instances;
    for (int i = 0; i < 3; ++i)
    {
        Radir::GameObject& gameObject = MakeGameObject("Batched");
        Add<MeshFilter>(gameObject).SetMesh(&mesh);
        MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
        // Just the first renderer has custom properties. One batch is one draw with one set of
        // values, so the upload count further down must rise by exactly one.
        if (i == 0)
            renderer.GetOrCreateCustomProperties().SetFloat(77, false, 1.0f);
        BatchInstance instance;
        instance.matrix.SetTranslate(Vector3f(float(i) * 10.0f, 0, 0));
        instance.renderer = &renderer;
        instances.push_back(instance);
    }
    const size_t chunks = Device().Recorder().m_DrawnChunks.size();
    const size_t draws = Device().m_Draws.size();
    const int applied = Device().Count("SetShaderPropertiesCopied");
    static_cast<MeshRenderer*>(instances[0].renderer)->RenderMultiple(instances.data(), 3, Positions());
    ASSERT_EQ(Device().Recorder().m_DrawnChunks.size(), chunks + 1) << "one batch";
    EXPECT_EQ(Device().m_Draws.size(), draws) << "no mesh drawn alone";
    EXPECT_EQ(Device().Count("SetShaderPropertiesCopied"), applied + 1) << "the first renderer's values";
    const RecordingDynamicVBO::ChunkRecord* chunk = Device().Recorder().Find(Device().Recorder().m_DrawnChunks.back());
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->verticesReleased, 9u);
    float lastX = 0.0f;
    // Vertex 7 of the batch is 2 x 3 + 1, the second vertex of the third copy, at 7 x 12 = 84
    // bytes. Its x is 1 from the mesh plus 20 from the matrix.
    std::memcpy(&lastX, chunk->vertices.data() + 7 * 12, 4);
    EXPECT_EQ(lastX, 21.0f) << "the third copy's second vertex, moved by its matrix";
}

TEST_F(MeshRendererTest, MeshNodesBatchFromTheGeometryTheyHoldAndDrawAloneWhatCannotBatch)
{
    Mesh& mesh = MakeMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    RenderNodeQueue queue;
    std::vector<RenderNodeBatchItem> items;
    for (int i = 0; i < 3; ++i)
    {
        Radir::GameObject& gameObject = MakeGameObject("Node");
        Add<MeshFilter>(gameObject).SetMesh(&mesh);
        MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
        if (i == 0)
            renderer.GetOrCreateCustomProperties().SetFloat(77, false, 1.0f);
        const int node = renderer.AddAsRenderNode(queue, 0, i, -1);
        ASSERT_GE(node, 0);
        queue.GetNode(node).worldMatrix.SetTranslate(Vector3f(float(i) * 10.0f, 0, 0));
        items.push_back({node, 0});
    }
    ASSERT_NE(queue.GetNode(0).drawMultipleCallback, nullptr);
    // Moved after the nodes were made: they draw what they hold.
    const Vector3f moved[3] = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
    // A batch that read the mesh as it is now would find x = 6 for the second vertex and end at
    // 26, so the 21 expected below shows that the nodes' held geometry was used.
    mesh.SetVertices(moved, 3);

    const size_t chunks = Device().Recorder().m_DrawnChunks.size();
    const size_t draws = Device().m_Draws.size();
    const int shared = Device().Count("SetShaderPropertiesShared");
    queue.GetNode(0).drawMultipleCallback(queue, items.data(), 3, Positions(), true);
    ASSERT_EQ(Device().Recorder().m_DrawnChunks.size(), chunks + 1) << "one batch";
    EXPECT_EQ(Device().m_Draws.size(), draws);
    EXPECT_EQ(Device().Count("SetShaderPropertiesShared"), shared + 1) << "the first node's values, shared";
    const RecordingDynamicVBO::ChunkRecord* chunk = Device().Recorder().Find(Device().Recorder().m_DrawnChunks.back());
    ASSERT_NE(chunk, nullptr);
    float lastX = 0.0f;
    std::memcpy(&lastX, chunk->vertices.data() + 7 * 12, 4);
    EXPECT_EQ(lastX, 21.0f) << "the third node's second vertex from the held geometry, moved by its matrix";

    // A quad submesh draws from its triangle-list copy, which only the device buffers hold.
    Mesh& quads = MakeMesh();
    const Vector3f corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    quads.SetVertices(corners, 4);
    const uint32_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(quads.SetTriangles(quad, 4, 0, kMeshTopologyQuads));
    Radir::GameObject& quadObject = MakeGameObject("Quad");
    Add<MeshFilter>(quadObject).SetMesh(&quads);
    items.push_back({Add<MeshRenderer>(quadObject).AddAsRenderNode(queue, 0, 3, -1), 0});
    // A refused node would have put -1 into the list, and drawing would then look up a node that
    // does not exist.
    ASSERT_GE(items.back().nodeIndex, 0);
    const size_t chunksBefore = Device().Recorder().m_DrawnChunks.size();
    const size_t drawsBefore = Device().m_Draws.size();
    // One item that cannot be batched turns the whole list to separate draws: three triangles and
    // one quad give four draws and no new chunk. The quad is the last item, so LastDraw sees its
    // six triangle indices, two triangles from four corners.
    DrawBatchedMeshNodes(queue, items.data(), int(items.size()), Positions(), true);
    EXPECT_EQ(Device().Recorder().m_DrawnChunks.size(), chunksBefore);
    ASSERT_EQ(Device().m_Draws.size(), drawsBefore + 4) << "node by node";
    EXPECT_EQ(LastDraw().ranges[0].topology, kMeshTopologyTriangles);
    EXPECT_EQ(LastDraw().ranges[0].indexCount, 6u);
    // The nodes hold references to mesh data until the queue is cleaned up; afterwards the mesh is
    // the sole owner of its current data.
    queue.Cleanup();
    EXPECT_EQ(mesh.GetSharedMeshData().GetRefCount(), 1);
}
