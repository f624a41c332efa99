/*
 * Checks how VertexHelper collects vertices and triangle indices, how it passes them to a Mesh and
 * back, and which managed exceptions it raises. The tests build input with MakeVertex and compare
 * counts, indices and vertex bytes with worked-out values. Helpers listed in the fixture's
 * m_Helpers are released once in TearDown, so a test that releases a helper itself has to keep it
 * out of that list. Meshes are not covered by this and are destroyed by the tests that make them.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
using RadirEngine::Color32;
using RadirEngine::UIVertex;
using RadirEngine::Vector2;
using RadirEngine::Vector3;
using RadirEngine::Vector4;
using RadirEngine::UI::VertexHelper;
using ScriptApiTests::CatchManaged;

class VertexHelpers : public WidgetsTests::GraphicTest
{
protected:
    void TearDown() override
    {
        // The helpers are released before the base fixture is torn down, while what it set up
        // still stands.
        for (VertexHelper* helper : m_Helpers)
            helper->Release();
        GraphicTest::TearDown();
    }
    VertexHelper* NewHelper()
    {
        // The new helper goes straight into the rooted list, so the later allocations of a test
        // cannot cause it to be collected.
        m_Helpers.push_back(VertexHelper::New());
        return m_Helpers.back();
    }
    static UIVertex MakeVertex(float seed)
    {
        // The fields vary with the seed so that mixed-up vertices show: seed 3 gives position (3,
        // 4, 5), first colour byte 3 and first texture coordinate (0.3, 0.5). The normal and
        // tangent differ from the defaults that the short AddVert fills in, so a lost stream would
        // show too. Seeds must stay within 0 to 255 because one is cast to uint8_t.
        return UIVertex {{seed, seed + 1, seed + 2}, {0, 1, 0}, {uint8_t(seed), 2, 3, 4}, {seed / 10, 0.5f},
            {0.25f, seed / 20}, {0, 0, 1, 1}};
    }
    // Where the collector sees them: the helpers are referenced from nowhere else.
    managed::RootedVector<VertexHelper*> m_Helpers;
};

TEST_F(VertexHelpers, AQuadIsFourVerticesAndTwoTrianglesWithTheDefaultNormalAndTangent)
{
    VertexHelper* helper = NewHelper();
    auto* quad = managed::ArrayOf<UIVertex>::New(4);
    for (int i = 0; i < 4; ++i)
        quad->Data()[i] = MakeVertex(float(i));
    helper->AddQuad(quad);
    EXPECT_EQ(IndicesOf(helper), (std::vector<int32_t> {0, 1, 2, 2, 3, 0}));
    helper->AddQuad(quad);
    // The second quad adds 4, 5, 6, 6, 7, 4, so its last index is its own first vertex.
    EXPECT_EQ(IndicesOf(helper).back(), 4) << "the second quad starts at vertex 4";

    helper->AddVert(Vector3 {1, 2, 3}, Color32 {9, 8, 7, 6}, Vector2 {0.5f, 0.5f});
    UIVertex read {};
    // Two quads take vertices 0 to 7, so the single vertex just added has index 8.
    helper->ReadVertex(read, 8);
    EXPECT_EQ(read.normal.z, -1.0f);
    EXPECT_EQ(read.normal.x, 0.0f);
    EXPECT_EQ((std::vector<float> {read.tangent.x, read.tangent.y, read.tangent.z, read.tangent.w}),
        (std::vector<float> {1, 0, 0, -1}));
    EXPECT_EQ(read.uv1.x, 0.0f);

    // A short array raises after the vertices before the gap went in.
    const auto raised = CatchManaged([&] { helper->AddQuad(managed::ArrayOf<UIVertex>::New(2)); });
    EXPECT_EQ(raised.className, "System.IndexOutOfRangeException");
    // Nine vertices were present and the two from the short array stay, which makes 11: the failed
    // call is not rolled back.
    EXPECT_EQ(helper->get_currentVertCount(), 11);
}

// The mesh's limit: 65000 vertices or more are refused and leave the mesh cleared.
TEST_F(VertexHelpers, FillMeshRefusesSixtyFiveThousandVertices)
{
    auto* mesh = managed::New<RadirEngine::Mesh>();
    // Both passes fill the same mesh. The first leaves 64999 vertices in it, so finding 0 after
    // the second shows that the refused fill cleared the mesh rather than leaving it as it was.
    for (const auto& [count, accepted] : {std::pair {64999, true}, std::pair {65000, false}})
    {
        VertexHelper* helper = NewHelper();
        for (int32_t i = 0; i < count; ++i)
            helper->AddVert(Vector3 {float(i), 0, 0}, Color32 {}, Vector2 {});
        const auto raised = CatchManaged([&] { helper->FillMesh(mesh); });
        EXPECT_EQ(raised.className, accepted ? "(nothing raised)" : "System.ArgumentException") << count;
        EXPECT_EQ(mesh->get_vertices()->GetLength(), accepted ? uint32_t(count) : 0u) << count;
    }
    RadirEngine::Object::DestroyImmediateNoAssets(mesh);
}

// The data goes from helper to mesh to helper to mesh to helper, so both reading from and writing
// to a mesh are covered twice.
TEST_F(VertexHelpers, AHelperMadeFromAMeshFillsItBackStreamForStream)
{
    VertexHelper* source = NewHelper();
    for (int i = 0; i < 4; ++i)
        source->AddVert(MakeVertex(float(i * 3)));
    source->AddTriangle(0, 1, 2);
    source->AddTriangle(3, 2, 1);
    auto* mesh = managed::New<RadirEngine::Mesh>();
    source->FillMesh(mesh);

    VertexHelper* copy = VertexHelper::NewFromMesh(mesh);
    // NewFromMesh bypasses NewHelper, so the result is listed by hand to be rooted and released in
    // TearDown.
    m_Helpers.push_back(copy);
    auto* empty = managed::New<RadirEngine::Mesh>();
    copy->FillMesh(empty);
    VertexHelper* back = VertexHelper::NewFromMesh(empty);
    m_Helpers.push_back(back);
    ASSERT_EQ(back->get_currentVertCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        UIVertex a {};
        UIVertex b {};
        source->ReadVertex(a, i);
        back->ReadVertex(b, i);
        // Comparing bytes covers the whole vertex, so a field that was dropped or rounded on the
        // way fails the test.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(UIVertex)), 0) << "vertex " << i;
    }
    EXPECT_EQ(IndicesOf(back), (std::vector<int32_t> {0, 1, 2, 3, 2, 1}));
    RadirEngine::Object::DestroyImmediateNoAssets(mesh);
    RadirEngine::Object::DestroyImmediateNoAssets(empty);
}

TEST_F(VertexHelpers, StreamsOfWholeVerticesReplaceTheVerticesAndKeepOrOffsetNoIndices)
{
    VertexHelper* helper = NewHelper();
    for (int i = 0; i < 4; ++i)
        helper->AddVert(MakeVertex(float(i)));
    helper->AddTriangle(0, 1, 2);

    auto* vertices = managed::List<UIVertex>::New();
    for (int i = 0; i < 3; ++i)
        vertices->Add(MakeVertex(float(10 + i)));
    auto* indices = managed::List<int32_t>::New();
    for (int32_t index : {2, 1, 0})
        indices->Add(index);
    // The three new vertices replace the four old ones, but the old triangle 0, 1, 2 stays and the
    // new indices follow it without an offset.
    helper->AddVertexStream(vertices, indices);
    EXPECT_EQ(helper->get_currentVertCount(), 3);
    EXPECT_EQ(IndicesOf(helper), (std::vector<int32_t> {0, 1, 2, 2, 1, 0})) << "appended as they are";

    // This call takes no indices: the three vertices are numbered 0, 1, 2 in order, and the
    // earlier triangles are dropped.
    helper->AddTriangleStream(vertices);
    EXPECT_EQ(IndicesOf(helper), (std::vector<int32_t> {0, 1, 2})) << "only the new triangles";

    auto* stream = managed::List<UIVertex>::New();
    helper->AddTriangle(2, 1, 0);
    // The indices are now 0, 1, 2, 2, 1, 0 and are expanded to one vertex per index. Item 3 is
    // therefore vertex 2, made with seed 12, and item 5 is vertex 0, made with seed 10.
    helper->ToTriangleStream(stream);
    ASSERT_EQ(stream->get_Count(), 6);
    EXPECT_EQ(stream->get_Item(3).position.x, 12.0f);
    EXPECT_EQ(stream->get_Item(5).position.x, 10.0f);
}

TEST_F(VertexHelpers, AReleasedHelperRaisesTheNullReferenceError)
{
    // Made without NewHelper, because TearDown would otherwise release it a second time.
    VertexHelper* helper = VertexHelper::New();
    helper->Release();
    EXPECT_EQ(CatchManaged([&] { helper->Clear(); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { helper->AddTriangle(0, 1, 2); }).className, "System.NullReferenceException");
}
} // namespace
