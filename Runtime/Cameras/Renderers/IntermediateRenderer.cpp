/*
 * Owns the memory pools for intermediate renderers and sets up the state such a renderer keeps for
 * its one-frame life. The pools are made by the start-up hook or the first getter call, whichever
 * comes first, and freed by the shut-down hook. Initialize must run before a renderer is listed;
 * NotifyIntermediateRenderers passes source events along an object's linked renderers.
 */
#include "Runtime/Cameras/Renderers/IntermediateRenderer.h"

#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/CoreServices/Utilities/MemoryPool.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <new>

namespace
{
constexpr int kIntermediatePoolBubbleBytes = 64 * 1024;
constexpr int kMaxLayers = 32;

MemoryPool* s_MeshIntermediatePool = nullptr;
MemoryPool* s_CanvasBatchIntermediatePool = nullptr;

void CreateIntermediateRendererPools(void*)
{
    if (s_MeshIntermediatePool == nullptr)
        s_MeshIntermediatePool = new MemoryPool(false, "MeshIntermediateRenderer", int(sizeof(IntermediateRenderer)),
            kIntermediatePoolBubbleBytes, kMemPoolAlloc, 16);
    if (s_CanvasBatchIntermediatePool == nullptr)
        s_CanvasBatchIntermediatePool = new MemoryPool(false, "CanvasBatchIntermediateRenderer",
            int(sizeof(CanvasBatchIntermediateRenderer)), kIntermediatePoolBubbleBytes, kMemPoolAlloc, 16);
}

void DestroyIntermediateRendererPools(void*)
{
    // Batches still listed give their blocks back first.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
    delete s_MeshIntermediatePool;
    delete s_CanvasBatchIntermediatePool;
    s_MeshIntermediatePool = nullptr;
    s_CanvasBatchIntermediatePool = nullptr;
}

StartupShutdownRegistration s_IntermediateRendererPools(
    &CreateIntermediateRendererPools, &DestroyIntermediateRendererPools);
} // namespace

MemoryPool& GetMeshIntermediateRendererPool()
{
    CreateIntermediateRendererPools(nullptr);
    return *s_MeshIntermediatePool;
}

MemoryPool& GetCanvasBatchIntermediateRendererPool()
{
    CreateIntermediateRendererPools(nullptr);
    return *s_CanvasBatchIntermediatePool;
}

IntermediateRenderer::IntermediateRenderer()
    : BaseRenderer(kRendererTypeIntermediate)
    , m_Link(this)
{
    void* memory = AllocateForNew(sizeof(ShaderPropertySheet), kMemShader, alignof(ShaderPropertySheet), __FILE__, __LINE__);
    // Made with kMemShader, the label ReleaseCustomProperties passes when the base destructor
    // drops this reference.
    m_CustomProperties = new (memory) ShaderPropertySheet(kMemShader);
}

IntermediateRenderer::~IntermediateRenderer() = default;

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, InstanceID material,
    int layer, uint8_t castShadows, bool receiveShadows)
{
    m_Material = material;
    // GetLayerMask shifts 1u by this value, so it must stay within 0..31: layer 31 gives
    // 0x80000000, while 32 or -1 is stored as 0.
    m_Layer = layer >= 0 && layer < kMaxLayers ? layer : 0;
    m_ShadowCastingMode = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_WorldMatrix = matrix;
    const int scale = ClassifyMatrixScale(matrix, 1e-5f);
    // 0 for no scale, 1 for uniform, 2 for anything else; FlattenToRenderNode copies it into the
    // node.
    m_TransformType = scale == kMatrixNoScale ? 0 : scale == kMatrixUniformScale ? 1 : 2;
    m_LocalAABB = localBounds;
    // UpdateTransformInfo is empty in this class, so the world bounds must be computed here;
    // clearing the flags below spares the queries a call without effect.
    TransformAABB(localBounds, matrix, m_WorldAABB);
    NotifyBecameVisible();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void NotifyIntermediateRenderers(List<IntermediateRenderer>& list, int kind)
{
    // The next node is read after the callback, so a callback must not unlink or destroy its own
    // renderer. Kinds other than 0 and 1 do nothing.
    for (IntermediateRendererListNode* node = list.First(); node != list.End(); node = node->GetNext())
    {
        if (kind == 0)
            node->GetOwner()->OnSourceReleased();
        else if (kind == 1)
            node->GetOwner()->OnSourceChanged();
    }
}
