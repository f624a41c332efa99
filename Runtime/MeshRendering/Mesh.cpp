/*
 * Holds a mesh's geometry in a reference-counted record and its device buffers in a second one, so
 * that others can keep reading either while the mesh changes. Editing methods check their input
 * first, then call UnshareMeshData to get a record of their own, and write after that; a reference
 * into the old record must not be used past that call. Edits then set stale bits, mark the
 * collision data stale where shapes may change, and message the objects in m_Users. Skin variants
 * for fewer bones are built on demand and dropped when the skin changes.
 */
#include "Runtime/MeshRendering/Mesh.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/HandleAllocator.h"
#include "Runtime/MeshRendering/VertexFormats.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

RADIR_IMPLEMENT_OBJECT_CLASS(Mesh)

namespace
{
HandleAllocator& MeshHandles()
{
    // Lives for the process: renderers read handles until the last mesh goes.
    static HandleAllocator* handles = new HandleAllocator(kMemDynamicArray);
    return *handles;
}

// Indexed by UV set, so set 0 reports as "uv" and set 3 as "uv4". SetUVs checks the set's range
// before it reads this table.
const char* const kUVNames[4] = {"uv", "uv2", "uv3", "uv4"};

// Grows a box point by point. It starts inverted, minimum at plus infinity and maximum at minus
// infinity, so the first point becomes both corners without a special case.
struct MinMax
{
    Vector3f min {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::infinity()};
    Vector3f max {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()};
    bool empty = true;

    void Add(const Vector3f& p)
    {
        // The running bound comes first in each call: a NaN coordinate compares false, and the
        // bound already held is kept.
        min = Vector3f(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vector3f(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        empty = false;
    }
    // Turns corners into centre and half size. On one axis, a minimum of -1 and a maximum of 3
    // give centre 1 and extent 2.
    AABB Box() const
    {
        // With no points the corners are still infinite and their sum would be NaN, so an empty
        // set answers with the zero box.
        if (empty)
            return AABB::zero;
        return AABB((max + min) * 0.5f, (max - min) * 0.5f);
    }
};

// Reads three raw floats, so callers test HasFloatPositions first; a position stored in another
// format would be misread. The copy through memcpy asks no alignment of the vertex block.
Vector3f ReadPosition(const VertexData& data, uint32_t vertex)
{
    const VertexData::Iterator it = data.GetChannelIterator(kShaderChannelVertex, vertex);
    Vector3f p;
    std::memcpy(&p, it.pointer, sizeof(p));
    return p;
}

// Tells whether positions can be read directly as three floats. A mesh without a vertex block
// fails here too, and the bounds code then ends with a zero box instead of reading through null.
bool HasFloatPositions(const VertexData& data)
{
    const ChannelInfo& info = data.GetChannel(kShaderChannelVertex);
    return data.GetData() != nullptr && info.format == kVertexFormatFloat && info.dimension >= 3;
}

// A channel as `dimension` floats per vertex, whatever format it is stored in (loaded meshes
// may keep half floats or bytes); empty when the mesh lacks it.
void ReadChannelAsFloats(const VertexData& data, int channel, int dimension, dynamic_array<float>& out)
{
    out.clear();
    if (data.GetData() == nullptr || data.GetChannel(channel).dimension == 0)
        return;
    // Sized and zeroed before the conversion, which writes straight into this memory.
    out.resize_initialized(size_t(data.GetVertexCount()) * size_t(dimension), 0.0f);
    uint32_t sourceOffsets[kMaxVertexStreams];
    uint8_t sourceStrides[kMaxVertexStreams];
    // Describes the output as a vertex layout of its own: one channel, in stream 0 at offset 0,
    // packed as floats. For dimension 3 the stride is 12 bytes. CopyVertexChannels then does the
    // format conversion between the two layouts, and the mask restricts it to this one channel.
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[channel] = ChannelInfo {0, 0, uint8_t(kVertexFormatFloat), uint8_t(dimension)};
    const uint32_t offsets[kMaxVertexStreams] = {};
    const uint8_t strides[kMaxVertexStreams] = {uint8_t(4 * dimension)};
    CopyVertexChannels(data.GetVertexCount(), 1u << channel, data.GetLayoutView(sourceOffsets, sourceStrides),
        data.GetData(), VertexLayoutView {channels, offsets, strides}, reinterpret_cast<uint8_t*>(out.data()));
}
} // namespace

// A new mesh starts with one submesh, so index 0 can be given to SetIndices without a call to
// SetSubMeshCount first.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
    m_Shared = SharedMeshData::Create(label);
    m_Shared->m_SubMeshes.push_back(SubMesh());
    m_RenderingData = SharedMeshRenderingData::Create();
}

// CleanupBeforeDestroy leaves both record pointers null and the handle 0, so the tests here keep a
// mesh that was cleaned up from releasing them a second time.
Mesh::~Mesh()
{
    m_CollisionData.Release();
    if (m_Shared != nullptr)
        m_Shared->Release(kMemVertexData);
    if (m_RenderingData != nullptr)
        m_RenderingData->Release(kMemVertexData);
    if (m_MeshHandle != 0)
        MeshHandles().FreeIndex(m_MeshHandle);
}

void Mesh::CleanupBeforeDestroy()
{
    // Users hear of the deletion first, while the geometry and the device record are still
    // attached and a handler can still reach them through the mesh pointer in the message.
    SendToUsers(kDidModifyMeshDelete);
    m_Users.clear();
    for (IntermediateRendererListNode* node = m_IntermediateRenderers.First(); node != m_IntermediateRenderers.End();)
    {
        // The next node is taken before the call, since the owner may unlink its node while it
        // lets go of the mesh.
        IntermediateRendererListNode* next = node->GetNext();
        node->GetOwner()->OnSourceReleased();
        node = next;
    }
    m_IntermediateRenderers.clear();
    m_CollisionData.Release();
    DeleteSkinBuffers();
    if (m_RenderingData != nullptr)
    {
        // Unsharing comes before the deletion: if another holder has the record, the mesh moves to
        // a fresh one, and DeleteAllBuffers then leaves the buffers that the holder still uses
        // alone.
        UnshareRenderingData();
        m_RenderingData->DeleteAllBuffers();
        m_RenderingData->Release(kMemVertexData);
        m_RenderingData = nullptr;
    }
    m_StateBits |= kVerticesStale | kIndicesStale;
    if (m_Shared != nullptr)
    {
        m_Shared->Release(kMemVertexData);
        m_Shared = nullptr;
    }
    if (m_MeshHandle != 0)
    {
        MeshHandles().FreeIndex(m_MeshHandle);
        m_MeshHandle = 0;
    }
    Super::CleanupBeforeDestroy();
}

void Mesh::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    ValidateGeometry();
    PrepareForRendering();
    // Allocated once and kept through later loads. Zero stands for no handle, which is what the
    // destructor and the cleanup test.
    if (m_MeshHandle == 0)
        m_MeshHandle = MeshHandles().AllocateIndex();
}

void Mesh::OnAfterLoadThreaded()
{
    m_CollisionData.Create(*this, m_MeshUsageFlags);
}

// Checks loaded geometry as a whole: an even number of index bytes, submeshes inside the index
// buffer, and indices below the vertex count. The verdict is written on each run, so a later good
// load clears an earlier bad one.
bool Mesh::ValidateGeometry()
{
    const SharedMeshData& shared = *m_Shared;
    const uint32_t vertexCount = shared.m_VertexData.GetVertexCount();
    bool damaged = (shared.m_IndexBuffer.size() & 1) != 0;
    for (const SubMesh& subMesh : shared.m_SubMeshes)
    {
        // Widened to 64 bits so that a huge offset or count from damaged data cannot wrap round
        // and pass. A submesh at byte 12 with 6 indices needs a buffer of at least 24 bytes.
        if (uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > shared.m_IndexBuffer.size())
            damaged = true;
    }
    const uint16_t* indices = shared.GetIndices();
    // Stops at the first bad index, and does not start when the size checks have already failed.
    for (uint32_t i = 0; i < shared.GetIndexCount() && !damaged; ++i)
        damaged = indices[i] >= vertexCount;
    m_Damaged = damaged;
    if (damaged)
    {
        const CoreString message = FormatString("Mesh '%s' is damaged: its indices pass its vertices or its submeshes "
                                                "pass its index buffer. It is not drawn.",
            GetName());
        RADIR_LOG_ERROR_OBJECT(message.c_str(), GetInstanceID());
    }
    return !damaged;
}

// ---- Sharing -------------------------------------------------------------------------------

SharedMeshData* Mesh::AcquireSharedMeshData()
{
    // The caller owns the added reference and must release it. While it is held, an edit that goes
    // through UnshareMeshData copies the record first, so the holder keeps the geometry as it was
    // at this call.
    m_Shared->AddRef();
    return m_Shared;
}

SharedMeshRenderingData* Mesh::AcquireSharedMeshRenderingData()
{
    m_RenderingData->AddRef();
    return m_RenderingData;
}

// Makes the mesh the sole holder of its geometry before a write. With one reference it does
// nothing; otherwise it copies the record and gives up its share of the old one. m_Shared may
// change here, so pointers and references into the record have to be fetched again afterwards.
void Mesh::UnshareMeshData()
{
    if (m_Shared->GetRefCount() == 1)
        return;
    SharedMeshData* copy = SharedMeshData::Create(GetMemoryLabel(), m_Shared);
    m_Shared->Release(kMemVertexData);
    m_Shared = copy;
}

// Unlike UnshareMeshData this copies nothing: the new record starts without contents, and both
// stale bits are set so that vertices and indices are uploaded again.
void Mesh::UnshareRenderingData()
{
    if (m_RenderingData->GetRefCount() == 1)
        return;
    // The holder of the old record deletes its buffers when it lets go; the mesh starts a record
    // of its own and fills it anew.
    m_RenderingData->Release(kMemVertexData);
    m_RenderingData = SharedMeshRenderingData::Create();
    m_StateBits |= kVerticesStale | kIndicesStale;
}

// ---- Messages ------------------------------------------------------------------------------

void Mesh::SendToUsers(const NativeMessage& message)
{
    // The receiver gets the mesh itself as the argument, typed as the message declares.
    MessageArgument argument;
    argument.parameterType = message.parameterType;
    argument.value.pointerValue = this;
    for (ListNode<Object>* node = m_Users.First(); node != m_Users.End();)
    {
        // Read before the dispatch, because a handler may take its node out of the list, for
        // instance when it drops this mesh.
        ListNode<Object>* next = node->GetNext();
        DispatchMessageToComponent(node->GetOwner(), message, argument);
        node = next;
    }
}

void Mesh::SendBoundsChanged()
{
    SendToUsers(kDidModifyMeshBounds);
    NotifyIntermediateRenderers(m_IntermediateRenderers, 1);
}

// The common end of an edit that can alter shapes. The message goes out even with an empty mask
// and no index change, so call it once, after the data is complete.
void Mesh::SetChannelsDirty(uint32_t vertexChannels, bool indices)
{
    if (vertexChannels != 0)
        m_StateBits |= kVerticesStale;
    if (indices)
        m_StateBits |= kIndicesStale;
    if (vertexChannels != 0 || indices)
        m_CollisionData.MarkStale();
    SendToUsers(kDidModifyMesh);
}

// ---- Channels ------------------------------------------------------------------------------

void Mesh::GetStreamLayout(VertexStreamsLayout& out) const
{
    if (!m_Shared->m_Skin.empty() || m_Shapes.HasChannels())
    {
        std::copy(kVertexStreamsSkinnedMesh, kVertexStreamsSkinnedMesh + kMaxVertexStreams, out);
        return;
    }
    m_Shared->m_VertexData.GetStreamChannelMasks(out);
    // Stream 0 takes whatever the other three do not claim, including channels the mesh does not
    // have yet, so an added channel has a place to go. If stream 1 holds mask 0x06 and the others
    // are empty, stream 0 gets 0xF9.
    out[0] = 0xFFu & ~(out[1] | out[2] | out[3]);
}

// Gives the channel exactly this format and dimension, rebuilding the vertex block if they differ.
// The record must already be the mesh's own, and iterators taken before the call may point into
// the old block.
void Mesh::EnsureChannel(int channel, uint8_t format, uint8_t dimension)
{
    VertexData& data = m_Shared->m_VertexData;
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format == format && info.dimension == dimension)
        return;
    VertexStreamsLayout layout;
    GetStreamLayout(layout);
    ChannelFormatTable formats;
    std::copy(kDefaultChannelFormats, kDefaultChannelFormats + kShaderChannelCount, formats);
    // The other entries stay at the defaults; this one is replaced, and the channel is named in
    // the added mask so that Resize applies it.
    formats[channel] = ChannelFormat {format, dimension};
    data.Resize(data.GetVertexCount(), 1u << channel, 0, layout, formats);
}

void Mesh::RemoveChannel(int channel)
{
    VertexData& data = m_Shared->m_VertexData;
    if (!data.HasChannel(channel))
        return;
    VertexStreamsLayout layout;
    GetStreamLayout(layout);
    data.Resize(data.GetVertexCount(), 0, 1u << channel, layout, kDefaultChannelFormats);
}

// Vertex count is set by the positions, so they have to be assigned before the other channels. An
// array of another length is refused, not cut or padded.
bool Mesh::CheckChannelCount(uint32_t count, const char* name) const
{
    if (count == GetVertexCount())
        return true;
    const CoreString message = FormatString(
        "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", name);
    RADIR_LOG_ERROR(message.c_str());
    return false;
}

// Spreads a packed array over an interleaved stream: the source advances by elementSize, the
// target by the stream's stride. The values must already have the channel's stored format, because
// the bytes are copied without conversion.
void Mesh::CopyIntoChannel(int channel, const void* values, size_t elementSize)
{
    const VertexData& data = m_Shared->m_VertexData;
    VertexData::Iterator it = data.GetChannelIterator(channel, 0);
    if (it.pointer == nullptr)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(values);
    for (uint32_t vertex = 0; vertex < data.GetVertexCount(); ++vertex)
        std::memcpy(it.pointer + vertex * it.stride, in + vertex * elementSize, elementSize);
}

// ---- Editing -------------------------------------------------------------------------------

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (count > kMaxVertexCount)
    {
        RADIR_LOG_ERROR_OBJECT(
            "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // Before shrinking, the existing indices are checked against the new count, as dropping
    // vertices still in use would leave triangles pointing outside the block. With indices up to
    // 7, a count of 8 passes and a count of 7 is refused, leaving the mesh unchanged.
    if (count < oldCount)
    {
        const uint16_t* indices = m_Shared->GetIndices();
        for (uint32_t i = 0; i < m_Shared->GetIndexCount(); ++i)
        {
            if (indices[i] >= count)
            {
                RADIR_LOG_ERROR_OBJECT("Mesh.vertices is too small. The supplied vertex array has less vertices than "
                                       "are referenced by the triangles array.",
                    GetInstanceID());
                return;
            }
        }
    }

    // Both refusals lie above this line, so a rejected call does not cost a copy of shared
    // geometry.
    UnshareMeshData();
    VertexData& data = m_Shared->m_VertexData;
    if (count != oldCount)
    {
        VertexStreamsLayout layout;
        GetStreamLayout(layout);
        // The added mask is 1, the bit of the position channel, when the mesh has no positions
        // yet, and 0 when they only change in number.
        const uint32_t added = data.HasChannel(kShaderChannelVertex) ? 0u : 1u;
        data.Resize(count, added, 0, layout, kDefaultChannelFormats);
        m_StateBits |= kVerticesStale;
        // Zero-filled by the resize; colours of new vertices are opaque white.
        if (oldCount != 0 && oldCount < count)
            data.FillChannelDefaults(oldCount, count - oldCount, data.GetChannelMask() & ~1u);
    }
    EnsureChannel(kShaderChannelVertex, kVertexFormatFloat, 3);
    // Null positions set the count alone, and the caller fills the vertices later.
    if (positions != nullptr)
        CopyIntoChannel(kShaderChannelVertex, positions, sizeof(Vector3f));
    SetChannelsDirty(1u << kShaderChannelVertex, false);
    // Replacing positions at the same count leaves the bounds as they were; a caller that moves
    // vertices this way calls RecalculateBounds or SetBounds itself.
    if (count != oldCount)
        RecalculateBounds();
}

// Shared path for normals, tangents, UVs and colours. Null values or a count of 0 remove the
// channel and still return true; a wrong count returns false with the mesh untouched. Stale bits
// and messages are left to the caller, because channels differ in whether they affect collision.
bool Mesh::SetChannelValues(
    int channel, uint8_t format, uint8_t dimension, const void* values, uint32_t count, const char* name)
{
    if (values != nullptr && count != 0 && !CheckChannelCount(count, name))
        return false;
    UnshareMeshData();
    if (values == nullptr || count == 0)
        RemoveChannel(channel);
    else
    {
        EnsureChannel(channel, format, dimension);
        // The element size follows from the format: three floats are copied as 12 bytes per
        // vertex.
        CopyIntoChannel(channel, values, size_t(GetVertexFormatSize(format)) * dimension);
    }
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (!SetChannelValues(kShaderChannelNormal, kVertexFormatFloat, 3, normals, count, "normals"))
        return;
    // Normals, tangents and colours do not change collision shapes.
    m_StateBits |= kVerticesStale;
    SendToUsers(kDidModifyMesh);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (!SetChannelValues(kShaderChannelTangent, kVertexFormatFloat, 4, tangents, count, "tangents"))
        return;
    m_StateBits |= kVerticesStale;
    SendToUsers(kDidModifyMesh);
}

void Mesh::SetUVs(int set, const float* values, int dimension, uint32_t count)
{
    // Out-of-range sets and dimensions are ignored silently. The test also protects the name table
    // and keeps the channel number within the four UV channels.
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    const int channel = kShaderChannelTexCoord0 + set;
    if (SetChannelValues(channel, kVertexFormatFloat, uint8_t(dimension), values, count, kUVNames[set]))
        SetChannelsDirty(1u << channel, false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    if (!SetChannelValues(kShaderChannelColor, kVertexFormatUNorm8, 4, colors, count, "colors"))
        return;
    // The colours are stored in the order given, which is the order this device reads.
    m_StateBits &= uint8_t(~kDeviceColorOrder);
    m_StateBits |= kVerticesStale;
    SendToUsers(kDidModifyMesh);
}

// Replaces one submesh's indices inside the common index buffer, moving the bytes of the submeshes
// behind it. All checks run before the first write, so a false return means nothing changed. With
// kIndicesResizeOnly the indices are not read and the range is just made the right size for a
// later fill.
bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMeshIndex, int topology, uint32_t flags)
{
    const bool resizeOnly = (flags & kIndicesResizeOnly) != 0;
    const bool sixteenBit = (flags & kIndices16Bit) != 0;
    // Reads either input width through one accessor, so the checks and the copy below do not need
    // two versions.
    auto indexAt = [&](uint32_t i) -> uint32_t
    { return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i]; };
    if (indices == nullptr && count != 0 && !resizeOnly)
    {
        RADIR_LOG_ERROR_OBJECT("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMeshIndex >= GetSubMeshCount())
    {
        RADIR_LOG_ERROR_OBJECT("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        RADIR_LOG_ERROR_OBJECT(
            "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
            GetInstanceID());
        return false;
    }
    if (!resizeOnly)
    {
        const uint32_t vertexCount = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (indexAt(i) >= vertexCount)
            {
                const CoreString message = FormatString("Failed setting triangles. Some indices are referencing out "
                                                        "of bounds vertices. IndexCount: %d, VertexCount: %d",
                    int(count), int(vertexCount));
                RADIR_LOG_ERROR_OBJECT(message.c_str(), GetInstanceID());
                return false;
            }
        }
    }

    UnshareMeshData();
    dynamic_array<uint8_t>& buffer = m_Shared->m_IndexBuffer;
    dynamic_array<SubMesh>& subMeshes = m_Shared->m_SubMeshes;
    SubMesh& subMesh = subMeshes[subMeshIndex];
    const size_t oldBytes = size_t(subMesh.indexCount) * 2;
    const size_t newBytes = size_t(count) * 2;
    // Clamped to the buffer so that the byte arithmetic below cannot start past its end.
    const size_t first = std::min<size_t>(subMesh.firstByte, buffer.size());
    // Opens a gap at the end of this submesh's range. Going from 6 to 9 indices turns 12 bytes
    // into 18: the tail moves up by 6 and the gap is zeroed, so a resize without data leaves index
    // 0 in the new places. The ranges can overlap, hence memmove.
    if (newBytes > oldBytes)
    {
        const size_t end = std::min(first + oldBytes, buffer.size());
        const size_t grow = newBytes - oldBytes;
        const size_t tail = buffer.size() - end;
        buffer.resize_uninitialized(buffer.size() + grow);
        std::memmove(buffer.data() + end + grow, buffer.data() + end, tail);
        std::memset(buffer.data() + end, 0, grow);
    }
    else if (newBytes < oldBytes)
    {
        // Closes the surplus with one overlapping move that also brings the later submeshes down;
        // the buffer is cut afterwards, once the bytes at its end have been moved.
        const size_t shrink = std::min(oldBytes - newBytes, buffer.size() - first);
        std::memmove(buffer.data() + first, buffer.data() + first + shrink, buffer.size() - first - shrink);
        buffer.resize_uninitialized(buffer.size() - shrink);
    }
    subMesh.indexCount = count;
    subMesh.topology = topology;
    // Submeshes lie back to back in order, so each later start follows from its predecessor. If
    // submesh 0 starts at 0 and now has 9 indices, submesh 1 starts at byte 18.
    for (size_t i = subMeshIndex + 1; i < subMeshes.size(); ++i)
        subMeshes[i].firstByte = subMeshes[i - 1].firstByte + 2 * subMeshes[i - 1].indexCount;

    if (!resizeOnly)
    {
        uint16_t* out = reinterpret_cast<uint16_t*>(buffer.data() + subMesh.firstByte);
        // Storage is 16 bits per index, whatever width came in.
        for (uint32_t i = 0; i < count; ++i)
            out[i] = uint16_t(indexAt(i));
    }

    // For callers whose indices span the whole mesh: the scan for the lowest and highest index is
    // skipped, and the mesh's current box is taken over, so that box should be up to date before
    // the call.
    if ((flags & kIndicesCoverAllVertices) != 0)
    {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = GetVertexCount();
        subMesh.localAABB = m_LocalAABB;
    }
    else
    {
        const uint16_t* stored = reinterpret_cast<const uint16_t*>(buffer.data() + subMesh.firstByte);
        uint32_t low = 0, high = 0;
        if (count != 0)
        {
            low = *std::min_element(stored, stored + count);
            high = *std::max_element(stored, stored + count);
        }
        // The vertex range runs from the lowest to the highest index used, including unused
        // vertices between them. Indices 4, 7 and 5 give firstVertex 4 and vertexCount 4; an empty
        // submesh gives 0 and 0.
        subMesh.firstVertex = low;
        subMesh.vertexCount = count != 0 ? high - low + 1 : 0;
        if ((flags & kIndicesSkipBounds) == 0)
        {
            ComputeSubMeshBounds(subMesh);
            SendBoundsChanged();
        }
    }
    if ((flags & kIndicesMarkCollisionStale) != 0)
        m_CollisionData.MarkStale();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, uint32_t count, uint32_t subMesh, int topology)
{
    return SetIndices(indices, count, subMesh, topology, kIndicesMarkCollisionStale);
}

// Shrinking drops the last submeshes with their index bytes; growing appends submeshes and leaves
// the existing ones as they are. Zero is accepted and empties the index buffer too.
void Mesh::SetSubMeshCount(uint32_t count, bool recalculateBounds)
{
    dynamic_array<SubMesh>& subMeshes = m_Shared->m_SubMeshes;
    if (count == subMeshes.size())
        return;
    UnshareMeshData();
    // Fetched anew, since the list read above may belong to the record that was just given up.
    dynamic_array<SubMesh>& mine = m_Shared->m_SubMeshes;
    dynamic_array<uint8_t>& buffer = m_Shared->m_IndexBuffer;
    if (count == 0)
    {
        buffer.clear();
        mine.clear();
    }
    else if (count < mine.size())
    {
        // The first removed submesh marks the cut. With starts at 0, 12 and 24, a count of 2 keeps
        // 24 bytes.
        buffer.resize_uninitialized(std::min<size_t>(mine[count].firstByte, buffer.size()));
        mine.resize_initialized(count);
    }
    else
    {
        SubMesh added;
        // New submeshes start at the end of the buffer, which keeps the back-to-back order that
        // SetIndices relies on when it later fills them.
        added.firstByte = uint32_t(buffer.size());
        while (mine.size() < count)
            mine.push_back(added);
        if (recalculateBounds)
            RecalculateBounds();
    }
}

// Boxes just the vertices that the submesh refers to. A range that passes the buffer, or positions
// not held as floats, ends in the zero box, and single indices past the vertices are skipped. The
// box is written into the submesh given, so callers pass one from an unshared record.
void Mesh::ComputeSubMeshBounds(SubMesh& subMesh) const
{
    const VertexData& data = m_Shared->m_VertexData;
    MinMax box;
    if (HasFloatPositions(data) && subMesh.firstByte + size_t(subMesh.indexCount) * 2 <= m_Shared->m_IndexBuffer.size())
    {
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_Shared->m_IndexBuffer.data() + subMesh.firstByte);
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
        {
            if (indices[i] < data.GetVertexCount())
                box.Add(ReadPosition(data, indices[i]));
        }
    }
    subMesh.localAABB = box.Box();
}

// Sets the box of the whole mesh by hand; the submeshes keep the boxes they have.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SendBoundsChanged();
}

// Rebuilds the mesh box from all vertices, used by an index or not, and then the box of each
// submesh.
void Mesh::RecalculateBounds()
{
    const VertexData& data = m_Shared->m_VertexData;
    MinMax box;
    if (HasFloatPositions(data))
    {
        for (uint32_t vertex = 0; vertex < data.GetVertexCount(); ++vertex)
            box.Add(ReadPosition(data, vertex));
        // Every frame's positions stay inside, so a renderer culled by the bounds never cuts one.
        for (const BlendShapeVertex& delta : m_Shapes.vertices)
        {
            // A blend shape delta is an offset from its base vertex, so it is added to that
            // position before it counts. A delta for a vertex that no longer exists is passed
            // over.
            if (delta.index < data.GetVertexCount())
                box.Add(ReadPosition(data, delta.index) + delta.vertex);
        }
    }
    m_LocalAABB = box.Box();
    if (!m_Shared->m_SubMeshes.empty())
    {
        // Submesh boxes live in the shared record, so it must be the mesh's own before they are
        // written. The vertex data reference taken at the top may be dead after this call.
        UnshareMeshData();
        for (SubMesh& subMesh : m_Shared->m_SubMeshes)
            ComputeSubMeshBounds(subMesh);
    }
    SendBoundsChanged();
}

// Drops geometry, skin and blend shapes and leaves one fresh submesh, as after construction. With
// keepVertexLayout the vertex block is emptied but keeps its channel arrangement for refilling;
// without it the block is given up.
void Mesh::Clear(bool keepVertexLayout)
{
    // While another holds the geometry, the mesh starts a record of its own without copying the
    // bytes it is about to drop (a UI graphic clears its shared mesh on every rebuild).
    const bool hadVertices = m_Shared->m_VertexData.GetVertexCount() != 0;
    if (m_Shared->GetRefCount() != 1)
    {
        SharedMeshData* emptied = SharedMeshData::CreateForClearing(*m_Shared);
        m_Shared->Release(kMemVertexData);
        m_Shared = emptied;
    }
    const uint32_t oldChannels = m_Shared->m_VertexData.GetChannelMask();
    m_Shared->m_SubMeshes.clear();
    m_Shared->m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_Shared->m_IndexBuffer.clear();
    VertexData& data = m_Shared->m_VertexData;
    if (hadVertices)
    {
        // The block stays for the vertices that usually follow.
        if (keepVertexLayout)
        {
            VertexStreamsLayout layout;
            // The skin is cleared further down, so one that is still present here selects the
            // skinned stream arrangement for the emptied block.
            GetStreamLayout(layout);
            data.Empty(layout, kDefaultChannelFormats);
        }
        else
        {
            VertexData empty;
            // The old block moves into the local, which frees it at the end of this scope.
            data.Swap(empty);
            m_StateBits |= kVerticesStale;
        }
    }
    m_Shared->m_Skin.clear();
    ClearSkinCaches();
    m_StateBits &= uint8_t(~kDeviceColorOrder);
    SetChannelsDirty(oldChannels, true);
}

// ---- Reading -------------------------------------------------------------------------------

void Mesh::GetVertices(dynamic_array<Vector3f>& out) const
{
    out.clear();
    dynamic_array<float> values(kMemTempAlloc);
    ReadChannelAsFloats(m_Shared->m_VertexData, kShaderChannelVertex, 3, values);
    out.reserve(values.size() / 3);
    for (size_t i = 0; i + 3 <= values.size(); i += 3)
        out.push_back(Vector3f(values[i], values[i + 1], values[i + 2]));
}

// Gives direct access to a channel only when it is stored in the format asked for, with at least
// minDimension components. Otherwise the pointer is null and the caller has to convert, as
// GetColors32 does.
VertexData::Iterator Mesh::GetChannelBegin(int channel, int format, int minDimension) const
{
    const VertexData& data = m_Shared->m_VertexData;
    const VertexData::Iterator it = data.GetChannelIterator(channel, 0);
    if (it.pointer == nullptr || data.GetChannel(channel).format != format
        || data.GetChannel(channel).dimension < minDimension)
        return VertexData::Iterator {nullptr, 0};
    return it;
}

// One stride past the last vertex, for comparison with the running pointer. For an absent channel
// the stride is 0, so the end is null like the beginning and a loop over the pair does not run.
VertexData::Iterator Mesh::GetChannelEnd(int channel, int format, int minDimension) const
{
    VertexData::Iterator it = GetChannelBegin(channel, format, minDimension);
    it.pointer += it.stride * m_Shared->m_VertexData.GetVertexCount();
    return it;
}

void Mesh::GetColors32(dynamic_array<ColorRGBA32>& out) const
{
    out.clear();
    VertexData::Iterator it = GetChannelBegin(kShaderChannelColor, kVertexFormatUNorm8, 4);
    if (it.pointer == nullptr)
    {
        // Colours not held as four bytes go through floats and are packed again. A mesh without
        // colours yields no floats, so the result is empty.
        dynamic_array<float> values(kMemTempAlloc);
        GetColors(values);
        out.reserve(values.size() / 4);
        for (size_t i = 0; i + 4 <= values.size(); i += 4)
            out.push_back(ColorRGBA32::FromColorRGBAf(ColorRGBAf(values[i], values[i + 1], values[i + 2], values[i + 3])));
        return;
    }
    const VertexData::Iterator end = GetChannelEnd(kShaderChannelColor, kVertexFormatUNorm8, 4);
    out.reserve(GetVertexCount());
    for (; it.pointer != end.pointer; it.pointer += it.stride)
    {
        ColorRGBA32 color;
        std::memcpy(&color, it.pointer, sizeof(ColorRGBA32));
        out.push_back(color);
    }
}

// Indices come back as stored, relative to the whole mesh, and widened to 32 bits. A bad submesh
// logs an error and leaves the output empty.
void Mesh::GetIndices(dynamic_array<uint32_t>& out, uint32_t subMeshIndex) const
{
    out.clear();
    if (subMeshIndex >= GetSubMeshCount())
    {
        RADIR_LOG_ERROR_OBJECT("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& subMesh = GetSubMesh(subMeshIndex);
    const uint16_t* indices = GetSubMeshIndexData(subMeshIndex);
    if (indices == nullptr)
        return;
    // The submesh may claim more than the buffer holds, so the count is limited to the whole
    // indices that lie behind its start. GetSubMeshIndexData has returned non-null, which means
    // the start is inside the buffer and the subtraction cannot wrap.
    const uint32_t available = uint32_t((m_Shared->m_IndexBuffer.size() - subMesh.firstByte) / 2);
    const uint32_t count = std::min(subMesh.indexCount, available);
    out.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = indices[i];
}

// The pointer leads into the mesh's own buffer and is good until the next index edit. Null means
// an empty buffer, an unknown submesh or a start at or past the end.
const uint16_t* Mesh::GetSubMeshIndexData(uint32_t subMeshIndex) const
{
    const dynamic_array<uint8_t>& buffer = m_Shared->m_IndexBuffer;
    if (buffer.empty() || subMeshIndex >= GetSubMeshCount() || GetSubMesh(subMeshIndex).firstByte >= buffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(buffer.data() + GetSubMesh(subMeshIndex).firstByte);
}

DeviceDrawRange Mesh::GetSubMeshDrawRange(uint32_t subMeshIndex, bool tessellationActive) const
{
    return SubMeshDrawRange(GetSubMesh(subMeshIndex), tessellationActive);
}

void Mesh::GetColors(dynamic_array<float>& out) const
{
    const VertexData& data = m_Shared->m_VertexData;
    ReadChannelAsFloats(data, kShaderChannelColor, 4, out);
    // A colour stored without alpha is opaque.
    if (data.GetChannel(kShaderChannelColor).dimension < 4)
    {
        // Alpha sits at index 3 of each group of four: 3, 7, 11 and so on.
        for (size_t i = 3; i < out.size(); i += 4)
            out[i] = 1.0f;
    }
}

void Mesh::GetUVs(int set, dynamic_array<float>& out, int dimension) const
{
    out.clear();
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    ReadChannelAsFloats(m_Shared->m_VertexData, kShaderChannelTexCoord0 + set, dimension, out);
}

// Takes over the source's vertices, indices and skin, with positions, normals and tangents passed
// through the matrix. Source and target may share one record or be the same mesh.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const bool sameData = source.m_Shared == m_Shared;
    // This reference keeps the source bytes alive and unchanged through the whole copy. It also
    // raises the count when both meshes share a record, which forces UnshareMeshData to make a
    // real copy.
    SharedMeshData* from = const_cast<Mesh&>(source).AcquireSharedMeshData();
    UnshareMeshData();
    {
        VertexData copy(from->m_VertexData);
        m_Shared->m_VertexData.Swap(copy);
    }
    VertexData& data = m_Shared->m_VertexData;
    Matrix3x3f directions(matrix);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
    // stretches a surface along x, so the normal (1, 1, 0) has to become (0.5, 1, 0) before it is
    // normalised; tangents lie in the surface and use the plain matrix.
    Matrix3x3f normals = directions;
    normals.InvertTranspose();
    auto transformChannel = [&](int channel, int dimension, auto&& apply)
    {
        const ChannelInfo& info = data.GetChannel(channel);
        VertexData::Iterator it = data.GetChannelIterator(channel, 0);
        // A channel that is absent, not stored as floats or too narrow is left as it was copied.
        if (it.pointer == nullptr || info.format != kVertexFormatFloat || info.dimension < dimension)
            return;
        for (uint32_t vertex = 0; vertex < data.GetVertexCount(); ++vertex)
        {
            float* v = reinterpret_cast<float*>(it.pointer + vertex * it.stride);
            apply(v);
        }
    };
    transformChannel(kShaderChannelVertex, 3,
        [&](float* v)
        {
            const Vector3f p = matrix.MultiplyPoint3(Vector3f(v[0], v[1], v[2]));
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
        });
    auto direction = [](const Matrix3x3f& m, float* v)
    {
        Vector3f d = m.MultiplyVector3(Vector3f(v[0], v[1], v[2]));
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A zero vector has no direction, and dividing by its length would give NaN, so it stays
        // zero.
        if (length > 0.0f)
            d = d * (1.0f / length);
        v[0] = d.x, v[1] = d.y, v[2] = d.z;
    };
    transformChannel(kShaderChannelNormal, 3, [&](float* v) { direction(normals, v); });
    // The width of 4 is a requirement on the channel; the fourth component is not touched.
    transformChannel(kShaderChannelTangent, 4, [&](float* v) { direction(directions, v); });
    // With a common record the unsharing above has already copied these arrays.
    if (!sameData)
    {
        m_Shared->m_IndexBuffer = from->m_IndexBuffer;
        m_Shared->m_SubMeshes = from->m_SubMeshes;
        m_Shared->m_Skin = from->m_Skin;
    }
    // The flag describes the bytes of the colours, which came from the source, so its value has to
    // come along.
    m_StateBits = uint8_t((m_StateBits & ~kDeviceColorOrder) | (source.m_StateBits & kDeviceColorOrder));
    m_LocalAABB = source.m_LocalAABB;
    const uint32_t channels = from->m_VertexData.GetChannelMask();
    from->Release(kMemVertexData);
    m_CollisionData.MarkStale();
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}

// Forgets what was derived from the skin: the two-bone and one-bone copies, the largest bone index
// and the skin buffers. It must follow a change of m_Skin, or GetSkin would go on returning the
// old influences.
void Mesh::ClearSkinCaches()
{
    if (!m_Shared->m_Skin2.empty() || !m_Shared->m_Skin1.empty())
    {
        UnshareMeshData();
        m_Shared->m_Skin2.clear();
        m_Shared->m_Skin1.clear();
    }
    // -1 means not computed yet; CheckBoneIndices fills it in on its next call.
    m_MaxBoneIndex = -1;
    DeleteSkinBuffers();
}

void Mesh::SetSkin(const BoneInfluence* influences, uint32_t count)
{
    UnshareMeshData();
    m_Shared->m_Skin.assign(influences, influences + count);
    ClearSkinCaches();
}

// Tells whether the skin's indices fit a skeleton of boneCount bones. The scan runs once and
// caches the largest index, not the answer, so different counts can be tested cheaply: a largest
// index of 3 fits 4 bones but not 3.
bool Mesh::CheckBoneIndices(int boneCount)
{
    if (m_MaxBoneIndex == -2)
        return false;
    if (m_MaxBoneIndex >= 0)
        return m_MaxBoneIndex < boneCount;
    // Set before the scan, so that leaving early on a negative index records the skin as invalid.
    // Later calls then fail at once, until ClearSkinCaches resets the value.
    m_MaxBoneIndex = -2;
    int32_t largest = 0;
    for (const BoneInfluence& influence : m_Shared->m_Skin)
    {
        for (int32_t index : influence.boneIndex)
        {
            if (index < 0)
                return false;
            largest = std::max(largest, index);
        }
    }
    m_MaxBoneIndex = largest;
    return largest < boneCount;
}

// The bounds depend on the shape deltas and are rebuilt, which also tells the users of the mesh.
void Mesh::SetBlendShapes(const BlendShapeData& shapes)
{
    m_Shapes = shapes;
    RecalculateBounds();
}

// Describes the vertex block without copying it: the data pointer leads into the mesh's record, so
// the description is outdated once the vertices are resized or replaced.
void Mesh::GetVertexDataLayout(MeshVertexDataLayout& out) const
{
    const VertexData& data = m_Shared->m_VertexData;
    std::copy(data.GetChannels(), data.GetChannels() + kShaderChannelCount, out.channels);
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        out.streams[stream] = data.GetStream(stream);
    out.data = data.GetData();
    out.dataSize = data.GetDataSize();
    out.vertexCount = data.GetVertexCount();
}

// Changes count and channel set in one rebuild. wantedChannels is the full set to end with, and
// readdChannels names those to lay out again in the formats given. It marks the vertices stale but
// sends no message and leaves the bounds alone, so that is up to the caller.
void Mesh::ResizeVertices(
    uint32_t count, uint32_t wantedChannels, uint32_t readdChannels, const ChannelFormatTable& formats)
{
    const uint32_t current = m_Shared->m_VertexData.GetChannelMask();
    if (count == GetVertexCount() && wantedChannels == current && readdChannels == 0)
        return;
    UnshareMeshData();
    // Colours leaving the colour-byte format are converted from the order they are stored in.
    const uint32_t colorBit = 1u << kShaderChannelColor;
    if ((current & readdChannels & colorBit) != 0 && formats[kShaderChannelColor].format != kVertexFormatUNorm8)
        m_StateBits &= uint8_t(~kDeviceColorOrder);
    VertexStreamsLayout layout;
    GetStreamLayout(layout);
    VertexData& data = m_Shared->m_VertexData;
    // With current 0011, wanted 0101 and readd 0001, the added mask is 0101 and the removed mask
    // 0010. Readding a channel that is not wanted has no effect.
    data.Resize(count, (wantedChannels & ~current) | (readdChannels & wantedChannels), current & ~wantedChannels,
        layout, formats);
    // The skin holds one influence per vertex and has to follow the count; a mesh without a skin
    // stays without one.
    if (!m_Shared->m_Skin.empty())
        m_Shared->m_Skin.resize_initialized(count, BoneInfluence());
    m_StateBits |= kVerticesStale;
}

// Turns the byte order of the 16-bit indices in place, so a second call restores the first state.
// An odd last byte is left alone.
void Mesh::SwapIndexBytes()
{
    UnshareMeshData();
    dynamic_array<uint8_t>& buffer = m_Shared->m_IndexBuffer;
    for (size_t i = 0; i + 1 < buffer.size(); i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_Shared->m_BindPose.assign(poses, poses + count);
}

void Mesh::SetBoneNameHashes(const uint32_t* hashes, uint32_t count)
{
    // The hashes belong to the mesh itself and not to the shared record, so nothing is unshared
    // here, unlike for the bind poses.
    m_BoneNameHashes.assign(hashes, hashes + count);
}

// Returns one entry per vertex, its type depending on bonesPerVertex: full influences for 4, pairs
// for 2, bare bone indices for 1, and null for other values or without a skin. The smaller forms
// are built at the first request and stay valid until the skin caches are cleared.
const void* Mesh::GetSkin(int bonesPerVertex)
{
    const dynamic_array<BoneInfluence>& skin = m_Shared->m_Skin;
    if (skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return skin.data();
    case 2:
        if (m_Shared->m_Skin2.empty())
        {
            // May replace the record, after which the reference taken at the top is no longer
            // usable; the loop therefore reads the skin through m_Shared.
            UnshareMeshData();
            m_Shared->m_Skin2.resize_initialized(m_Shared->m_Skin.size());
            for (size_t i = 0; i < m_Shared->m_Skin.size(); ++i)
            {
                const BoneInfluence& four = m_Shared->m_Skin[i];
                // The first two influences are taken as stored, without a search for the heaviest,
                // and scaled to sum to 1. Weights 0.5, 0.3, 0.1 and 0.1 become 0.625 and 0.375. If
                // both are 0 the scale is 0 too, which avoids a division by zero.
                const float sum = four.weight[0] + four.weight[1];
                const float scale = sum != 0.0f ? 1.0f / sum : 0.0f;
                m_Shared->m_Skin2[i]
                    = {{four.weight[0] * scale, four.weight[1] * scale}, {four.boneIndex[0], four.boneIndex[1]}};
            }
        }
        return m_Shared->m_Skin2.data();
    case 1:
        if (m_Shared->m_Skin1.empty())
        {
            UnshareMeshData();
            m_Shared->m_Skin1.resize_initialized(m_Shared->m_Skin.size(), 0);
            // With a single bone the weight is implied to be 1, so just the first index is kept.
            for (size_t i = 0; i < m_Shared->m_Skin.size(); ++i)
                m_Shared->m_Skin1[i] = m_Shared->m_Skin[i].boneIndex[0];
        }
        return m_Shared->m_Skin1.data();
    default:
        return nullptr;
    }
}
