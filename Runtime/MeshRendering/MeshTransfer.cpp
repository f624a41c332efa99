// Mesh: its stored form in the six transfer kinds, the older layouts and the other byte order.
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/MeshRendering/Compression/CompressedMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/VertexDataTransfer.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cstring>

// Moves a mesh's fields through one shared sequence for reading, writing and the other transfer
// kinds, with compile-time branches where a kind differs. The compression level decides whether
// the geometry travels in the plain index, skin and vertex fields or in the compressed record;
// both sets of fields are visited either way, so the layout stays the same. Reads in the other
// byte order then repair the data that the reader handles as opaque bytes, and old versions are
// rebuilt from separate vertex arrays. A finished read drops the skin caches and marks vertices
// and indices stale.
RADIR_IMPLEMENT_RUN_TRANSFER(Mesh)

namespace
{
constexpr TransferMetaFlags kField = kMetaHideInEditor; // every field of the mesh carries it
constexpr uint8_t kMaxCompressionLevel = 3;

// Here the byte order is part of the transfer's type, so the answer is known at compile time.
template<class TransferFunction>
constexpr bool kSwappedStream = std::is_same_v<TransferFunction, SwappedStreamReadTransfer>;

// Whether data read by this transfer arrives in the other byte order.
template<class TransferFunction> bool ReadsSwapped(TransferFunction& transfer)
{
    // The type-tree reader serves both byte orders and tells them apart by a flag at run time.
    // Kinds other than these two, writers included, answer false.
    if constexpr (kSwappedStream<TransferFunction>)
        return true;
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
        return (transfer.GetFlags() & kTransferSwapEndian) != 0;
    else
        return false;
}

// Elements of the older separate vertex arrays.
template<int kCount> struct StoredFloats
{
    float value[kCount] = {};
    static const char* GetTypeString() { return kCount == 2 ? "Vector2f" : kCount == 3 ? "Vector3f" : "Vector4f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The names cover the largest element; a two-component one uses just x and y.
        static constexpr const char* kNames[4] = {"x", "y", "z", "w"};
        for (int i = 0; i < kCount; ++i)
            transfer.Transfer(value[i], kNames[i]);
    }
};

// "ColorRGBA" version 2: one 32-bit value holding the bytes r, g, b, a in stored order.
struct StoredColorRGBA32
{
    uint32_t rgba = 0;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        // The reader swaps the value in swapped data; the bytes must keep their stored order.
        if (HasStoredField(transfer, "rgba"))
        {
            // For stored bytes 10, 20, 30, 40 a swapping reader leaves 40, 30, 20, 10 in memory,
            // and the second swap restores 10, 20, 30, 40. The check for the field keeps an absent
            // value from being swapped.
            transfer.Transfer(rgba, "rgba");
            if (ReadsSwapped(transfer))
                SwapEndianBytes(rgba);
        }
    }
};

// Spreads a tightly packed array over one channel of the vertex data, stepping by the channel's
// stride. The shorter of the two lengths limits the copy, so a short array leaves the remaining
// vertices as they were.
template<class Element>
void CopyArrayIntoChannel(VertexData& data, int channel, uint8_t format, const dynamic_array<Element>& values)
{
    const ChannelInfo& info = data.GetChannel(channel);
    const uint32_t count = std::min<uint32_t>(data.GetVertexCount(), uint32_t(values.size()));
    // The copy is bytewise, so the format must match exactly and the channel must have room for a
    // whole element. Three floats need 12 bytes: a float channel of dimension 3 takes them, while
    // one of dimension 2 has 8 and is skipped, as writing there would run into the neighbouring
    // channel.
    if (!data.HasChannel(channel) || info.format != format
        || size_t(info.dimension) * GetVertexFormatSize(format) < sizeof(Element))
        return;
    const VertexData::Iterator it = data.GetChannelIterator(channel, 0);
    for (uint32_t v = 0; v < count; ++v)
        std::memcpy(it.pointer + v * it.stride, &values[v], sizeof(Element));
}
} // namespace

// The order of the calls below is the stored layout, so moving, adding or removing a field changes
// the format for plain streams, which carry no field names to search by.
template<class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    // Has to come before the reference to the shared data is taken: a read writes into that data,
    // and queued render nodes may hold counted references to it.
    UnshareMeshData();
    // Colours travel in the stored order; on this platform the device order is the same bytes.
    const bool deviceColors = (m_StateBits & kDeviceColorOrder) != 0;
    // The bit is cleared before the fields move; deviceColors remembers it for the conversion
    // after them.
    m_StateBits &= uint8_t(~kDeviceColorOrder);
    // The remapping transfer gets the base class's fields and none of the mesh's own.
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        SharedMeshData& shared = *m_Shared;
        transfer.Transfer(shared.m_SubMeshes, "m_SubMeshes", kField);
        transfer.Transfer(m_Shapes, "m_Shapes", kField);
        // Poses pass through a temporary array because their stored form is row by row, unlike the
        // matrices in memory.
        dynamic_array<StoredMatrix4x4f> bindPose(kMemTempAlloc);
        if constexpr (!TransferFunction::kIsReading)
        {
            bindPose.resize_initialized(shared.m_BindPose.size());
            for (size_t i = 0; i < bindPose.size(); ++i)
                bindPose[i].value = shared.m_BindPose[i];
        }
        // Taken before the transfer, so that resizing to it when the field is absent changes
        // nothing.
        const size_t storedPoses = shared.m_BindPose.size();
        transfer.Transfer(bindPose, "m_BindPose", kField);
        if constexpr (TransferFunction::kIsReading)
        {
            // A version-tolerant read without the field keeps the poses it had.
            if (HasStoredField(transfer, "m_BindPose"))
            {
                shared.m_BindPose.resize_initialized(bindPose.size());
                for (size_t i = 0; i < bindPose.size(); ++i)
                    shared.m_BindPose[i] = bindPose[i].value;
            }
            else
                shared.m_BindPose.resize_initialized(storedPoses);
        }
        transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kField);
        transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kField);
        transfer.Transfer(m_MeshCompression, "m_MeshCompression", kField);
        transfer.Transfer(m_IsReadable, "m_IsReadable", kField);
        transfer.Transfer(m_KeepVertices, "m_KeepVertices", kField);
        transfer.Transfer(m_KeepIndices, "m_KeepIndices", kField);
        transfer.Align();
        // There are three levels; a stored value past them is taken as the last.
        if constexpr (TransferFunction::kIsReading)
            m_MeshCompression = std::min(m_MeshCompression, kMaxCompressionLevel);

        // Level 0 always uses the plain fields, and the flag forces them for any level. Level 2
        // without the flag sends the geometry through the compressed record instead.
        const bool raw = m_MeshCompression == 0 || (transfer.GetFlags() & kTransferSkipHierarchyLinks) != 0;
        if (raw)
            TransferRawData(transfer, shared);
        else
            TransferDiscardedRawData(transfer);
        transfer.Align();
        TransferCompressedMesh(transfer, raw);
    }
    // Waits until the compressed record has been handled, so that colours unpacked from it are
    // converted as well as those read directly.
    if (deviceColors)
        ConvertColorsToDeviceOrder();
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        TransferMeshAABB(transfer, m_LocalAABB, "m_LocalAABB", kField);
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kField);
        TransferBakedCollisionMeshes(transfer);
    }
    if constexpr (TransferFunction::kIsReading)
    {
        // The caches were computed from the geometry that a read has just replaced.
        ClearSkinCaches();
        m_StateBits |= kVerticesStale | kIndicesStale;
    }
}

// Moves the plain geometry fields straight into the mesh's shared data. Transfer calls it when the
// level or the flag asks for uncompressed geometry.
template<class TransferFunction> void Mesh::TransferRawData(TransferFunction& transfer, SharedMeshData& shared)
{
    // Asked before the transfer, because an absent field leaves the indices the mesh already had.
    // Those are in native order, and swapping them would corrupt them.
    const bool indicesPresent = HasStoredField(transfer, "m_IndexBuffer");
    TransferAlignedBytes(transfer, shared.m_IndexBuffer, "m_IndexBuffer", kField);
    // The indices are stored as a byte array, so the reader has not swapped them itself.
    if (indicesPresent && ReadsSwapped(transfer))
        SwapIndexBytes();
    transfer.Transfer(shared.m_Skin, "m_Skin", kField);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Versions up to 5 keep each vertex attribute in its own array, so the read ends here
        // without touching m_VertexData.
        if (transfer.IsStoredVersionAtMost(5))
        {
            ReadOldVertexArrays(transfer);
            return;
        }
    }
    const bool verticesPresent = HasStoredField(transfer, "m_VertexData");
    transfer.Transfer(shared.m_VertexData, "m_VertexData", kField);
    if (verticesPresent && ReadsSwapped(transfer))
        shared.m_VertexData.SwapComponentBytes();
}

// Keeps the plain fields in the layout when the geometry is in the compressed record. A write
// stores them empty; a read takes them into temporaries, which moves the stream past them and
// leaves the mesh's own arrays alone.
template<class TransferFunction> void Mesh::TransferDiscardedRawData(TransferFunction& transfer)
{
    dynamic_array<uint8_t> indices(kMemTempAlloc);
    dynamic_array<BoneInfluence> skin(kMemTempAlloc);
    VertexData vertices;
    TransferAlignedBytes(transfer, indices, "m_IndexBuffer", kField);
    transfer.Transfer(skin, "m_Skin", kField);
    transfer.Transfer(vertices, "m_VertexData", kField);
}

template<class TransferFunction> void Mesh::TransferCompressedMesh(TransferFunction& transfer, bool raw)
{
    CompressedMesh compressed;
    // Only the stream writer does the work of compressing. Other kinds pass an empty record, which
    // is enough to describe or read the field.
    if constexpr (std::is_same_v<TransferFunction, StreamWriteTransfer>)
    {
        if (!raw)
            CompressMeshData(compressed, *this, GetMeshCompressionBits(m_MeshCompression));
    }
    const bool present = HasStoredField(transfer, "m_CompressedMesh");
    transfer.Transfer(compressed, "m_CompressedMesh", kField);
    if constexpr (TransferFunction::kIsReading)
    {
        // A raw read has its geometry already, so the record is read past and ignored. If the
        // field is absent, the mesh keeps what it had.
        if (!raw && present)
            DecompressMeshData(compressed, *this);
    }
}

template<class TransferFunction> void Mesh::TransferBakedCollisionMeshes(TransferFunction& transfer)
{
    // A write passes these while they are still empty, so both fields are stored with no bytes.
    dynamic_array<uint8_t> convex(kMemTempAlloc);
    dynamic_array<uint8_t> triangles(kMemTempAlloc);
    TransferAlignedBytes(transfer, convex, "m_BakedConvexCollisionMesh", kField);
    TransferAlignedBytes(transfer, triangles, "m_BakedTriangleCollisionMesh", kField);
    if constexpr (TransferFunction::kIsReading)
    {
        // Without the physics module the baked meshes have nothing to become.
        IPhysics* physics = GetIPhysics();
        // Returning is possible only here, after both arrays have been read; leaving earlier would
        // put the stream in the wrong place for whatever follows.
        if (physics == nullptr)
            return;
        // An empty array means no baked mesh was stored, and the present collision mesh stays.
        if (!convex.empty())
        {
            // The old mesh is released before its pointer is overwritten, as the pointer would
            // otherwise be lost. The first argument of CreateMeshFromStream selects convex (true)
            // or triangle (false).
            if (void* old = m_CollisionData.GetConvexMesh())
                physics->ReleaseConvexMesh(old);
            m_CollisionData.SetConvexMesh(physics->CreateMeshFromStream(true, convex.data(), convex.size()));
        }
        if (!triangles.empty())
        {
            if (void* old = m_CollisionData.GetTriangleMesh())
                physics->ReleaseTriangleMesh(old);
            m_CollisionData.SetTriangleMesh(physics->CreateMeshFromStream(false, triangles.data(), triangles.size()));
        }
    }
}

// Gathers the separate arrays first, then sizes the vertex data for the channels they fill and
// copies each one in.
void Mesh::ReadOldVertexArrays(TypeTreeReadTransfer& transfer)
{
    dynamic_array<StoredFloats<3>> positions(kMemTempAlloc);
    dynamic_array<StoredFloats<2>> uv0(kMemTempAlloc);
    dynamic_array<StoredFloats<2>> uv1(kMemTempAlloc);
    dynamic_array<StoredFloats<4>> tangents(kMemTempAlloc);
    dynamic_array<StoredFloats<3>> normals(kMemTempAlloc);
    dynamic_array<StoredColorRGBA32> colors(kMemTempAlloc);
    transfer.Transfer(positions, "m_Vertices");
    transfer.Transfer(uv0, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");

    // The positions set the vertex count; other arrays are cut to it, and with no positions there
    // are no vertices.
    const uint32_t count = uint32_t(positions.size());
    uint32_t channels = 0;
    const std::pair<bool, int> present[]
        = {{!positions.empty(), kShaderChannelVertex}, {!normals.empty(), kShaderChannelNormal},
            {!colors.empty(), kShaderChannelColor}, {!uv0.empty(), kShaderChannelTexCoord0},
            {!uv1.empty(), kShaderChannelTexCoord1}, {!tangents.empty(), kShaderChannelTangent}};
    // A channel exists only if its array has elements: positions, normals and m_UV alone give a
    // mask of three bits.
    for (const auto& [has, channel] : present)
    {
        if (has)
            channels |= 1u << channel;
    }
    VertexData& data = m_Shared->m_VertexData;
    // Data that already has this count and these channels is overwritten in place, keeping its
    // layout.
    if (data.GetVertexCount() != count || data.GetChannelMask() != channels)
        ResizeVertices(count, channels, channels, kDefaultChannelFormats);
    // Channels kept in other formats than the defaults have no place for the arrays' values.
    CopyArrayIntoChannel(data, kShaderChannelVertex, kVertexFormatFloat, positions);
    CopyArrayIntoChannel(data, kShaderChannelNormal, kVertexFormatFloat, normals);
    CopyArrayIntoChannel(data, kShaderChannelColor, kVertexFormatUNorm8, colors);
    CopyArrayIntoChannel(data, kShaderChannelTexCoord0, kVertexFormatFloat, uv0);
    CopyArrayIntoChannel(data, kShaderChannelTexCoord1, kVertexFormatFloat, uv1);
    CopyArrayIntoChannel(data, kShaderChannelTangent, kVertexFormatFloat, tangents);
}
