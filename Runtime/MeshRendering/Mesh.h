#pragma once

#include "Runtime/Cameras/Renderers/IntermediateRenderer.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/MeshRendering/BlendShapeData.h"
#include "Runtime/MeshRendering/MeshBatchSource.h"
#include "Runtime/MeshRendering/MeshCollisionData.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/SharedMeshRenderingData.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/NativeMessage.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

class Matrix4x4f;
class VertexBuffer;
struct CompressedMesh;
class TypeTreeReadTransfer;

// A copy of where a mesh's vertices lie, for code that reads them without the mesh (dynamic
// batching): the channels, the streams, the block and its size, the vertex count.
struct MeshVertexDataLayout
{
    ChannelInfo channels[kShaderChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams] = {};
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t vertexCount = 0;
};

// The geometry asset: vertices in up to eight channels, 16-bit indices grouped into submeshes,
// bounds and skin. The geometry lives in a counted SharedMeshData that the mesh replaces by a
// private copy before every change, so holders (jobs, render nodes) keep what they acquired;
// device buffers are derived from it lazily. Every change tells the objects in the user list.
//
// Threads: edited, uploaded and destroyed on the main thread; collision meshes may be cooked on
// the loading thread.
class Mesh : public NamedObject
{
    RADIR_OBJECT_CLASS(Mesh, NamedObject, 43)

public:
    enum StateBits : uint8_t
    {
        kVerticesStale = 1 << 0,
        kIndicesStale = 1 << 1,
        kDynamicUsage = 1 << 2,
        kSecondUsageFlag = 1 << 3,
        kDeviceColorOrder = 1 << 4,
    };
    // Flags of SetIndices.
    enum IndexFlags : uint32_t
    {
        kIndices16Bit = 1,
        kIndicesMarkCollisionStale = 4,
        kIndicesResizeOnly = 8,
        kIndicesCoverAllVertices = 16,
        kIndicesSkipBounds = 32,
    };
    static constexpr uint32_t kMaxVertexCount = 65535;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void OnAfterLoadThreaded() override;
    RADIR_DECLARE_RUN_TRANSFER
    // The stored form (MeshTransfer.cpp): raw, or compressed when "m_MeshCompression" is 1 to 3
    // and the transfer is not a clone's.
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // ---- Editing (each makes the shared data private first; refusals are logged and change nothing)
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // set 0-3, dimension 1-4; other values are ignored.
    void SetUVs(int set, const float* values, int dimension, uint32_t count);
    void SetUV(int set, const Vector2f* values, uint32_t count) { SetUVs(set, &values->x, 2, count); }
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int topology, uint32_t flags);
    bool SetTriangles(const uint32_t* indices, uint32_t count, uint32_t subMesh, int topology = kMeshTopologyTriangles);
    void SetSubMeshCount(uint32_t count, bool recalculateBounds = true);
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void Clear(bool keepVertexLayout);
    void SetChannelsDirty(uint32_t vertexChannels, bool indices);
    // The source's vertices through the matrix (normals by its inverse transpose, tangents by its
    // 3x3 part, both normalised), with its indices and submeshes.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    // Drops the skin caches and the bone-index check's answer.
    void ClearSkinCaches();
    // Whether every bone index of the skin is below `boneCount` (false once a negative one was seen).
    bool CheckBoneIndices(int boneCount);
    // Byte-swapped loading: the two bytes of every index change places.
    void SwapIndexBytes();
    void SetSkin(const BoneInfluence* influences, uint32_t count);
    void SetBindPoses(const Matrix4x4f* poses, uint32_t count);
    void SetBoneNameHashes(const uint32_t* hashes, uint32_t count);
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    // The skin by bones per vertex: 4 the influences themselves, 2 {weight 0, weight 1, bone 0,
    // bone 1} with the two weights divided by their sum, 1 the first bone index. Built on first
    // request; null for other counts or without skin.
    const void* GetSkin(int bonesPerVertex);

    // ---- Reading
    uint32_t GetVertexCount() const { return m_Shared->m_VertexData.GetVertexCount(); }
    uint32_t GetSubMeshCount() const { return uint32_t(m_Shared->m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_Shared->m_SubMeshes[index]; }
    void GetVertices(dynamic_array<Vector3f>& out) const;
    void GetColors32(dynamic_array<ColorRGBA32>& out) const;
    // Iterators over a channel at vertex 0 and at the vertex count, when the channel has `format`
    // and at least `minDimension` components; else both {null, 0}, so a loop over them is empty.
    VertexData::Iterator GetChannelBegin(int channel, int format, int minDimension) const;
    VertexData::Iterator GetChannelEnd(int channel, int format, int minDimension) const;
    // Four floats a vertex; colour bytes divided by 255.
    void GetColors(dynamic_array<float>& out) const;
    // `dimension` floats a vertex of texture-coordinate set 0-3 (nothing for an absent set).
    void GetUVs(int set, dynamic_array<float>& out, int dimension) const;
    void GetIndices(dynamic_array<uint32_t>& out, uint32_t subMesh) const;
    const uint16_t* GetSubMeshIndexData(uint32_t subMesh) const;
    // The submesh's draw range; a quad submesh (or a strip one under tessellation) as its
    // triangle-list copy.
    DeviceDrawRange GetSubMeshDrawRange(uint32_t subMesh, bool tessellationActive) const;
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    bool IsReadable() const { return m_IsReadable; }
    uint8_t GetStateBits() const { return m_StateBits; }
    // Meshes rebuilt often (laid-out text) get device buffers meant for frequent updates.
    void MarkDynamic() { m_StateBits |= kDynamicUsage; }
    // The layout channels are added with: split for skinned meshes, else the current streams.
    void GetStreamLayout(VertexStreamsLayout& out) const;
    void GetVertexDataLayout(MeshVertexDataLayout& out) const;
    // Gives the vertex data exactly `wantedChannels` and `count` vertices; channels that are new
    // or in `readdChannels` take `formats`, the others keep theirs. Nothing when count and
    // channels stay and nothing is re-added.
    void ResizeVertices(
        uint32_t count, uint32_t wantedChannels, uint32_t readdChannels, const ChannelFormatTable& formats);
    const BlendShapeData& GetBlendShapes() const { return m_Shapes; }
    // The blend shapes replaced; the bounds follow (they enclose every frame's positions).
    void SetBlendShapes(const BlendShapeData& shapes);
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    const SharedMeshData& GetSharedMeshData() const { return *m_Shared; }
    const SharedMeshRenderingData& GetRenderingData() const { return *m_RenderingData; }

    // ---- Sharing
    // A counted reference for a job or render node; release it with label 14.
    SharedMeshData* AcquireSharedMeshData();
    SharedMeshRenderingData* AcquireSharedMeshRenderingData();
    void UnshareMeshData();
    void UnshareRenderingData();

    // ---- Device buffers
    void UploadMeshData();
    // After loading: formats the device cannot read become floats, the buffers are filled and a
    // non-readable mesh drops its main-memory copy.
    void PrepareForRendering();
    // The buffers and declaration for the channels a pass reads (with a second mesh's streams
    // appended when given); false when there is nothing to draw.
    bool GetDrawBuffers(MeshBuffers& out, uint32_t neededChannels, Mesh* additional = nullptr, uint32_t flags = 0);
    // Appends the triangle lists of strip and quad submeshes and records where they lie.
    static void ConvertIndicesForDevice(dynamic_array<SubMesh>& subMeshes, dynamic_array<uint16_t>& indices);
    // Channels in a format the device cannot read become 32-bit floats (normals with three
    // components).
    void ConvertUnsupportedFormats();
    // The colour bytes stay; the state bit says they are in the order this device reads.
    void ConvertColorsToDeviceOrder();
    // The skin of GetSkin (4, 2 or 1 bones per vertex) in a device buffer for skinning on the
    // GPU, made and filled on the first request; null without that skin, without draw buffers
    // or when the skin does not cover every vertex.
    VertexBuffer* GetSkinBuffer(int bonesPerVertex);
    // The GPU skin buffers (four-, two- and one-bone skin), deleted through the device.
    void DeleteSkinBuffers();

    // ---- Users, settings, collision meshes
    void AddUser(ListNode<Object>& node) { m_Users.push_front(node); }
    // A renderer that draws the mesh for one frame links itself here to hear when the bounds
    // change or the mesh goes.
    void AddIntermediateRenderer(IntermediateRendererListNode& node) { m_IntermediateRenderers.push_front(node); }
    size_t GetUserCount() const { return m_Users.size(); }
    uint32_t GetMeshHandle() const { return m_MeshHandle; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    // 0 stores the raw data, 1 to 3 the compressed form at that level.
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    MeshCollisionData& GetCollisionData() { return m_CollisionData; }
    MeshBatchSource& GetBatchSource() { return m_BatchSource; }
    // Refused (logged, drawn as nothing) when its indices pass its vertices or its submeshes pass
    // its index buffer.
    bool IsDamaged() const { return m_Damaged; }

private:
    // Rebuilds the geometry in place, as the reads of the stored form do.
    friend bool DecompressMeshData(const CompressedMesh& compressed, Mesh& mesh);

    template<class TransferFunction> void TransferRawData(TransferFunction& transfer, SharedMeshData& shared);
    template<class TransferFunction> void TransferDiscardedRawData(TransferFunction& transfer);
    template<class TransferFunction> void TransferCompressedMesh(TransferFunction& transfer, bool raw);
    template<class TransferFunction> void TransferBakedCollisionMeshes(TransferFunction& transfer);
    // Version 5 and older: separate arrays in place of the vertex data block.
    void ReadOldVertexArrays(TypeTreeReadTransfer& transfer);

    void SendToUsers(const NativeMessage& message);
    void SendBoundsChanged();
    // Adds (with the given format) or converts the channel so it holds `format` x `dimension`.
    void EnsureChannel(int channel, uint8_t format, uint8_t dimension);
    void RemoveChannel(int channel);
    bool CheckChannelCount(uint32_t count, const char* name) const;
    void CopyIntoChannel(int channel, const void* values, size_t elementSize);
    // Checks the count, then fills the channel (null or 0 values remove it); false when refused.
    bool SetChannelValues(
        int channel, uint8_t format, uint8_t dimension, const void* values, uint32_t count, const char* name);
    void ComputeSubMeshBounds(SubMesh& subMesh) const;
    bool ValidateGeometry();

    SharedMeshData* m_Shared = nullptr;
    SharedMeshRenderingData* m_RenderingData = nullptr;
    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint8_t m_StateBits = kVerticesStale | kIndicesStale;
    bool m_Damaged = false;
    AABB m_LocalAABB;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes = dynamic_array<uint32_t>(kMemGeometry);
    uint32_t m_RootBoneNameHash = 0;
    VertexBuffer* m_SkinBuffers[3] = {}; // four-, two- and one-bone skin for GPU skinning
    MeshCollisionData m_CollisionData;
    int32_t m_MeshUsageFlags = 0;
    uint32_t m_MeshHandle = 0;
    int32_t m_MaxBoneIndex = -1; // -1 not computed, -2 a negative index was found
    List<Object> m_Users;
    List<IntermediateRenderer> m_IntermediateRenderers;
    MeshBatchSource m_BatchSource {*this};
};
