/*
 * Lets scripts fill, read and clear a native mesh through internal calls. Array properties go
 * straight to the native side, while the list setters forward to an Internal method that takes the
 * list as a plain object. UV lists differ: their items array is pulled out first and sent with an
 * explicit channel, component count and item count. The block at the end publishes the methods
 * under managed names and seals the class.
 */
#include "ScriptApi/Rendering/Mesh.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
// Serves as the managed constructor; the managed object exists already, and this call makes its
// native mesh.
void Mesh::Construct()
{
    Internal_Create(this);
}

void Mesh::Clear(bool keepVertexLayout)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, bool), "RadirEngine.Mesh::Clear(System.Boolean)")(this, keepVertexLayout);
}

void Mesh::ClearAll()
{
    // The form without arguments keeps the vertex layout; a caller that wants the layout dropped
    // has to pass false to the other overload.
    Clear(true);
}

// Since the result is a copy, editing its elements leaves the mesh as it was until the array is
// given back through set_vertices.
managed::ArrayOf<Vector3>* Mesh::get_vertices()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Vector3> * (*)(Mesh*), "RadirEngine.Mesh::get_vertices()")(this);
}

void Mesh::set_vertices(managed::ArrayOf<Vector3>* vertices)
{
    RADIR_INTERNAL_CALL(
        void (*)(Mesh*, managed::ArrayOf<Vector3>*), "RadirEngine.Mesh::set_vertices(RadirEngine.Vector3[])")
    (this, vertices);
}

managed::ArrayOf<Vector3>* Mesh::get_normals()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Vector3> * (*)(Mesh*), "RadirEngine.Mesh::get_normals()")(this);
}

managed::ArrayOf<Vector4>* Mesh::get_tangents()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Vector4> * (*)(Mesh*), "RadirEngine.Mesh::get_tangents()")(this);
}

managed::ArrayOf<Vector2>* Mesh::get_uv()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Vector2> * (*)(Mesh*), "RadirEngine.Mesh::get_uv()")(this);
}

void Mesh::set_uv(managed::ArrayOf<Vector2>* uvs)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::ArrayOf<Vector2>*), "RadirEngine.Mesh::set_uv(RadirEngine.Vector2[])")
    (this, uvs);
}

managed::ArrayOf<Vector2>* Mesh::get_uv2()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Vector2> * (*)(Mesh*), "RadirEngine.Mesh::get_uv2()")(this);
}

// Color32 elements are passed as they are, with no conversion to the float Color type on this
// side.
managed::ArrayOf<Color32>* Mesh::get_colors32()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Color32> * (*)(Mesh*), "RadirEngine.Mesh::get_colors32()")(this);
}

void Mesh::set_colors32(managed::ArrayOf<Color32>* colors)
{
    RADIR_INTERNAL_CALL(
        void (*)(Mesh*, managed::ArrayOf<Color32>*), "RadirEngine.Mesh::set_colors32(RadirEngine.Color32[])")
    (this, colors);
}

// Takes no submesh number, unlike SetTriangleList, which lets the caller name the submesh to fill.
void Mesh::set_triangles(managed::ArrayOf<int32_t>* triangles)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::ArrayOf<int32_t>*), "RadirEngine.Mesh::set_triangles(System.Int32[])")
    (this, triangles);
}

managed::ArrayOf<int32_t>* Mesh::GetIndices(int32_t submesh)
{
    // The submesh number is forwarded without a range check here, so what happens for a bad one is
    // up to the native side.
    return RADIR_INTERNAL_CALL(
        managed::ArrayOf<int32_t> * (*)(Mesh*, int32_t), "RadirEngine.Mesh::GetIndices(System.Int32)")(this, submesh);
}

void Mesh::RecalculateBounds()
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*), "RadirEngine.Mesh::RecalculateBounds()")(this);
}

// Stores bounds chosen by the caller, as opposed to RecalculateBounds, which takes no input. The
// struct crosses by address, and that address is valid only during the call.
void Mesh::SetBounds(Bounds bounds)
{
    INTERNAL_set_bounds(&bounds);
}

// The typed parameter fixes the element type for scripts; past this point the list is a plain
// object, so the native side relies on this signature for what the items are. The normal, tangent
// and color forms below follow the same pattern.
void Mesh::SetVertexList(managed::List<Vector3>* inVertices)
{
    SetVerticesInternal(inVertices);
}

void Mesh::SetNormalList(managed::List<Vector3>* inNormals)
{
    SetNormalsInternal(inNormals);
}

void Mesh::SetTangentList(managed::List<Vector4>* inTangents)
{
    SetTangentsInternal(inTangents);
}

void Mesh::SetColorList(managed::List<Color32>* inColors)
{
    SetColors32Internal(inColors);
}

void Mesh::SetUVList(int32_t channel, managed::List<Vector2>* uvs)
{
    // Must stay ahead of the null test: moving it below would change which side sees a null list
    // first.
    managed::Array* items = ExtractListData(uvs);
    if (uvs == nullptr)
        managed::RaiseNullReference();
    // The 2 is the number of floats in a Vector2. The count is sent separately because a list's
    // items array can be longer than the list: with 3 items in an array of 4, arraySize is 3 and
    // the spare slot is left out.
    SetUVsInternal(items, channel, 2, uvs->get_Count());
}

void Mesh::SetTriangleList(managed::List<int32_t>* triangles, int32_t submesh)
{
    // Indices and submesh go on unchecked; no comparison with the vertex count is made on this
    // side.
    SetTrianglesInternal(triangles, submesh);
}

void Mesh::Internal_Create(Mesh* mono)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*), "RadirEngine.Mesh::Internal_Create(RadirEngine.Mesh)")(mono);
}

// Takes a plain object so that one call serves lists of any element type; the result is equally
// untyped, and the caller has to supply the element size, as SetUVList does.
managed::Array* Mesh::ExtractListData(managed::Object* list)
{
    return RADIR_INTERNAL_CALL(
        managed::Array * (*)(managed::Object*), "RadirEngine.Mesh::ExtractListData(System.Object)")(list);
}

void Mesh::SetVerticesInternal(managed::Object* vertices)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::Object*), "RadirEngine.Mesh::SetVerticesInternal(System.Object)")
    (this, vertices);
}

void Mesh::SetNormalsInternal(managed::Object* normals)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::Object*), "RadirEngine.Mesh::SetNormalsInternal(System.Object)")
    (this, normals);
}

void Mesh::SetTangentsInternal(managed::Object* tangents)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::Object*), "RadirEngine.Mesh::SetTangentsInternal(System.Object)")
    (this, tangents);
}

void Mesh::SetColors32Internal(managed::Object* colors)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::Object*), "RadirEngine.Mesh::SetColors32Internal(System.Object)")
    (this, colors);
}

// Because uvs is an untyped array, dim and arraySize are what describe its contents. They must
// match the real element type and the number of items in use, or the native side would read the
// wrong data.
void Mesh::SetUVsInternal(managed::Array* uvs, int32_t channel, int32_t dim, int32_t arraySize)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::Array*, int32_t, int32_t, int32_t),
        "RadirEngine.Mesh::SetUVsInternal(System.Array,System.Int32,System.Int32,System.Int32)")
    (this, uvs, channel, dim, arraySize);
}

// Unlike SetUVsInternal it gets the list object itself, so no count is passed along.
void Mesh::SetTrianglesInternal(managed::Object* triangles, int32_t submesh)
{
    RADIR_INTERNAL_CALL(void (*)(Mesh*, managed::Object*, int32_t),
        "RadirEngine.Mesh::SetTrianglesInternal(System.Object,System.Int32)")
    (this, triangles, submesh);
}

void Mesh::INTERNAL_set_bounds(Bounds* value)
{
    // Bounds& in the signature is a by-reference argument, matched here by a pointer.
    RADIR_INTERNAL_CALL(void (*)(Mesh*, Bounds*), "RadirEngine.Mesh::INTERNAL_set_bounds(RadirEngine.Bounds&)")
    (this, value);
}

RADIR_MANAGED_CLASS(Mesh, Object, "RadirEngine", "Mesh")
{
    // Sealed, so scripts can't derive from the managed class.
    builder.Sealed();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Clear);
    // Published as a second Clear, distinguished from the one above by having no parameter.
    RADIR_METHOD_AS("Clear", &Mesh::ClearAll);
    RADIR_METHOD(get_vertices);
    RADIR_METHOD(set_vertices);
    RADIR_METHOD(get_normals);
    RADIR_METHOD(get_tangents);
    RADIR_METHOD(get_uv);
    RADIR_METHOD(set_uv);
    RADIR_METHOD(get_uv2);
    RADIR_METHOD(get_colors32);
    RADIR_METHOD(set_colors32);
    RADIR_METHOD(set_triangles);
    RADIR_METHOD(GetIndices);
    RADIR_METHOD(RecalculateBounds);
    RADIR_METHOD_AS("set_bounds", &Mesh::SetBounds);
    // The C++ names say list, but scripts see SetVertices, SetNormals and so on. The Internal
    // methods these forward to aren't published.
    RADIR_METHOD_AS("SetVertices", &Mesh::SetVertexList);
    RADIR_METHOD_AS("SetNormals", &Mesh::SetNormalList);
    RADIR_METHOD_AS("SetTangents", &Mesh::SetTangentList);
    RADIR_METHOD_AS("SetColors", &Mesh::SetColorList);
    RADIR_METHOD_AS("SetUVs", &Mesh::SetUVList);
    RADIR_METHOD_AS("SetTriangles", &Mesh::SetTriangleList);
}
} // namespace RadirEngine
