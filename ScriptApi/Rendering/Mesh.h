#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

#include <cstdint>

namespace RadirEngine
{
// Vertex channels, index lists and bounds of a native mesh. Arrays are copied both ways; the
// list forms hand the list itself to the native side, which reads its items in place.
struct Mesh : Object
{
    void Construct();

    void Clear(bool keepVertexLayout);
    void ClearAll();

    managed::ArrayOf<Vector3>* get_vertices();
    void set_vertices(managed::ArrayOf<Vector3>* vertices);
    managed::ArrayOf<Vector3>* get_normals();
    managed::ArrayOf<Vector4>* get_tangents();
    managed::ArrayOf<Vector2>* get_uv();
    void set_uv(managed::ArrayOf<Vector2>* uvs);
    managed::ArrayOf<Vector2>* get_uv2();
    managed::ArrayOf<Color32>* get_colors32();
    void set_colors32(managed::ArrayOf<Color32>* colors);
    void set_triangles(managed::ArrayOf<int32_t>* triangles);
    managed::ArrayOf<int32_t>* GetIndices(int32_t submesh);
    void RecalculateBounds();
    void SetBounds(Bounds bounds);

    void SetVertexList(managed::List<Vector3>* inVertices);
    void SetNormalList(managed::List<Vector3>* inNormals);
    void SetTangentList(managed::List<Vector4>* inTangents);
    void SetColorList(managed::List<Color32>* inColors);
    // The list's items array goes first, so a null list reaches the native side before its
    // count is read (which then raises the null-reference exception).
    void SetUVList(int32_t channel, managed::List<Vector2>* uvs);
    void SetTriangleList(managed::List<int32_t>* triangles, int32_t submesh);

    static void Internal_Create(Mesh* mono);
    static managed::Array* ExtractListData(managed::Object* list);
    void SetVerticesInternal(managed::Object* vertices);
    void SetNormalsInternal(managed::Object* normals);
    void SetTangentsInternal(managed::Object* tangents);
    void SetColors32Internal(managed::Object* colors);
    void SetUVsInternal(managed::Array* uvs, int32_t channel, int32_t dim, int32_t arraySize);
    void SetTrianglesInternal(managed::Object* triangles, int32_t submesh);
    void INTERNAL_set_bounds(Bounds* value);
};
RADIR_MANAGED_TYPE(Mesh);
} // namespace RadirEngine
