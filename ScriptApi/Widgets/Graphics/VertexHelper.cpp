/*
 * Collects the vertices and triangles of a UI mesh in seven parallel lists borrowed from shared
 * pools. Construction takes the lists, optionally filling them from a mesh; the Add methods append
 * to them, FillMesh copies them into a mesh, and Release hands them back. One vertex is the same
 * index across the six attribute lists, while m_Indices holds three entries per triangle. After
 * Release the other operations raise a null reference.
 */
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
namespace
{
// A null array counts as empty, so a list for an attribute the mesh lacks can stay shorter than
// m_Positions.
template<class T> void AppendArray(managed::List<T>* list, managed::ArrayOf<T>* array)
{
    if (array == nullptr)
        return;
    for (uint32_t i = 0; i < array->GetLength(); ++i)
        list->Add(array->Data()[i]);
}
} // namespace

void VertexHelper::Construct()
{
    m_Positions = SharedListPool<Vector3>::Get();
    m_Colors = SharedListPool<Color32>::Get();
    m_Uv0S = SharedListPool<Vector2>::Get();
    m_Uv1S = SharedListPool<Vector2>::Get();
    m_Normals = SharedListPool<Vector3>::Get();
    m_Tangents = SharedListPool<Vector4>::Get();
    m_Indices = SharedListPool<int32_t>::Get();
}

void VertexHelper::ConstructFromMesh(Mesh* mesh)
{
    Construct();
    AppendArray(m_Positions, mesh->get_vertices());
    AppendArray(m_Colors, mesh->get_colors32());
    AppendArray(m_Uv0S, mesh->get_uv());
    AppendArray(m_Uv1S, mesh->get_uv2());
    AppendArray(m_Normals, mesh->get_normals());
    AppendArray(m_Tangents, mesh->get_tangents());
    // Only submesh 0 is read, and FillMesh writes submesh 0 back.
    AppendArray(m_Indices, mesh->GetIndices(0));
}

VertexHelper* VertexHelper::New()
{
    // The constructor is run by hand after allocation, since it is what borrows the lists.
    auto* helper = static_cast<VertexHelper*>(managed::NewObject(managed::ClassOf<VertexHelper>()));
    helper->Construct();
    return helper;
}

VertexHelper* VertexHelper::NewFromMesh(Mesh* mesh)
{
    // Checked before anything is allocated, so a null mesh takes no lists from the pools.
    if (mesh == nullptr)
        managed::RaiseNullReference();
    auto* helper = static_cast<VertexHelper*>(managed::NewObject(managed::ClassOf<VertexHelper>()));
    helper->ConstructFromMesh(mesh);
    return helper;
}

void VertexHelper::RequireStreams()
{
    // Testing one list is enough: Construct sets all seven together and Release nulls them
    // together.
    if (m_Positions == nullptr)
        managed::RaiseNullReference();
}

void VertexHelper::Clear()
{
    RequireStreams();
    m_Positions->Clear();
    m_Colors->Clear();
    m_Uv0S->Clear();
    m_Uv1S->Clear();
    m_Normals->Clear();
    m_Tangents->Clear();
    m_Indices->Clear();
}

int32_t VertexHelper::get_currentVertCount()
{
    RequireStreams();
    return m_Positions->get_Count();
}

int32_t VertexHelper::get_currentIndexCount()
{
    RequireStreams();
    return m_Indices->get_Count();
}

// The index must exist in all six attribute lists, which holds for vertices added through AddVert.
void VertexHelper::ReadVertex(UIVertex& vertex, int32_t index)
{
    RequireStreams();
    vertex.position = m_Positions->get_Item(index);
    vertex.color = m_Colors->get_Item(index);
    vertex.uv0 = m_Uv0S->get_Item(index);
    vertex.uv1 = m_Uv1S->get_Item(index);
    vertex.normal = m_Normals->get_Item(index);
    vertex.tangent = m_Tangents->get_Item(index);
}

// Overwrites an existing vertex in place; the lists do not grow, so new vertices go through
// AddVert.
void VertexHelper::WriteVertex(UIVertex vertex, int32_t index)
{
    RequireStreams();
    m_Positions->set_Item(index, vertex.position);
    m_Colors->set_Item(index, vertex.color);
    m_Uv0S->set_Item(index, vertex.uv0);
    m_Uv1S->set_Item(index, vertex.uv1);
    m_Normals->set_Item(index, vertex.normal);
    m_Tangents->set_Item(index, vertex.tangent);
}

void VertexHelper::FillMesh(Mesh* mesh)
{
    RequireStreams();
    if (mesh == nullptr)
        managed::RaiseNullReference();
    // Old contents go first, so that no earlier triangle refers to a vertex missing from the new
    // set. The size check comes after this, so a refused fill leaves the mesh cleared.
    mesh->Clear(true);
    if (m_Positions->get_Count() >= kMaxVertices)
        managed::RaiseArgument("Mesh can not have more than 65000 vertices");
    // Vertices are set before triangles because the indices refer to them, and the bounds come
    // last because they are computed from the finished geometry. The builder keeps its lists
    // afterwards, so Release is still needed.
    mesh->SetVertexList(m_Positions);
    mesh->SetColorList(m_Colors);
    mesh->SetUVList(0, m_Uv0S);
    mesh->SetUVList(1, m_Uv1S);
    mesh->SetNormalList(m_Normals);
    mesh->SetTangentList(m_Tangents);
    mesh->SetTriangleList(m_Indices, 0);
    mesh->RecalculateBounds();
}

void VertexHelper::Release()
{
    // A second Release finds null and does nothing. Without this test and the resets below, the
    // same lists could enter the pools twice and be handed to two builders at once.
    if (m_Positions == nullptr)
        return;
    SharedListPool<Vector3>::Release(m_Positions);
    SharedListPool<Color32>::Release(m_Colors);
    SharedListPool<Vector2>::Release(m_Uv0S);
    SharedListPool<Vector2>::Release(m_Uv1S);
    SharedListPool<Vector3>::Release(m_Normals);
    SharedListPool<Vector4>::Release(m_Tangents);
    SharedListPool<int32_t>::Release(m_Indices);
    m_Positions = nullptr;
    m_Colors = nullptr;
    m_Uv0S = nullptr;
    m_Uv1S = nullptr;
    m_Normals = nullptr;
    m_Tangents = nullptr;
    m_Indices = nullptr;
}

// Every other AddVert ends here. Adding one entry to each of the six lists is what keeps a vertex
// at one index throughout.
void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent)
{
    RequireStreams();
    m_Positions->Add(position);
    m_Colors->Add(color);
    m_Uv0S->Add(uv0);
    m_Uv1S->Add(uv1);
    m_Normals->Add(normal);
    m_Tangents->Add(tangent);
}

// For callers with only position, colour and one UV set: the second UV set is zero, and the normal
// and tangent take the shared defaults.
void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0)
{
    AddVert(position, color, uv0, Vector2 {0.0f, 0.0f}, s_DefaultNormal, s_DefaultTangent);
}

void VertexHelper::AddVert(UIVertex vertex)
{
    AddVert(vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal, vertex.tangent);
}

// Indices are absolute positions in the builder and are not checked against the vertex count here.
void VertexHelper::AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2)
{
    RequireStreams();
    m_Indices->Add(idx0);
    m_Indices->Add(idx1);
    m_Indices->Add(idx2);
}

void VertexHelper::AddQuad(managed::ArrayOf<UIVertex>* verts)
{
    RequireStreams();
    if (verts == nullptr)
        managed::RaiseNullReference();
    // Taken before the vertices are added, so the triangles refer to the new quad. With 8 vertices
    // present, start is 8 and the triangles are 8, 9, 10 and 10, 11, 8.
    const int32_t start = get_currentVertCount();
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Exactly four elements are read and extra ones are ignored. An array of three adds three
        // vertices and then raises before any triangle is added.
        if (i >= verts->GetLength())
            managed::RaiseIndexOutOfRange();
        AddVert(verts->Data()[i]);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddVertexStream(managed::List<UIVertex>* verts, managed::List<int32_t>* indices)
{
    RequireStreams();
    if (verts != nullptr)
        CanvasRenderer::SplitUIVertexStreams(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents);
    // Indices are copied without an offset, so they count from the builder's first vertex and not
    // from the first one of this stream. Either argument may be null, and the other is still
    // processed.
    if (indices != nullptr)
        for (int32_t i = 0; i < indices->get_Count(); ++i)
            m_Indices->Add(indices->get_Item(i));
}

void VertexHelper::AddTriangleStream(managed::List<UIVertex>* verts)
{
    RequireStreams();
    if (verts == nullptr)
        return;
    // Passing m_Indices as well lets the split produce the indices, so the caller supplies none.
    CanvasRenderer::SplitUIVertexStreams(
        verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents, m_Indices);
}

// The reverse of AddTriangleStream: it expands the lists into the caller's stream through the
// indices and leaves the builder's ownership of its lists unchanged.
void VertexHelper::ToTriangleStream(managed::List<UIVertex>* stream)
{
    RequireStreams();
    if (stream == nullptr)
        return;
    CanvasRenderer::CreateUIVertexStream(
        stream, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents, m_Indices);
}

RADIR_MANAGED_CLASS(VertexHelper, managed::Object, kWidgetsNamespace, "VertexHelper")
{
    builder.Sealed();
    RADIR_FIELD(m_Positions).Private();
    RADIR_FIELD(m_Colors).Private();
    RADIR_FIELD(m_Uv0S).Private();
    RADIR_FIELD(m_Uv1S).Private();
    RADIR_FIELD(m_Normals).Private();
    RADIR_FIELD(m_Tangents).Private();
    RADIR_FIELD(m_Indices).Private();
    RADIR_STATIC_FIELD(s_DefaultNormal).Private();
    RADIR_STATIC_FIELD(s_DefaultTangent).Private();
    // Both constructors are exposed to managed code; native code uses New and NewFromMesh, which
    // pair allocation with the matching constructor.
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructFromMesh);
    RADIR_METHOD(Clear);
    RADIR_METHOD(get_currentVertCount);
    RADIR_METHOD(get_currentIndexCount);
    RADIR_METHOD(ReadVertex);
    RADIR_METHOD(WriteVertex);
    RADIR_METHOD(FillMesh);
    RADIR_METHOD(Release);
    // The three overloads share one managed name, so each cast selects the native function by its
    // parameter list.
    RADIR_METHOD_AS("AddVert",
        static_cast<void (VertexHelper::*)(Vector3, Color32, Vector2, Vector2, Vector3, Vector4)>(
            &VertexHelper::AddVert));
    RADIR_METHOD_AS("AddVert", static_cast<void (VertexHelper::*)(Vector3, Color32, Vector2)>(&VertexHelper::AddVert));
    RADIR_METHOD_AS("AddVert", static_cast<void (VertexHelper::*)(UIVertex)>(&VertexHelper::AddVert));
    RADIR_METHOD(AddTriangle);
    RADIR_METHOD(AddQuad);
    RADIR_METHOD(AddVertexStream);
    RADIR_METHOD(AddTriangleStream);
    RADIR_METHOD(ToTriangleStream);
}
} // namespace RadirEngine::UI
