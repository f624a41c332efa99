#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Text/UIVertex.h"

#include <cstdint>

namespace RadirEngine
{
struct Mesh;
}

namespace RadirEngine::UI
{
// The UI mesh builder: seven parallel streams borrowed from the shared list pools, which graphics
// fill and mesh effects rewrite before the streams go to a mesh as they are.
struct VertexHelper : managed::Object
{
    // A mesh takes fewer vertices than this; FillMesh refuses more.
    static constexpr int32_t kMaxVertices = 65000;

    managed::List<Vector3>* m_Positions;
    managed::List<Color32>* m_Colors;
    managed::List<Vector2>* m_Uv0S;
    managed::List<Vector2>* m_Uv1S;
    managed::List<Vector3>* m_Normals;
    managed::List<Vector4>* m_Tangents;
    managed::List<int32_t>* m_Indices;

    static inline Vector3 s_DefaultNormal {0.0f, 0.0f, -1.0f};
    static inline Vector4 s_DefaultTangent {1.0f, 0.0f, 0.0f, -1.0f};

    void Construct();
    // Borrows the streams, then appends the mesh's channels and submesh 0's indices.
    void ConstructFromMesh(Mesh* mesh);
    static VertexHelper* New();
    static VertexHelper* NewFromMesh(Mesh* mesh);

    void Clear();
    int32_t get_currentVertCount();
    int32_t get_currentIndexCount();
    void ReadVertex(UIVertex& vertex, int32_t index);
    void WriteVertex(UIVertex vertex, int32_t index);
    // Raises the argument error at kMaxVertices or more, leaving the mesh cleared.
    void FillMesh(Mesh* mesh);
    void Release();

    void AddVert(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent);
    void AddVert(Vector3 position, Color32 color, Vector2 uv0);
    void AddVert(UIVertex vertex);
    void AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2);
    void AddQuad(managed::ArrayOf<UIVertex>* verts);
    void AddVertexStream(managed::List<UIVertex>* verts, managed::List<int32_t>* indices);
    void AddTriangleStream(managed::List<UIVertex>* verts);
    void ToTriangleStream(managed::List<UIVertex>* stream);

private:
    // A released helper has no streams: any use is the null-reference error.
    void RequireStreams();
};
RADIR_MANAGED_TYPE(VertexHelper);
} // namespace RadirEngine::UI
