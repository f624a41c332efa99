/*
 * Caches a renderer's bounds and copies its draw state into a node of a RenderNodeQueue. Both
 * bounds queries share one pair of dirty flags and one refresh through the virtual
 * UpdateTransformInfo. Flattening triggers that refresh, reserves queue data, adds the node and
 * then fills in materials from the derived class's getters. The custom property sheet is
 * reference-counted: the renderer holds one reference and each flattened node takes another.
 */
#include "Runtime/Cameras/Renderers/BaseRenderer.h"

#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

BaseRenderer::BaseRenderer(uint8_t rendererType)
    : m_RendererType(rendererType)
{
    m_WorldMatrix.SetIdentity();
}

BaseRenderer::~BaseRenderer()
{
    ReleaseCustomProperties();
}

// Goes with SupportsBatching returning false: a class that returns true there has to override this
// too, or its batches draw nothing.
void BaseRenderer::RenderMultiple(const BatchInstance*, int, const VertexChannelBinding&) { }

const AABB& BaseRenderer::GetWorldAABB()
{
    // One refresh serves both queries, so both flags are tested and cleared together. They are
    // cleared after the call because UpdateTransformInfo goes by them to decide what to recompute.
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_WorldAABB;
}

const AABB& BaseRenderer::GetLocalAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_LocalAABB;
}

void BaseRenderer::ReleaseCustomProperties()
{
    if (m_CustomProperties != nullptr)
    {
        m_CustomProperties->Release(kMemShader);
        m_CustomProperties = nullptr;
    }
}

int BaseRenderer::AddAsRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag)
{
    return FlattenToRenderNode(queue, listIndex, nodeIndex, replacementTag);
}

int BaseRenderer::FlattenToRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag)
{
    const int materialCount = GetMaterialCount();
    // Tested before anything is allocated, so a renderer without materials leaves the queue
    // untouched.
    if (materialCount <= 0)
        return -1;
    // Must come before m_WorldMatrix is read below: with a dirty transform this call is what
    // recomputes the matrix.
    const AABB& worldBounds = GetWorldAABB();
    // Offsets, not pointers: later additions may move the data buffer.
    const uint32_t materialsOffset = queue.AllocateData(sizeof(RenderNodeMaterial) * size_t(materialCount));
    const uint32_t subsetsOffset = queue.AllocateData(sizeof(uint32_t) * size_t(materialCount));
    const int index = queue.AddNode();
    RenderNode& node = queue.GetNode(index);
    node.listIndex = listIndex;
    node.nodeIndex = nodeIndex;
    node.rendererType = m_RendererType;
    node.renderer = this;
    node.materialCount = materialCount;
    node.worldMatrix = m_WorldMatrix;
    node.transformType = m_TransformType;
    node.worldAABB = worldBounds;
    node.meshHandle = GetMeshHandle();
    node.staticBatchIndex = GetStaticBatchIndex();
    node.reflectionProbeUsage = m_ReflectionProbeUsage;
    node.lightProbeIndex = m_LightProbeIndex;
    node.lightmapIndex = m_LightmapIndex;
    node.dynamicLightmapIndex = m_DynamicLightmapIndex;
    node.lightmapST = m_LightmapST;
    node.dynamicLightmapST = m_DynamicLightmapST;
    node.flags = uint8_t((SupportsBatching() ? kRenderNodeCanBatch : 0)
        | (m_ShadowCastingMode == 2 ? kRenderNodeTwoSidedShadows : 0) | (m_ReceiveShadows ? kRenderNodeReceiveShadows : 0));
    node.materialsOffset = materialsOffset;
    node.subsetsOffset = subsetsOffset;
    node.rendererDataOffset = -1;
    if (m_CustomProperties != nullptr)
    {
        // The node's own reference keeps the sheet alive if the renderer drops its reference
        // before the node is used.
        m_CustomProperties->AddRef();
        node.customProperties = m_CustomProperties;
        node.customPropertyHash = m_CustomProperties->GetHash();
    }
    RenderNodeMaterial* materials = queue.GetData<RenderNodeMaterial>(materialsOffset);
    uint32_t* subsets = queue.GetData<uint32_t>(subsetsOffset);
    for (int i = 0; i < materialCount; ++i)
    {
        const InstanceID id = GetMaterialInstanceID(i);
        // An id of 0, or one that does not resolve to a Material, falls back to the hidden default
        // material, so the slot is kept and materials[i] still pairs with subsets[i].
        Radir::Material* material
            = id != 0 ? Object::DynamicCast<Radir::Material>(Object::IDToPointer(id)) : nullptr;
        if (material == nullptr)
            material = Radir::GetHiddenDefaultMaterial();
        if (material != nullptr)
        {
            materials[i].sharedMaterial = material->AcquireSharedMaterialData();
            materials[i].tagValue = replacementTag >= 0 ? material->FindTagValue(replacementTag) : -1;
        }
        subsets[i] = GetSubsetIndex(i);
    }
    return index;
}
