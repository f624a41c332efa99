#pragma once

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/MeshRendering/RendererMaterial.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>

class Renderer;
class RendererLODGroup;
using RendererListNode = ListNode<Renderer>;

// The component base of everything that draws a mesh or sprite from a game object: materials,
// lightmap data, shadow flags, probe usage, static-batch subsets, sorting layer and order, and
// membership in the renderer scene. Membership changes are queued in a pending-update list and
// applied before culling, so a renderer changed many times in a frame is evaluated once.
//
// Threads: main thread only.
class Renderer : public Radir::Component, public BaseRenderer
{
    RADIR_OBJECT_CLASS(Renderer, Radir::Component, 25)

public:
    Renderer(MemoryLabel label, ObjectCreationMode mode, uint8_t rendererType = kRendererTypeDefault);
    ~Renderer() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetAfterAdd() override;
    RADIR_DECLARE_RUN_TRANSFER
    void OnMessageInterestChanged(uint32_t mask) override;
    void Deactivate(Radir::DeactivateOperation operation) override;

    // BaseRenderer.
    void NotifyBecameVisible() override;
    void NotifyBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    InstanceID GetMaterialInstanceID(int index) const override;
    uint32_t GetSubsetIndex(int index) const override;
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }
    int GetSceneHandle() const override { return m_SceneHandle; }

    virtual void UpdateLocalAABB() { }
    virtual void SetSubsetIndex(int index, uint32_t value);
    virtual void UpdateSceneMembership();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    // ---- Materials and subsets ---------------------------------------------------------------
    MaterialPPtr GetMaterial(int index) const;
    // No bounds check: the caller checks the index.
    void SetMaterialInstanceID(InstanceID value, int index) { m_Materials[size_t(index)].SetInstanceID(value); }
    void SetMaterialCount(int count);
    // This renderer's own copy of material `index` (made and stored in the slot when needed).
    Radir::Material* GetInstantiatedMaterial(int index);
    void ClearSubsetIndices();
    void FixSubsetIndices();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetStaticBatchRoot(InstanceID root) { m_StaticBatchRoot.SetInstanceID(root); }

    // ---- Sorting ------------------------------------------------------------------------------
    // An id the tag manager does not hold is logged and changes nothing.
    void SetSortingLayerID(int id);
    void SetSortingLayerName(const char* name);
    void SetSortingOrder(int16_t order);
    int GetSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }

    // ---- Plain settings -----------------------------------------------------------------------
    bool GetEnabled() const { return m_Enabled; }
    // Membership follows at the next pending-update pass (leaving the scene is immediate).
    void SetEnabled(bool enabled);
    void SetShadowCastingMode(uint8_t mode) { m_ShadowCastingMode = mode; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    // A private sheet (copied when shared), created empty on first use.
    ShaderPropertySheet& GetOrCreateCustomProperties();
    void ClearCustomProperties() { ReleaseCustomProperties(); }

    // ---- Scene membership ---------------------------------------------------------------------
    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != kInvalidSceneHandle; }
    bool IsVisibleInScene() const { return m_Visible; }
    bool GetRenderingAllowed() const { return m_RenderingAllowed; }
    void SetRenderingAllowed(bool allowed);
    void UpdateSceneNode();
    // The node's LOD set is 0; its group and level mask come from the LOD group (0 and 0 without).
    void UpdateSceneNodeLOD();
    // Set and cleared by the group; the scene node follows at once.
    void SetLODGroup(RendererLODGroup* group);
    RendererLODGroup* GetLODGroup() const { return m_LODGroup; }
    void MarkBoundsDirty();
    Transform* GetRenderingTransform() const;
    void SetPendingSceneUpdate(bool pending);
    bool IsPendingSceneUpdate() const { return m_PendingNode.IsInList(); }
    static void ProcessPendingSceneUpdates(bool takeDeferred);
    static size_t GetPendingUpdateCount();
    static size_t GetDeferredUpdateCount();

    // Message handlers.
    void OnTransformChangedMessage();
    void OnLayersChangedMessage();

protected:
    void RecomputeSortKey() { m_SortKey = MakeRendererSortKey(m_SortingLayerValue, m_SortingOrder); }
    // The rendering transform's matrix when it changed (its type's three low bits replaced when
    // typeLowBits is not -1), the local bounds when marked, then the world bounds.
    void RefreshWorldMatrixAndBounds(int typeLowBits, bool boundsByCorners);
    void SetReflectionProbeUsage(int usage) { m_ReflectionProbeUsage = usage; }
    void SetLightProbeUsage(int usage) { m_LightProbeUsage = usage; }

private:
    SceneHandle m_SceneHandle = kInvalidSceneHandle;
    // The first slot's storage, beside the array that refers to it until a second slot is added:
    // the render loops read slot 0 of thousands of renderers a frame, and a block of its own
    // elsewhere on the heap waits on memory for each of them.
    MaterialPPtr m_FirstMaterial[1];
    dynamic_array<MaterialPPtr> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    RendererLODGroup* m_LODGroup = nullptr;
    RendererListNode m_PendingNode;
    bool m_Enabled = true;
    bool m_RenderingAllowed = true;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayerValue = 0;
};

template<class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Align();
    transfer.Transfer(m_ShadowCastingMode, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Align();
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    transfer.Transfer(m_DynamicLightmapIndex, "m_LightmapIndexDynamic", 0x800001);
    Vector4fTransferProxy lightmapST {m_LightmapST};
    transfer.Transfer(lightmapST, "m_LightmapTilingOffset", 0x800001 | 0x200000);
    Vector4fTransferProxy dynamicLightmapST {m_DynamicLightmapST};
    transfer.Transfer(dynamicLightmapST, "m_LightmapTilingOffsetDynamic", 0x800001 | 0x200000);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    // Stored as a bool; every transfer kind normalises the usage to 1 or 0.
    bool useLightProbes = m_LightProbeUsage != 0;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    m_LightProbeUsage = useLightProbes ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    PPtr<Transform> probeAnchor(m_ProbeAnchor);
    transfer.Transfer(probeAnchor, "m_ProbeAnchor");
    m_ProbeAnchor = probeAnchor.GetInstanceID();
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Align();
}

// The bounds of the game object's first renderer, brought up to date, in the game object's own
// local space; false, with AABB::zero, when it has no renderer or the bounds are empty. Colliders
// added beside a renderer take their size from it.
bool CalculateRendererBoundsInLocalSpace(const Radir::GameObject& gameObject, AABB& bounds);
