#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class RenderNodeQueue;
class ShaderPropertySheet;
struct VertexChannelBinding;

// Renderer type codes.
enum RendererType : uint8_t
{
    kRendererTypeDefault = 0,
    kRendererTypeMesh = 1,
    kRendererTypeSprite = 4,
    kRendererTypeParticleSystem = 8,
    kRendererTypeIntermediate = 10,
};

// Lightmap indices of 0xFFFE and above never index a lightmap table.
constexpr uint16_t kNoLightmapIndex = 0xFFFF;
constexpr uint16_t kFirstReservedLightmapIndex = 0xFFFE;

// ((sorting layer value + 32768) << 16) | (sorting order + 32768): one unsigned comparison orders
// by layer value, then by order.
constexpr uint32_t MakeRendererSortKey(int layerValue, int order)
{
    return (uint32_t(layerValue + 32768) << 16) | (uint32_t(order + 32768) & 0xFFFFu);
}

// One entry of a batch the render loop hands to RenderMultiple: the renderer's world matrix (with
// the loop's adjustments) and the renderer.
class BaseRenderer;
struct BatchInstance
{
    Matrix4x4f matrix;
    BaseRenderer* renderer = nullptr;
    int32_t subsetIndex = 0;
    int32_t transformType = 0;
};

// What culling and the render loops see of a renderer: bounds, layer, materials and the draw.
// Renderer components carry one beside their component part; intermediate renderers are only
// this. Bounds are refreshed lazily: either dirty flag makes the next bounds query run
// UpdateTransformInfo first.
//
// Threads: main thread; culling jobs read the renderer scene's copies, never this object.
class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType);
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;
    virtual ~BaseRenderer();

    // Draws material `subsetIndex` with the pass the caller applied.
    virtual void Render(int subsetIndex, const VertexChannelBinding& channels) = 0;
    // Appends this renderer's render node for list `listIndex`, entry `nodeIndex`, with each
    // material's value of `replacementTag` (-1: none asked); the node's index, or -1 when there
    // is nothing to draw. Renderers that draw from a record of their own override it.
    virtual int AddAsRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag);
    virtual bool SupportsBatching() const { return false; }
    // Draws several instances in one batch; nothing by default.
    virtual void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding& channels);
    virtual void NotifyBecameVisible() { m_Visible = true; }
    virtual void NotifyBecameInvisible() { m_Visible = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortDistanceOffset() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual InstanceID GetMaterialInstanceID(int index) const = 0;
    virtual uint32_t GetSubsetIndex(int index) const { return uint32_t(index); }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshHandle() const { return 0; }
    virtual uint16_t GetSortingFudge() const { return 0; }
    // Recomputes the world matrix (transform dirty) and local bounds (bounds dirty), then the
    // world bounds; the bounds queries clear the flags.
    virtual void UpdateTransformInfo() = 0;
    // The renderer scene moved this renderer's node (or took it out: -1).
    virtual void SetSceneHandle(int /*handle*/) { }
    virtual int GetSceneHandle() const { return -1; }

    // The common node: everything but a renderer record and callbacks. -1 without material slots.
    int FlattenToRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag);

    const AABB& GetWorldAABB();
    const AABB& GetLocalAABB();
    // The local bounds as last computed, for readers that must not update them (culling jobs).
    const AABB& GetCachedLocalAABB() const { return m_LocalAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    int GetTransformType() const { return m_TransformType; }

    uint8_t GetRendererType() const { return m_RendererType; }
    bool IsVisibleFlagSet() const { return m_Visible; }
    uint32_t GetSortKey() const { return m_SortKey; }
    uint16_t GetLightmapIndex() const { return m_LightmapIndex; }
    uint16_t GetDynamicLightmapIndex() const { return m_DynamicLightmapIndex; }
    void SetLightmapIndex(uint16_t index) { m_LightmapIndex = index; }
    void SetDynamicLightmapIndex(uint16_t index) { m_DynamicLightmapIndex = index; }
    const Vector4f& GetLightmapST() const { return m_LightmapST; }
    const Vector4f& GetDynamicLightmapST() const { return m_DynamicLightmapST; }
    uint8_t GetShadowCastingMode() const { return m_ShadowCastingMode; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    int GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    int GetLightProbeUsage() const { return m_LightProbeUsage; }
    int GetLightProbeIndex() const { return m_LightProbeIndex; }
    void SetLightProbeIndex(int index) { m_LightProbeIndex = index; }
    InstanceID GetProbeAnchorInstanceID() const { return m_ProbeAnchor; }
    // Null without one; the renderer holds a reference.
    ShaderPropertySheet* GetCustomProperties() const { return m_CustomProperties; }

    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }

protected:
    void ReleaseCustomProperties();

    Vector4f m_LightmapST {1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_DynamicLightmapST {1.0f, 1.0f, 0.0f, 0.0f};
    uint16_t m_LightmapIndex = kNoLightmapIndex;
    uint16_t m_DynamicLightmapIndex = kNoLightmapIndex;
    uint8_t m_RendererType;
    uint8_t m_ShadowCastingMode = 1; // 0 off, 1 on, 2 two-sided, 3 shadows only
    bool m_ReceiveShadows = true;
    bool m_Visible = false;
    int32_t m_ReflectionProbeUsage = 0;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    int32_t m_TransformType = 0;
    ShaderPropertySheet* m_CustomProperties = nullptr;
    uint32_t m_SortKey = MakeRendererSortKey(0, 0);
    int32_t m_LightProbeUsage = 0;
    int32_t m_LightProbeIndex = -1;
    InstanceID m_ProbeAnchor = 0;
};

// How many renderers ahead such a loop asks: far enough for the memory to answer, near enough
// that the lines are still there when the loop arrives.
constexpr size_t kRendererPrefetchDistance = 8;

// Asks the cache for a renderer's own fields (draw state, matrix, bounds, sheet) ahead of a loop
// that reads them renderer after renderer: each sits in an allocation of its own, and the loops
// over thousands of them otherwise wait on every one in turn.
inline void PrefetchRendererFields(const BaseRenderer* renderer)
{
    PrefetchBytes(renderer, sizeof(BaseRenderer));
}
