/*
 * Drives the script classes for meshes, mesh filters and projectors through their bindings and
 * checks the native objects behind them. A script call goes from the managed wrapper through a
 * registered binding to the native object, and the tests read the result either back through the
 * wrapper or directly from the native side. The fixture registers the bindings first and records
 * the instance IDs of what it makes, so that tear-down can remove them. Refusals are checked by
 * captured log entries, and errors by the managed exception raised.
 */
#include "Runtime/Cameras/Effects/Projector.h"
#include "Runtime/Cameras/Effects/ProjectorBindingCalls.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshBindingCalls.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/Objects.h"

#include <algorithm>
#include <functional>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace MeshScriptCases
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;
using ScriptApiTests::CatchManaged;

// The base set-up runs before the mesh and projector bindings are registered, and the base
// tear-down runs last, after the native objects are gone.
class MeshScripts : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        RegisterMeshBindingCalls();
        RegisterProjectorBindingCalls();
    }
    void TearDown() override
    {
        // IDs are kept instead of pointers because a test may destroy a mesh itself; such an ID no
        // longer resolves and is skipped here.
        for (InstanceID id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectWithChecks(object, false); // a game object with its components
        BindingTest::TearDown();
    }

    // A mesh made the way a script makes one, named and with `vertexCount` vertices on the x axis.
    RadirEngine::Mesh* NewMesh(const char* name, int vertexCount)
    {
        auto* script = managed::New<RadirEngine::Mesh>();
        script->Construct();
        Mesh* native = Native(script);
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_NE(native, nullptr);
        m_Made.push_back(native->GetInstanceID());
        native->SetName(name);
        // With a count of 0 the vertex setter is not called at all, which leaves the mesh as
        // constructed.
        if (vertexCount > 0)
            script->set_vertices(Vertices(vertexCount));
        return script;
    }
    static managed::ArrayOf<Vector3>* Vertices(int count)
    {
        auto* vertices = managed::ArrayOf<Vector3>::New(uint32_t(count));
        for (int i = 0; i < count; ++i)
            vertices->Data()[i] = Vector3 {float(i), 0.0f, 0.0f};
        return vertices;
    }
    // Follows the native pointer cached in the wrapper. The wrapper can outlive the native mesh,
    // so look it up again after anything that may destroy the mesh.
    static Mesh* Native(RadirEngine::Mesh* script)
    {
        return Object::DynamicCast<Mesh>(ScriptingObjectGetCachedPtr(script));
    }

    std::vector<InstanceID> m_Made;
};

// Sends the same kinds of data as arrays and as lists, since a list carries a count that can be
// smaller than its items array.
TEST_F(MeshScripts, ArraysAndListsReachTheMeshAndComeBack)
{
    RadirEngine::Mesh* mesh = NewMesh("Quad", 4);
    managed::ArrayOf<Vector3>* vertices = mesh->get_vertices();
    ASSERT_EQ(vertices->GetLength(), 4u);
    EXPECT_EQ(vertices->Data()[3].x, 3.0f);

    auto* triangles = managed::ArrayOf<int32_t>::New(6);
    // Two triangles share the corners 0 and 2 of the quad; the fifth index, at position 4, is 3.
    const int32_t quad[6] = {0, 1, 2, 2, 3, 0};
    std::copy(quad, quad + 6, triangles->Data());
    mesh->set_triangles(triangles);
    managed::ArrayOf<int32_t>* indices = mesh->GetIndices(0);
    ASSERT_EQ(indices->GetLength(), 6u);
    EXPECT_EQ(indices->Data()[4], 3);

    auto* colors = managed::List<RadirEngine::Color32>::New();
    // Red is ten times the index, so the fourth colour must come back as 30.
    for (int i = 0; i < 4; ++i)
        colors->Add(RadirEngine::Color32 {uint8_t(i * 10), 2, 3, 255});
    mesh->SetColorList(colors);
    managed::ArrayOf<RadirEngine::Color32>* back = mesh->get_colors32();
    ASSERT_EQ(back->GetLength(), 4u);
    EXPECT_EQ(back->Data()[3].r, 30);

    // Four uvs in a list whose items array has eight slots: the list's count is what passes.
    auto* uvs = managed::List<Vector2>::New();
    // The fifth Add grows the items array to eight slots and RemoveAt then brings the count to
    // four. Passing the array's length would send eight uvs for four vertices.
    for (int i = 0; i < 5; ++i)
        uvs->Add(Vector2 {float(i), 1.0f});
    uvs->RemoveAt(4);
    ASSERT_EQ(uvs->items->GetLength(), 8u);
    // Sets count from 0 in SetUVList, so set 1 is what get_uv2 reads.
    mesh->SetUVList(1, uvs);
    EXPECT_EQ(mesh->get_uv2()->GetLength(), 4u);
    EXPECT_EQ(mesh->get_uv()->GetLength(), 0u) << "set 0 is still absent";

    RadirEngine::Mesh* loose = NewMesh("Loose", 3);
    loose->SetVertexList(nullptr);
    EXPECT_EQ(Native(loose)->GetVertexCount(), 0u) << "a null list passes no vertices";
    // A null uv list raises, in contrast to the null vertex list above, which empties the mesh.
    EXPECT_EQ(CatchManaged([&] { mesh->SetUVList(0, nullptr); }).className, "System.NullReferenceException");
}

TEST_F(MeshScripts, UnreadableMeshesRefuseWithTheirNameAndChangeNothing)
{
    RadirEngine::Mesh* mesh = NewMesh("Rock", 3);
    // The flag is cleared only after NewMesh has written the vertices, because the setter is
    // refused on an unreadable mesh.
    Native(mesh)->SetIsReadable(false);
    BindingTests::LogEntries log;
    // A refused getter still returns an array, an empty one, so a script that loops over the
    // result does not meet null.
    managed::ArrayOf<Vector3>* vertices = mesh->get_vertices();
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->GetLength(), 0u);
    EXPECT_TRUE(log.Contains("Not allowed to access vertices on mesh 'Rock'"));
    // A binding's refusal: an error with no source file and no object.
    const BindingTests::LogEntries::Entry& refusal = log.Entries().back();
    EXPECT_EQ(refusal.mode, 1);
    EXPECT_EQ(refusal.file, "");
    EXPECT_EQ(refusal.instanceID, 0);

    // Five vertices are offered and the mesh keeps its three: a refused write leaves the old data
    // in place.
    mesh->set_vertices(Vertices(5));
    EXPECT_EQ(Native(mesh)->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetIndices(0)->GetLength(), 0u);
    EXPECT_TRUE(log.Contains("Not allowed to call GetIndices() on mesh 'Rock'"));
    mesh->RecalculateBounds();
    EXPECT_TRUE(log.Contains("Not allowed to call RecalculateBounds() on mesh 'Rock'"));
    // The refusal speaks of "colors" although the 32-bit getter was called.
    EXPECT_EQ(mesh->get_colors32()->GetLength(), 0u);
    EXPECT_TRUE(log.Contains("Not allowed to access colors on mesh 'Rock'"));

    // Bounds and clearing need no readable data.
    mesh->SetBounds(RadirEngine::Bounds {Vector3 {1, 2, 3}, Vector3 {1, 1, 1}});
    EXPECT_EQ(Native(mesh)->GetLocalAABB().m_Center.y, 2.0f);
}

TEST_F(MeshScripts, UVDimensionsOutsideTwoToFourDoNothing)
{
    RadirEngine::Mesh* mesh = NewMesh("Strip", 2);
    // Ten floats are enough for two uvs of five components, so the dimension alone is what stops
    // the call, not a short array.
    auto* values = managed::ArrayOf<float>::New(10);
    size_t logged = 0;
    {
        // The capture lives in its own block, and the number of entries is copied out before it
        // ends.
        BindingTests::LogEntries log;
        mesh->SetUVsInternal(values, 0, 5, 2);
        logged = log.Entries().size();
    }
    EXPECT_EQ(logged, 0u);
    EXPECT_FALSE(Native(mesh)->GetSharedMeshData().m_VertexData.HasChannel(kShaderChannelTexCoord0));

    // The same array with three components is accepted, which shows that the earlier call failed
    // on its dimension.
    mesh->SetUVsInternal(values, 0, 3, 2);
    EXPECT_TRUE(Native(mesh)->GetSharedMeshData().m_VertexData.HasChannel(kShaderChannelTexCoord0));
    // A count past the array's end is cut to what the array holds, not read beyond it.
    auto* two = managed::ArrayOf<float>::New(4);
    // Four floats at two per uv make two uvs, so the requested 1000 is cut to 2.
    mesh->SetUVsInternal(two, 1, 2, 1000);
    EXPECT_EQ(mesh->get_uv2()->GetLength(), 2u);
}

TEST_F(MeshScripts, TrianglesReplaceEverySubMesh)
{
    RadirEngine::Mesh* mesh = NewMesh("Pair", 3);
    // Starting from two sub-meshes makes the drop to one visible; a new mesh could hide a setter
    // that only fills the first.
    Native(mesh)->SetSubMeshCount(2);
    auto* triangles = managed::ArrayOf<int32_t>::New(3);
    triangles->Data()[0] = 0;
    triangles->Data()[1] = 1;
    triangles->Data()[2] = 2;
    mesh->set_triangles(triangles);
    EXPECT_EQ(Native(mesh)->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetIndices(0)->GetLength(), 3u);

    // The indices are reversed so that the first one, 2, differs from the 0 stored before.
    auto* list = managed::List<int32_t>::New();
    list->Add(2);
    list->Add(1);
    list->Add(0);
    mesh->SetTriangleList(list, 0);
    EXPECT_EQ(mesh->GetIndices(0)->Data()[0], 2);
}

TEST_F(MeshScripts, DestroyedMeshesRaiseAnEmptyNullReference)
{
    RadirEngine::Mesh* mesh = NewMesh("Gone", 0);
    // Only the native mesh goes; the wrapper stays and is what the calls below are made on.
    DestroyObjectNow(Native(mesh));
    // The last call also passes a null array and five components. On a live mesh five components
    // do nothing, so raising here shows that the object is checked before the arguments.
    for (const auto& call : std::vector<std::function<void()>> {[&] { mesh->get_uv(); }, [&] { mesh->get_vertices(); },
             [&] { mesh->ClearAll(); }, [&] { mesh->SetUVsInternal(nullptr, 0, 5, 0); }})
    {
        const auto raised = CatchManaged(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
}

TEST_F(MeshScripts, FiltersTakeMeshesAndProjectorsTheirFarPlane)
{
    // The list of component names ends with nullptr. Recording the game object alone is enough, as
    // its components are destroyed with it.
    Radir::GameObject* rock = CreateGameObject("Rock", "MeshFilter", "Projector", nullptr);
    ASSERT_NE(rock, nullptr);
    m_Made.push_back(rock->GetInstanceID());
    auto* filter = static_cast<MeshFilter*>(rock->GetComponentByClass(MeshFilter::kClassID));
    auto* script = static_cast<RadirEngine::MeshFilter*>(GetManagedWrapper(filter));
    RadirEngine::Mesh* mesh = NewMesh("Boulder", 3);
    script->set_mesh(mesh);
    EXPECT_EQ(filter->GetMesh(), Native(mesh));
    script->set_mesh(nullptr);
    EXPECT_EQ(filter->GetMesh(), nullptr);

    auto* projector = static_cast<Projector*>(rock->GetComponentByClass(Projector::kClassID));
    auto* projectorScript = static_cast<RadirEngine::Projector*>(GetManagedWrapper(projector));
    projector->m_Orthographic = true;
    // Passing the near distance as the far one leaves no depth between the planes; the setter must
    // move the far plane 0.01 beyond the near one.
    projectorScript->set_farClipPlane(projector->m_NearClipPlane);
    EXPECT_FLOAT_EQ(projector->m_FarClipPlane, projector->m_NearClipPlane + 0.01f) << "the consistency check ran";
}
} // namespace MeshScriptCases
