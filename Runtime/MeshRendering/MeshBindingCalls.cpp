#include "Runtime/MeshRendering/MeshBindingCalls.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <algorithm>
#include <cstring>

namespace
{
Mesh& ScriptMesh(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Mesh>(self);
}

// Vertex data is refused, with a logged error naming the mesh, when the mesh was not kept readable.
// Logged as every binding's refusal is: no source file and no object.
bool CheckReadable(const Mesh& mesh, const char* message)
{
    if (mesh.IsReadable())
        return true;
    WriteLogEntry(FormatString(message, mesh.GetName()).c_str(), 0, "", 0, kLogModeError, 0);
    return false;
}

constexpr const char* kVerticesMessage = "Not allowed to access vertices on mesh '%s'";
constexpr const char* kNormalsMessage = "Not allowed to access normals on mesh '%s'";
constexpr const char* kTangentsMessage = "Not allowed to access tangents on mesh '%s'";
constexpr const char* kUVMessage = "Not allowed to access uv on mesh '%s'";
constexpr const char* kColorsMessage = "Not allowed to access colors on mesh '%s'";

ScriptingArrayPtr NewArray(ScriptingClassPtr elementClass, size_t elementSize, uint32_t length)
{
    return ScriptingArrayNew(elementClass, int(elementSize), length);
}

// A generic list as the native side reads it in place: its items array, then its int32 size.
struct ScriptListView
{
    ScriptingArrayPtr items = nullptr;
    uint32_t size = 0;
};

ScriptListView ReadList(ScriptingObjectPtr list)
{
    if (list == nullptr)
        return {};
    const char* fields = reinterpret_cast<const char*>(list) + 16;
    ScriptListView view;
    std::memcpy(&view.items, fields, sizeof(view.items));
    int32_t size = 0;
    std::memcpy(&size, fields + sizeof(void*), sizeof(size));
    view.size = view.items != nullptr && size > 0 ? uint32_t(size) : 0;
    return view;
}

template<class T> const T* ListData(const ScriptListView& view)
{
    return view.items != nullptr ? static_cast<const T*>(ScriptingArrayElementPtr(view.items, 0, sizeof(T))) : nullptr;
}

template<class T> const T* ArrayData(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<const T*>(ScriptingArrayElementPtr(array, 0, sizeof(T))) : nullptr;
}

uint32_t ArrayLength(ScriptingArrayPtr array)
{
    return array != nullptr ? ScriptingArrayGetLength(array) : 0;
}

// Copies one float channel out of the interleaved vertex data, stepping by its stream's stride.
ScriptingArrayPtr ReadFloatChannel(const Mesh& mesh, int channel, size_t elementSize, ScriptingClassPtr elementClass)
{
    const VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    const VertexData::Iterator it = data.GetChannelIterator(channel, 0);
    const bool present = it.pointer != nullptr && data.GetChannel(channel).format == kVertexFormatFloat
        && data.GetChannel(channel).dimension * sizeof(float) >= elementSize;
    const uint32_t count = present ? data.GetVertexCount() : 0;
    ScriptingArrayPtr array = NewArray(elementClass, elementSize, count);
    auto* out = static_cast<char*>(ScriptingArrayElementPtr(array, 0, elementSize));
    for (uint32_t vertex = 0; vertex < count; ++vertex)
        std::memcpy(out + vertex * elementSize, it.pointer + vertex * it.stride, elementSize);
    return array;
}

void MeshInternalCreate(ScriptingObjectPtr self)
{
    CreateObjectFromScript<Mesh>(self);
}

void MeshClear(ScriptingObjectPtr self, bool keepVertexLayout)
{
    ScriptMesh(self).Clear(keepVertexLayout);
}

ScriptingArrayPtr MeshGetChannelArray(
    ScriptingObjectPtr self, int channel, size_t elementSize, ScriptingClassPtr elementClass, const char* message)
{
    const Mesh& mesh = ScriptMesh(self);
    if (!CheckReadable(mesh, message))
        return NewArray(elementClass, elementSize, 0);
    return ReadFloatChannel(mesh, channel, elementSize, elementClass);
}

ScriptingArrayPtr MeshGetVertices(ScriptingObjectPtr self)
{
    return MeshGetChannelArray(
        self, kShaderChannelVertex, sizeof(Vector3f), GetCoreScriptingClasses().vector3, kVerticesMessage);
}

ScriptingArrayPtr MeshGetNormals(ScriptingObjectPtr self)
{
    return MeshGetChannelArray(
        self, kShaderChannelNormal, sizeof(Vector3f), GetCoreScriptingClasses().vector3, kNormalsMessage);
}

ScriptingArrayPtr MeshGetTangents(ScriptingObjectPtr self)
{
    return MeshGetChannelArray(
        self, kShaderChannelTangent, sizeof(Vector4f), GetCoreScriptingClasses().vector4, kTangentsMessage);
}

ScriptingArrayPtr MeshGetUVSet(ScriptingObjectPtr self, int set)
{
    return MeshGetChannelArray(
        self, kShaderChannelTexCoord0 + set, sizeof(Vector2f), GetCoreScriptingClasses().vector2, kUVMessage);
}

ScriptingArrayPtr MeshGetUV(ScriptingObjectPtr self)
{
    return MeshGetUVSet(self, 0);
}

ScriptingArrayPtr MeshGetUV2(ScriptingObjectPtr self)
{
    return MeshGetUVSet(self, 1);
}

void MeshSetVertices(ScriptingObjectPtr self, ScriptingArrayPtr vertices)
{
    Mesh& mesh = ScriptMesh(self);
    if (CheckReadable(mesh, kVerticesMessage))
        mesh.SetVertices(ArrayData<Vector3f>(vertices), ArrayLength(vertices));
}

void MeshSetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    Mesh& mesh = ScriptMesh(self);
    const ScriptListView view = ReadList(list);
    if (CheckReadable(mesh, kVerticesMessage))
        mesh.SetVertices(ListData<Vector3f>(view), view.size);
}

void MeshSetNormalsInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    Mesh& mesh = ScriptMesh(self);
    const ScriptListView view = ReadList(list);
    if (CheckReadable(mesh, kNormalsMessage))
        mesh.SetNormals(ListData<Vector3f>(view), view.size);
}

void MeshSetTangentsInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    Mesh& mesh = ScriptMesh(self);
    const ScriptListView view = ReadList(list);
    if (CheckReadable(mesh, kTangentsMessage))
        mesh.SetTangents(ListData<Vector4f>(view), view.size);
}

void MeshSetUV(ScriptingObjectPtr self, ScriptingArrayPtr uvs)
{
    Mesh& mesh = ScriptMesh(self);
    if (CheckReadable(mesh, kUVMessage))
        mesh.SetUVs(0, ArrayData<float>(uvs), 2, ArrayLength(uvs));
}

ScriptingArrayPtr MeshExtractListData(ScriptingObjectPtr list)
{
    return ReadList(list).items;
}

void MeshSetUVsInternal(
    ScriptingObjectPtr self, ScriptingArrayPtr values, int32_t set, int32_t dimension, int32_t count)
{
    Mesh& mesh = ScriptMesh(self);
    if (!CheckReadable(mesh, kUVMessage) || dimension < 2 || dimension > 4)
        return;
    // The count comes from the caller; never read past the array it names.
    const size_t arrayBytes = values != nullptr
        ? size_t(ArrayLength(values)) * size_t(ScriptingClassArrayElementSize(ScriptingArrayGetElementClass(values)))
        : 0;
    const uint32_t available = uint32_t(arrayBytes / (size_t(dimension) * sizeof(float)));
    const uint32_t elements = count > 0 ? std::min(uint32_t(count), available) : 0;
    mesh.SetUVs(set, ArrayData<float>(values), dimension, elements);
}

void MeshSetBounds(ScriptingObjectPtr self, const AABB* bounds)
{
    ScriptMesh(self).SetBounds(*bounds);
}

ScriptingArrayPtr MeshGetColors32(ScriptingObjectPtr self)
{
    const Mesh& mesh = ScriptMesh(self);
    ScriptingClassPtr color32 = GetCoreScriptingClasses().color32;
    if (!CheckReadable(mesh, kColorsMessage))
        return NewArray(color32, sizeof(ColorRGBA32), 0);
    dynamic_array<ColorRGBA32> colors;
    mesh.GetColors32(colors);
    ScriptingArrayPtr array = NewArray(color32, sizeof(ColorRGBA32), uint32_t(colors.size()));
    if (!colors.empty())
        std::memcpy(ScriptingArrayElementPtr(array, 0, sizeof(ColorRGBA32)), colors.data(),
            colors.size() * sizeof(ColorRGBA32));
    return array;
}

void MeshSetColors32(ScriptingObjectPtr self, ScriptingArrayPtr colors)
{
    Mesh& mesh = ScriptMesh(self);
    if (CheckReadable(mesh, kColorsMessage))
        mesh.SetColors32(ArrayData<ColorRGBA32>(colors), ArrayLength(colors));
}

void MeshSetColors32Internal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    Mesh& mesh = ScriptMesh(self);
    const ScriptListView view = ReadList(list);
    if (CheckReadable(mesh, kColorsMessage))
        mesh.SetColors32(ListData<ColorRGBA32>(view), view.size);
}

void MeshRecalculateBounds(ScriptingObjectPtr self)
{
    Mesh& mesh = ScriptMesh(self);
    if (CheckReadable(mesh, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh.RecalculateBounds();
}

void MeshSetTriangles(ScriptingObjectPtr self, ScriptingArrayPtr triangles)
{
    Mesh& mesh = ScriptMesh(self);
    if (!CheckReadable(mesh, "Not allowed to access triangles on mesh '%s'"))
        return;
    mesh.SetSubMeshCount(1, true);
    mesh.SetTriangles(ArrayData<uint32_t>(triangles), ArrayLength(triangles), 0);
}

void MeshSetTrianglesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list, int32_t subMesh)
{
    Mesh& mesh = ScriptMesh(self);
    const ScriptListView view = ReadList(list);
    if (CheckReadable(mesh, "Not allowed to call SetTriangles() on mesh '%s'"))
        mesh.SetTriangles(ListData<uint32_t>(view), view.size, uint32_t(subMesh));
}

ScriptingArrayPtr MeshGetIndices(ScriptingObjectPtr self, int32_t subMesh)
{
    const Mesh& mesh = ScriptMesh(self);
    ScriptingClassPtr int32 = GetScriptingManager().GetCommonClasses().int32;
    if (!CheckReadable(mesh, "Not allowed to call GetIndices() on mesh '%s'"))
        return NewArray(int32, sizeof(int32_t), 0);
    dynamic_array<uint32_t> indices;
    mesh.GetIndices(indices, uint32_t(subMesh));
    ScriptingArrayPtr array = NewArray(int32, sizeof(int32_t), uint32_t(indices.size()));
    if (!indices.empty())
        std::memcpy(
            ScriptingArrayElementPtr(array, 0, sizeof(int32_t)), indices.data(), indices.size() * sizeof(int32_t));
    return array;
}

void MeshFilterSetMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    MeshFilter* filter = ScriptingObjectToNative<MeshFilter>(self);
    Object* native = ScriptingObjectGetCachedPtr(mesh);
    filter->SetMesh(native != nullptr ? Object::DynamicCast<Mesh>(native) : nullptr);
}
} // namespace

void RegisterMeshBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Mesh::Internal_Create", MeshInternalCreate),
        RADIR_ENGINE_CALL("Mesh::Clear", MeshClear),
        RADIR_ENGINE_CALL("Mesh::get_vertices", MeshGetVertices),
        RADIR_ENGINE_CALL("Mesh::set_vertices", MeshSetVertices),
        RADIR_ENGINE_CALL("Mesh::SetVerticesInternal", MeshSetVerticesInternal),
        RADIR_ENGINE_CALL("Mesh::get_normals", MeshGetNormals),
        RADIR_ENGINE_CALL("Mesh::SetNormalsInternal", MeshSetNormalsInternal),
        RADIR_ENGINE_CALL("Mesh::get_tangents", MeshGetTangents),
        RADIR_ENGINE_CALL("Mesh::SetTangentsInternal", MeshSetTangentsInternal),
        RADIR_ENGINE_CALL("Mesh::get_uv", MeshGetUV),
        RADIR_ENGINE_CALL("Mesh::get_uv2", MeshGetUV2),
        RADIR_ENGINE_CALL("Mesh::set_uv", MeshSetUV),
        RADIR_ENGINE_CALL("Mesh::ExtractListData", MeshExtractListData),
        RADIR_ENGINE_CALL("Mesh::SetUVsInternal", MeshSetUVsInternal),
        RADIR_ENGINE_CALL("Mesh::INTERNAL_set_bounds", MeshSetBounds),
        RADIR_ENGINE_CALL("Mesh::get_colors32", MeshGetColors32),
        RADIR_ENGINE_CALL("Mesh::set_colors32", MeshSetColors32),
        RADIR_ENGINE_CALL("Mesh::SetColors32Internal", MeshSetColors32Internal),
        RADIR_ENGINE_CALL("Mesh::RecalculateBounds", MeshRecalculateBounds),
        RADIR_ENGINE_CALL("Mesh::set_triangles", MeshSetTriangles),
        RADIR_ENGINE_CALL("Mesh::SetTrianglesInternal", MeshSetTrianglesInternal),
        RADIR_ENGINE_CALL("Mesh::GetIndices", MeshGetIndices),
        RADIR_ENGINE_CALL("MeshFilter::set_mesh", MeshFilterSetMesh),
    };
    ScriptingAddInternalCalls(calls);
}
