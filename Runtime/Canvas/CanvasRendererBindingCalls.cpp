/*
 * Exposes canvas renderers to scripts. One group of handlers resolves the managed self to its
 * native component and forwards a single call, so the state it reads or changes lives in the
 * component. The other group touches no renderer: it converts between one list of whole UI
 * vertices and separate lists per vertex field, checking the lists first, building the result in a
 * temporary native array and only then filling the output. RegisterCanvasRendererBindingCalls ties
 * both groups to their script names and must run before a script calls them.
 */
#include "Runtime/Canvas/CanvasRendererBindingCalls.h"

#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/UIVertexStreams.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/Texture.h"

#include <algorithm>

namespace
{
UI::CanvasRenderer& SelfRenderer(ScriptingObjectPtr self)
{
    // The result is dereferenced with no null test here, so the handlers depend on
    // ScriptingObjectToNative yielding a live component.
    return *ScriptingObjectToNative<UI::CanvasRenderer>(self);
}

// Unlike self, an argument may be null: the setter is then called with a null pointer, which is
// how a script passes no material, texture or mesh.
template<class T> T* ArgumentObject(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? Object::DynamicCast<T>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

// The managed records as they lie in a list's items array.
struct ManagedColor
{
    // Field order is the memory contract with the managed struct: swapping two fields here would
    // swap colour channels without any compile error.
    float r, g, b, a;
};
struct ManagedRect
{
    // A corner plus a size, not two corners; the order has to match the managed struct.
    float x, y, width, height;
};

void CanvasRendererSetColor(ScriptingObjectPtr self, const ManagedColor* color)
{
    // r, g, b, a travel as x, y, z, w; CanvasRendererGetColor unpacks them in the same order, so
    // both must change together.
    SelfRenderer(self).SetColor(Vector4f(color->r, color->g, color->b, color->a));
}

// The colour goes back through the caller's pointer rather than as a return value, so the pointer
// must refer to writable storage for four floats.
void CanvasRendererGetColor(ScriptingObjectPtr self, ManagedColor* color)
{
    const Vector4f& value = SelfRenderer(self).GetColor();
    *color = ManagedColor {value.x, value.y, value.z, value.w};
}

void CanvasRendererEnableRectClipping(ScriptingObjectPtr self, const ManagedRect* rect)
{
    SelfRenderer(self).EnableRectClipping(rect->x, rect->y, rect->width, rect->height);
}

void CanvasRendererDisableRectClipping(ScriptingObjectPtr self)
{
    SelfRenderer(self).DisableRectClipping();
}

// Managed booleans arrive as a byte: any non-zero value is true.
void CanvasRendererSetHasPopInstruction(ScriptingObjectPtr self, uint8_t value)
{
    SelfRenderer(self).SetHasPopInstruction(value != 0);
}

// Counts slots, not assigned materials: a slot holding instance id 0 is included.
int32_t CanvasRendererGetMaterialCount(ScriptingObjectPtr self)
{
    return SelfRenderer(self).GetMaterialCount();
}

void CanvasRendererSetMaterialCount(ScriptingObjectPtr self, int32_t count)
{
    SelfRenderer(self).SetMaterialCount(count);
}

void CanvasRendererSetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    // The index is passed on as the script gave it; no range check happens at this level.
    SelfRenderer(self).SetMaterial(ArgumentObject<Radir::Material>(material), index);
}

void CanvasRendererSetPopMaterialCount(ScriptingObjectPtr self, int32_t count)
{
    SelfRenderer(self).SetPopMaterialCount(count);
}

void CanvasRendererSetPopMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    SelfRenderer(self).SetPopMaterial(ArgumentObject<Radir::Material>(material), index);
}

void CanvasRendererSetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    SelfRenderer(self).SetTexture(ArgumentObject<Texture>(texture));
}

void CanvasRendererSetMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    SelfRenderer(self).SetMesh(ArgumentObject<Mesh>(mesh));
}

void CanvasRendererClear(ScriptingObjectPtr self)
{
    SelfRenderer(self).Clear();
}

bool CanvasRendererGetCull(ScriptingObjectPtr self)
{
    return SelfRenderer(self).GetCull();
}

void CanvasRendererSetCull(ScriptingObjectPtr self, uint8_t value)
{
    SelfRenderer(self).SetCull(value != 0);
}

// Gives -1 while the renderer's main slot is not attached to a canvas.
int32_t CanvasRendererGetAbsoluteDepth(ScriptingObjectPtr self)
{
    return SelfRenderer(self).GetAbsoluteDepth();
}

// Derived from pending dirty bits, not from comparing positions. The tested mask is 0x407, so
// flags of 0x42 (colour and transform) report true and 0x40 (colour alone) reports false.
bool CanvasRendererGetHasMoved(ScriptingObjectPtr self)
{
    return SelfRenderer(self).HasMoved();
}

// ---- Vertex streams ---------------------------------------------------------------------------------

template<class T> const T* ListElements(const ScriptingListView& view)
{
    // An empty list gives null because it has no element 0 to take the address of. Callers must
    // let the size bound their reads and never dereference the pointer when the size is 0.
    return view.size != 0 ? static_cast<const T*>(ScriptingArrayElementPtr(view.items, 0, sizeof(T))) : nullptr;
}

// Every list is checked before any is written: a refused call changes nothing.
struct StreamList
{
    ScriptingObjectPtr list;
    // Size in bytes of the native type the caller will read or write through this list.
    size_t elementSize;
};
void RequireLists(std::initializer_list<StreamList> lists)
{
    // The null pass covers the whole set before the size pass starts, since the size pass opens a
    // view on each list.
    for (const StreamList& stream : lists)
    {
        if (stream.list == nullptr)
            RaiseArgumentException("%s", "The vertex stream lists cannot be null");
    }
    for (const StreamList& stream : lists)
    {
        // Elements of another size would be read or written past their items array.
        if (size_t(GetScriptingListView(stream.list).elementSize) != stream.elementSize)
            RaiseArgumentException("%s", "A vertex stream list holds elements of another type");
    }
}

// Each output list gets vertex i's field at element i.
template<class T, class Field>
void WriteStream(ScriptingObjectPtr list, const UI::UIVertex* vertices, uint32_t count, Field field)
{
    dynamic_array<T> values(kMemTempAlloc);
    values.resize_initialized(count);
    // With a count of 0 the vertices pointer is null, and the loop never touches it.
    for (uint32_t i = 0; i < count; ++i)
        values[i] = vertices[i].*field;
    FillScriptingListOfItsType(list, int(sizeof(T)), values.data(), count);
}

void CanvasRendererSplitUIVertexStreams(ScriptingObjectPtr vertices, ScriptingObjectPtr positions,
    ScriptingObjectPtr colors, ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
    ScriptingObjectPtr tangents)
{
    RequireLists({{vertices, sizeof(UI::UIVertex)}, {positions, sizeof(Vector3f)}, {colors, sizeof(ColorRGBA32)},
        {uv0s, sizeof(Vector2f)}, {uv1s, sizeof(Vector2f)}, {normals, sizeof(Vector3f)}, {tangents, sizeof(Vector4f)}});
    // This view and the source pointer stay in use while six lists are filled, so no output may be
    // the vertex list itself. The size check ensures that: a UIVertex holds all six fields and is
    // larger than any one of them.
    const ScriptingListView view = GetScriptingListView(vertices);
    const UI::UIVertex* source = ListElements<UI::UIVertex>(view);
    WriteStream<Vector3f>(positions, source, view.size, &UI::UIVertex::position);
    WriteStream<Vector3f>(normals, source, view.size, &UI::UIVertex::normal);
    WriteStream<ColorRGBA32>(colors, source, view.size, &UI::UIVertex::color);
    WriteStream<Vector2f>(uv0s, source, view.size, &UI::UIVertex::uv0);
    WriteStream<Vector2f>(uv1s, source, view.size, &UI::UIVertex::uv1);
    WriteStream<Vector4f>(tangents, source, view.size, &UI::UIVertex::tangent);
}

// Produces the identity order and reads only the vertex count: 4 vertices give 0, 1, 2, 3. Equal
// vertices are not merged, which matches the split streams holding one element per vertex.
void CanvasRendererSplitIndicesStreams(ScriptingObjectPtr vertices, ScriptingObjectPtr indices)
{
    RequireLists({{vertices, sizeof(UI::UIVertex)}, {indices, sizeof(int32_t)}});
    const uint32_t count = GetScriptingListView(vertices).size;
    dynamic_array<int32_t> values(kMemTempAlloc);
    values.resize_initialized(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = int32_t(i);
    FillScriptingListOfItsType(indices, int(sizeof(int32_t)), values.data(), count);
}

// Script indices are checked against every stream before the output list changes: an index
// past a stream would read outside its items array.
void CanvasRendererCreateUIVertexStream(ScriptingObjectPtr vertices, ScriptingObjectPtr positions,
    ScriptingObjectPtr colors, ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
    ScriptingObjectPtr tangents, ScriptingObjectPtr indices)
{
    RequireLists({{vertices, sizeof(UI::UIVertex)}, {positions, sizeof(Vector3f)}, {colors, sizeof(ColorRGBA32)},
        {uv0s, sizeof(Vector2f)}, {uv1s, sizeof(Vector2f)}, {normals, sizeof(Vector3f)}, {tangents, sizeof(Vector4f)},
        {indices, sizeof(int32_t)}});
    const ScriptingListView positionView = GetScriptingListView(positions);
    const ScriptingListView colorView = GetScriptingListView(colors);
    const ScriptingListView uv0View = GetScriptingListView(uv0s);
    const ScriptingListView uv1View = GetScriptingListView(uv1s);
    const ScriptingListView normalView = GetScriptingListView(normals);
    const ScriptingListView tangentView = GetScriptingListView(tangents);
    const ScriptingListView indexView = GetScriptingListView(indices);
    UI::UIVertexStreams streams;
    streams.positions = ListElements<Vector3f>(positionView);
    streams.colors = ListElements<ColorRGBA32>(colorView);
    streams.uv0s = ListElements<Vector2f>(uv0View);
    streams.uv1s = ListElements<Vector2f>(uv1View);
    streams.normals = ListElements<Vector3f>(normalView);
    streams.tangents = ListElements<Vector4f>(tangentView);
    // The shortest stream sets the limit for indices. With 6 positions but 4 elements in the
    // others, the count is 4 and index 4 is refused. One empty stream makes it 0, so the null
    // pointer from ListElements is never a valid target.
    streams.count = std::min({positionView.size, colorView.size, uv0View.size, uv1View.size, normalView.size,
        tangentView.size});
    // Assembly goes into a temporary so that the script's vertex list still has its old contents
    // if an index is refused.
    dynamic_array<UI::UIVertex> assembled(kMemTempAlloc);
    uint32_t badPosition = 0;
    const int32_t* indexValues = ListElements<int32_t>(indexView);
    // On failure badPosition locates the offending entry in the index list. Indices 0, 1, 7 over 4
    // vertices report index 7 at position 2.
    if (!UI::AssembleUIVertices(streams, indexValues, indexView.size, assembled, badPosition))
        RaiseArgumentException("Index %d at position %u is outside the vertex streams (%u vertices each)",
            indexValues[badPosition], badPosition, streams.count);
    FillScriptingListOfItsType(vertices, int(sizeof(UI::UIVertex)), assembled.data(), uint32_t(assembled.size()));
}
} // namespace

void RegisterCanvasRendererBindingCalls()
{
    // The strings are the keys by which the runtime finds each function, so they must equal the
    // managed declarations letter for letter, including the spelling in
    // SplitIndiciesStreamsInternal. The INTERNAL_CALL_ entries are the ones whose handlers take a
    // struct by pointer.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("CanvasRenderer::INTERNAL_CALL_SetColor", CanvasRendererSetColor),
        RADIR_ENGINE_CALL("CanvasRenderer::INTERNAL_CALL_GetColor", CanvasRendererGetColor),
        RADIR_ENGINE_CALL("CanvasRenderer::INTERNAL_CALL_EnableRectClipping", CanvasRendererEnableRectClipping),
        RADIR_ENGINE_CALL("CanvasRenderer::DisableRectClipping", CanvasRendererDisableRectClipping),
        RADIR_ENGINE_CALL("CanvasRenderer::set_hasPopInstruction", CanvasRendererSetHasPopInstruction),
        RADIR_ENGINE_CALL("CanvasRenderer::get_materialCount", CanvasRendererGetMaterialCount),
        RADIR_ENGINE_CALL("CanvasRenderer::set_materialCount", CanvasRendererSetMaterialCount),
        RADIR_ENGINE_CALL("CanvasRenderer::SetMaterial", CanvasRendererSetMaterial),
        RADIR_ENGINE_CALL("CanvasRenderer::set_popMaterialCount", CanvasRendererSetPopMaterialCount),
        RADIR_ENGINE_CALL("CanvasRenderer::SetPopMaterial", CanvasRendererSetPopMaterial),
        RADIR_ENGINE_CALL("CanvasRenderer::SetTexture", CanvasRendererSetTexture),
        RADIR_ENGINE_CALL("CanvasRenderer::SetMesh", CanvasRendererSetMesh),
        RADIR_ENGINE_CALL("CanvasRenderer::Clear", CanvasRendererClear),
        RADIR_ENGINE_CALL("CanvasRenderer::SplitUIVertexStreamsInternal", CanvasRendererSplitUIVertexStreams),
        RADIR_ENGINE_CALL("CanvasRenderer::SplitIndiciesStreamsInternal", CanvasRendererSplitIndicesStreams),
        RADIR_ENGINE_CALL("CanvasRenderer::CreateUIVertexStreamInternal", CanvasRendererCreateUIVertexStream),
        RADIR_ENGINE_CALL("CanvasRenderer::get_cull", CanvasRendererGetCull),
        RADIR_ENGINE_CALL("CanvasRenderer::set_cull", CanvasRendererSetCull),
        RADIR_ENGINE_CALL("CanvasRenderer::get_absoluteDepth", CanvasRendererGetAbsoluteDepth),
        RADIR_ENGINE_CALL("CanvasRenderer::get_hasMoved", CanvasRendererGetHasMoved),
    };
    ScriptingAddInternalCalls(calls);
}
