/*
 * Hands one UI element's drawing state to the engine and converts whole vertex lists to and from
 * separate streams. The instance methods work on the native renderer behind this object and keep
 * nothing on the C++ side, while the stream conversions are static and touch only the lists they
 * are given. Most methods are a single internal call; the texture overload of SetMaterial and the
 * eight-list SplitUIVertexStreams are built from other methods, and the order of their steps
 * matters. The last block binds everything to scripts, where overloads share one name and differ
 * by parameters.
 */
#include "ScriptApi/Rendering/CanvasRenderer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Text/UIVertex.h"

#include <algorithm>

namespace RadirEngine
{
void CanvasRenderer::SetColor(Color color)
{
    // The signature takes the colour by reference, so the address of the by-value parameter is
    // passed. That copy lives only until this method returns.
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Color*),
        "RadirEngine.CanvasRenderer::INTERNAL_CALL_SetColor(RadirEngine.CanvasRenderer,RadirEngine.Color&)")(this, &color);
}

Color CanvasRenderer::GetColor()
{
    // The engine writes its answer through the pointer. Starting from a zeroed value means the
    // returned colour is never indeterminate.
    Color color {};
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Color*),
        "RadirEngine.CanvasRenderer::INTERNAL_CALL_GetColor(RadirEngine.CanvasRenderer,RadirEngine.Color&)")(this, &color);
    return color;
}

void CanvasRenderer::EnableRectClipping(Rect rect)
{
    // The rectangle goes by reference like the colour above; the address is that of the local
    // copy, not of the caller's rectangle.
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Rect*),
        "RadirEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping(RadirEngine.CanvasRenderer,RadirEngine.Rect&)")(
        this, &rect);
}

void CanvasRenderer::DisableRectClipping()
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*), "RadirEngine.CanvasRenderer::DisableRectClipping()")(this);
}

void CanvasRenderer::set_hasPopInstruction(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, bool),
        "RadirEngine.CanvasRenderer::set_hasPopInstruction(System.Boolean)")(this, value);
}

int32_t CanvasRenderer::get_materialCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(CanvasRenderer*), "RadirEngine.CanvasRenderer::get_materialCount()")(this);
}

// The count is passed on as given, with no range check on this side.
void CanvasRenderer::set_materialCount(int32_t value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, int32_t), "RadirEngine.CanvasRenderer::set_materialCount(System.Int32)")(
        this, value);
}

void CanvasRenderer::SetMaterial(Material* material, int32_t index)
{
    // The index is not compared with the material count here, so callers set the count first, as
    // the texture overload below does.
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Material*, int32_t),
        "RadirEngine.CanvasRenderer::SetMaterial(RadirEngine.Material,System.Int32)")(this, material, index);
}

// Shorthand for an element with one material and one texture, made of three separate engine calls.
void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    // Raises the count only when it is too low: 0 becomes 1, while 3 stays 3, so further slots
    // already in use are not dropped. It has to come before the next line, which fills slot 0.
    set_materialCount(std::max(1, get_materialCount()));
    // The literal 0 is an int, so this picks the index overload and does not call back into this
    // one.
    SetMaterial(material, 0);
    SetTexture(texture);
}

// The pop materials have their own count and their own slots, set apart from those of
// set_materialCount and SetMaterial.
void CanvasRenderer::set_popMaterialCount(int32_t value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, int32_t),
        "RadirEngine.CanvasRenderer::set_popMaterialCount(System.Int32)")(this, value);
}

void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Material*, int32_t),
        "RadirEngine.CanvasRenderer::SetPopMaterial(RadirEngine.Material,System.Int32)")(this, material, index);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Texture*), "RadirEngine.CanvasRenderer::SetTexture(RadirEngine.Texture)")(
        this, texture);
}

void CanvasRenderer::SetMesh(Mesh* mesh)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, Mesh*), "RadirEngine.CanvasRenderer::SetMesh(RadirEngine.Mesh)")
    (this, mesh);
}

namespace
{
using StreamCall = void (*)(managed::Object*, managed::Object*, managed::Object*, managed::Object*, managed::Object*,
    managed::Object*, managed::Object*);
}

// Splits the vertices in two steps: the overload without indices fills the six attribute lists,
// then a second call fills the index list from the same vertices. For a list of 4 vertices the
// indices are 0, 1, 2, 3.
void CanvasRenderer::SplitUIVertexStreams(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
    managed::List<Color32>* colors, managed::List<Vector2>* uv0s, managed::List<Vector2>* uv1s,
    managed::List<Vector3>* normals, managed::List<Vector4>* tangents, managed::List<int32_t>* indices)
{
    SplitUIVertexStreams(vertices, positions, colors, uv0s, uv1s, normals, tangents);
    // The name is looked up as spelled here, Indicies included, so it must stay in step with the
    // name the engine registers.
    RADIR_INTERNAL_CALL(void (*)(managed::Object*, managed::Object*),
        "RadirEngine.CanvasRenderer::SplitIndiciesStreamsInternal(System.Object,System.Object)")
    (vertices, indices);
}

void CanvasRenderer::SplitUIVertexStreams(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
    managed::List<Color32>* colors, managed::List<Vector2>* uv0s, managed::List<Vector2>* uv1s,
    managed::List<Vector3>* normals, managed::List<Vector4>* tangents)
{
    // Every list is passed as a plain object, so the compiler would accept them in any order. The
    // order must stay vertices, positions, colours, first and second UVs, normals, tangents, or
    // data would land in the wrong stream.
    RADIR_INTERNAL_CALL(StreamCall,
        "RadirEngine.CanvasRenderer::SplitUIVertexStreamsInternal(System.Object,System.Object,System.Object,"
        "System.Object,System.Object,System.Object,System.Object)")
    (vertices, positions, colors, uv0s, uv1s, normals, tangents);
}

// The reverse of the split, done in one call that takes the indices along with the streams. Here
// the vertex list is the output, although it still comes first.
void CanvasRenderer::CreateUIVertexStream(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
    managed::List<Color32>* colors, managed::List<Vector2>* uv0s, managed::List<Vector2>* uv1s,
    managed::List<Vector3>* normals, managed::List<Vector4>* tangents, managed::List<int32_t>* indices)
{
    // As in the split, all eight arguments are untyped objects, and only their position tells the
    // engine which stream is which.
    RADIR_INTERNAL_CALL(void (*)(managed::Object*, managed::Object*, managed::Object*, managed::Object*,
                            managed::Object*, managed::Object*, managed::Object*, managed::Object*),
        "RadirEngine.CanvasRenderer::CreateUIVertexStreamInternal(System.Object,System.Object,System.Object,"
        "System.Object,System.Object,System.Object,System.Object,System.Object)")
    (vertices, positions, colors, uv0s, uv1s, normals, tangents, indices);
}

void CanvasRenderer::Clear()
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*), "RadirEngine.CanvasRenderer::Clear()")(this);
}

bool CanvasRenderer::get_cull()
{
    return RADIR_INTERNAL_CALL(bool (*)(CanvasRenderer*), "RadirEngine.CanvasRenderer::get_cull()")(this);
}

void CanvasRenderer::set_cull(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasRenderer*, bool), "RadirEngine.CanvasRenderer::set_cull(System.Boolean)")(this, value);
}

int32_t CanvasRenderer::get_absoluteDepth()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(CanvasRenderer*), "RadirEngine.CanvasRenderer::get_absoluteDepth()")(this);
}

bool CanvasRenderer::get_hasMoved()
{
    return RADIR_INTERNAL_CALL(bool (*)(CanvasRenderer*), "RadirEngine.CanvasRenderer::get_hasMoved()")(this);
}

RADIR_MANAGED_CLASS(CanvasRenderer, Component, "RadirEngine", "CanvasRenderer")
{
    builder.Sealed();
    RADIR_METHOD(SetColor);
    RADIR_METHOD(GetColor);
    RADIR_METHOD(EnableRectClipping);
    RADIR_METHOD(DisableRectClipping);
    RADIR_METHOD(set_hasPopInstruction);
    RADIR_METHOD(get_materialCount);
    RADIR_METHOD(set_materialCount);
    // SetMaterial is overloaded, so its bare name does not say which function is meant; the cast
    // selects one by its parameter types. Both versions are bound under the same script name.
    RADIR_METHOD_AS(
        "SetMaterial", static_cast<void (CanvasRenderer::*)(Material*, int32_t)>(&CanvasRenderer::SetMaterial));
    RADIR_METHOD_AS(
        "SetMaterial", static_cast<void (CanvasRenderer::*)(Material*, Texture*)>(&CanvasRenderer::SetMaterial));
    RADIR_METHOD(set_popMaterialCount);
    RADIR_METHOD(SetPopMaterial);
    RADIR_METHOD(SetTexture);
    RADIR_METHOD(SetMesh);
    // The cast with the trailing int32_t list selects the version that also produces indices; the
    // next entry selects the one without. These are plain function pointers, not member pointers,
    // because the methods are static.
    RADIR_METHOD_AS("SplitUIVertexStreams",
        static_cast<void (*)(managed::List<UIVertex>*, managed::List<Vector3>*, managed::List<Color32>*,
            managed::List<Vector2>*, managed::List<Vector2>*, managed::List<Vector3>*, managed::List<Vector4>*,
            managed::List<int32_t>*)>(&CanvasRenderer::SplitUIVertexStreams));
    RADIR_METHOD_AS("SplitUIVertexStreams",
        static_cast<void (*)(managed::List<UIVertex>*, managed::List<Vector3>*, managed::List<Color32>*,
            managed::List<Vector2>*, managed::List<Vector2>*, managed::List<Vector3>*, managed::List<Vector4>*)>(
            &CanvasRenderer::SplitUIVertexStreams));
    RADIR_METHOD(CreateUIVertexStream);
    RADIR_METHOD(Clear);
    RADIR_METHOD(get_cull);
    RADIR_METHOD(set_cull);
    RADIR_METHOD(get_absoluteDepth);
    RADIR_METHOD(get_hasMoved);
}
} // namespace RadirEngine
