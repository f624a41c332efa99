/*
 * Draws the mesh named by m_SharedMeshID, through a cached pointer that UpdateCachedMesh refreshes
 * after loading and on each ID change. There are two paths. Render and RenderMultiple draw at once
 * from the live mesh. AddAsRenderNode instead stores references to the mesh's shared records in a
 * queue node; DrawRenderNode later draws from those records, and ReleaseRenderNode gives them
 * back. Mesh change messages only mark the bounds and transform dirty, and UpdateLocalAABB works
 * out the new box.
 */
#include "Runtime/MeshRendering/MeshRenderer.h"

#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/DrawBatchedMeshNodes.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/MeshRendererNodeData.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <limits>
#include <new>

RADIR_IMPLEMENT_OBJECT_CLASS(MeshRenderer)
RADIR_IMPLEMENT_RUN_TRANSFER(MeshRenderer)

namespace
{
void MeshRendererMeshModified(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<MeshRenderer*>(receiver)->OnDidModifyMesh();
}

void MeshRendererMeshDeleted(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<MeshRenderer*>(receiver)->OnDidDeleteMesh();
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeMesh)
{
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kDidModifyMeshBounds, &MeshRendererMeshModified, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kDidModifyMesh, &MeshRendererMeshModified, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kDidModifyMeshDelete, &MeshRendererMeshDeleted, Mesh::kClassID);
}

void MeshRenderer::CleanupBeforeDestroy()
{
    // Leaves the mesh's user list first, so the mesh keeps no link to a renderer that is being
    // torn down.
    m_MeshUser.RemoveFromList();
    m_CachedMesh = nullptr;
    Super::CleanupBeforeDestroy();
}

void MeshRenderer::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMeshID(InstanceID id)
{
    m_SharedMeshID = id;
    UpdateCachedMesh();
}

// Resolves the mesh ID and, only if the result differs from the cached pointer, switches the
// cache, the dirty marks and the user link together. An ID that resolves to nothing leaves the
// renderer without a mesh.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = PPtr<Mesh>(m_SharedMeshID);
    if (mesh == m_CachedMesh)
        return;
    // Subset indices count submeshes of the old mesh, so they go when it is replaced. The first
    // mesh after none keeps them, so indices set before it arrives survive.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    MarkBoundsDirty();
    m_MeshUser.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddUser(m_MeshUser);
}

void MeshRenderer::OnDidModifyMesh()
{
    m_TransformDirty = true;
    MarkBoundsDirty();
}

void MeshRenderer::UpdateLocalAABB()
{
    Mesh* mesh = m_CachedMesh;
    const dynamic_array<uint32_t>& subsets = GetSubsetIndices();
    if (mesh == nullptr)
    {
        m_LocalAABB = AABB::zero;
        return;
    }
    // An index beyond the mesh's submeshes gives the zero box instead of reading past the array.
    auto subMeshBounds = [&](uint32_t index) {
        return index < mesh->GetSubMeshCount() ? mesh->GetSubMesh(index).localAABB : AABB::zero;
    };
    if (subsets.empty())
        m_LocalAABB = mesh->GetLocalAABB();
    else if (GetMaterialCount() == 1)
        m_LocalAABB = subMeshBounds(subsets[0]);
    else
    {
        const float inf = std::numeric_limits<float>::infinity();
        Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
        // Subsets are paired with materials by position, so those beyond the material count add
        // nothing.
        for (int i = 0; i < GetMaterialCount() && size_t(i) < subsets.size(); ++i)
        {
            const AABB box = subMeshBounds(subsets[size_t(i)]);
            const Vector3f a = box.GetMin(), b = box.GetMax();
            low = Vector3f(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
            high = Vector3f(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
        }
        // Centre and half size: boxes spanning x 0 to 2 and 4 to 6 give low 0 and high 6, so
        // centre 3 and extent 3.
        m_LocalAABB = AABB((high + low) * 0.5f, (high - low) * 0.5f);
    }
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
    {
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            device->SetShaderPropertiesCopied(*m_CustomProperties);
    }
    DrawMeshSubMesh(channels, *mesh, subsetIndex, m_AdditionalVertexStreams);
}

// Batches all instances or none: one that cannot be batched sends the whole group to the loop at
// the end. With more than one instance, each must be a MeshRenderer, as the cast below does not
// check.
void MeshRenderer::RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding& channels)
{
    // Triangle submeshes of meshes that keep their vertices go to the device's batching; the
    // rest (strips, quads, lines, points, dropped vertices) are drawn one by one.
    dynamic_array<BatchRenderer> renderers(kMemTempAlloc);
    dynamic_array<BatchRenderEntry> entries(kMemTempAlloc);
    // Reserving for the full count is required: each entry keeps a pointer to its record, and a
    // reallocation while appending would leave earlier pointers dangling.
    renderers.reserve(size_t(count));
    entries.reserve(size_t(count));
    bool batchable = count > 1;
    for (int i = 0; i < count && batchable; ++i)
    {
        const MeshRenderer& renderer = *static_cast<const MeshRenderer*>(instances[i].renderer);
        Mesh* mesh = renderer.m_CachedMesh;
        if (mesh == nullptr || mesh->IsDamaged() || !mesh->GetBatchSource().CanBatchSubMesh(instances[i].subsetIndex))
        {
            batchable = false;
            break;
        }
        BatchRenderer& record = renderers.emplace_back();
        record.properties = renderer.m_CustomProperties;
        record.staticBatchIndex = uint32_t(renderer.GetStaticBatchIndex());
        record.mesh = &mesh->GetBatchSource();
        record.hasAdditionalVertexStreams = !renderer.m_AdditionalVertexStreams.IsNull();
        BatchRenderEntry& entry = entries.emplace_back();
        entry.matrix = instances[i].matrix;
        entry.renderer = &record;
        entry.subMeshIndex = instances[i].subsetIndex;
        entry.transformType = instances[i].transformType;
    }
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (batchable && device != nullptr)
    {
        // Without build settings, dynamic batching counts as enabled.
        const BuildSettings* settings = GetBuildSettingsPtr();
        DrawBatchedMeshRenderers(*device, entries.data(), int(entries.size()), channels, false,
            settings == nullptr || settings->enableDynamicBatching);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        // Render takes no matrix, so the instance's own has to be on the device before each call.
        SetObjectMatrixOnDevice(instances[i].matrix, instances[i].transformType);
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
    }
}

// A renderer with subset indices uses its mesh's instance ID as the index, so renderers sharing
// that mesh get equal values. Without a mesh or subsets the result is 0.
int MeshRenderer::GetStaticBatchIndex() const
{
    if (m_CachedMesh == nullptr || GetSubsetIndices().empty())
        return 0;
    return m_CachedMesh->GetInstanceID();
}

uint32_t MeshRenderer::GetMeshHandle() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshHandle() : 0;
}

// Returns the index of the new node, or -1 when there is no mesh, the mesh is damaged or
// flattening fails.
int MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->IsDamaged())
        return -1;
    // Must come before the records are acquired: the node draws from them alone, and
    // UploadMeshData may give the mesh a different rendering record.
    if ((mesh->GetStateBits() & (Mesh::kVerticesStale | Mesh::kIndicesStale)) != 0 && mesh->IsReadable())
        mesh->UploadMeshData();
    const int index = FlattenToRenderNode(queue, listIndex, nodeIndex, replacementTag);
    if (index < 0)
        return -1;
    Mesh* additional = m_AdditionalVertexStreams;
    const uint32_t offset = queue.AllocateData(sizeof(MeshRendererNodeData));
    // Constructed in place in the queue's storage. ReleaseRenderNode later calls Release on it,
    // which ends the references taken below.
    MeshRendererNodeData* data = new (queue.GetData<MeshRendererNodeData>(offset)) MeshRendererNodeData();
    data->mesh = mesh->AcquireSharedMeshData();
    data->rendering = mesh->AcquireSharedMeshRenderingData();
    if (additional != nullptr)
    {
        data->additionalMesh = additional->AcquireSharedMeshData();
        data->additionalRendering = additional->AcquireSharedMeshRenderingData();
    }
    data->rendererInstanceID = GetInstanceID();
    RenderNode& node = queue.GetNode(index);
    node.rendererType = kRendererTypeMesh;
    node.meshHandle = GetMeshHandle();
    node.staticBatchIndex = GetStaticBatchIndex();
    node.rendererDataOffset = int32_t(offset);
    node.drawCallback = &DrawRenderNode;
    node.drawMultipleCallback = &DrawBatchedMeshNodes;
    node.releaseCallback = &ReleaseRenderNode;
    return index;
}

void MeshRenderer::DrawRenderNode(
    const RenderNodeQueue& queue, int nodeIndex, const VertexChannelBinding& channels, int subsetIndex)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    // A negative offset marks a node without mesh data.
    if (node.rendererDataOffset < 0)
        return;
    const MeshRendererNodeData& data = *queue.GetData<MeshRendererNodeData>(uint32_t(node.rendererDataOffset));
    MeshBuffers buffers;
    if (!GetDrawBuffersFromNodeData(data, channels.channelMask, buffers, false))
        return;
    GfxDevice* device = GetGfxDeviceNoCheck();
    const dynamic_array<SubMesh>& subMeshes = data.mesh->m_SubMeshes;
    if (device == nullptr || subMeshes.empty())
        return;
    // Out-of-range subsets fall back to the last submesh: subset 5 of 3 submeshes draws index 2,
    // and a negative value becomes a huge unsigned number and ends there too.
    const uint32_t index = uint32_t(subsetIndex) < subMeshes.size() ? uint32_t(subsetIndex) : uint32_t(subMeshes.size() - 1);
    const DeviceDrawRange range = SubMeshDrawRange(subMeshes[index], IsTessellationActive(*device));
    SetObjectMatrixOnDevice(node.worldMatrix, node.transformType);
    if (node.customProperties != nullptr)
        device->SetShaderPropertiesCopied(*node.customProperties);
    device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, channels);
}

// Has to run after the node's last draw, since DrawRenderNode reads the records released here.
void MeshRenderer::ReleaseRenderNode(RenderNodeQueue& queue, int nodeIndex)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    if (node.rendererDataOffset >= 0)
        queue.GetData<MeshRendererNodeData>(uint32_t(node.rendererDataOffset))->Release();
}
