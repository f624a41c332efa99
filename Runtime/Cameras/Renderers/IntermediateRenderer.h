#pragma once

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>

class IntermediateRenderer;
class IntermediateRendererList;
using IntermediateRendererListNode = ListNode<IntermediateRenderer>;

// A renderer without a game object, made for one frame: a world matrix, bounds, one material, a
// layer and a draw of its own. It lives in a camera's list or the renderer scene's and dies when
// that list is cleared. Its link ties it to the object it draws (a canvas's batches), so that
// the object can tell it when its geometry changes or goes.
//
// Threads: main thread; the property sheet's count changes atomically (render nodes hold it).
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Stores everything once: a layer outside 0..31 becomes 0. The renderer counts as visible.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, InstanceID material, int layer,
        uint8_t castShadows, bool receiveShadows);

    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return m_Material; }
    // The bounds are set at initialisation and never change.
    void UpdateTransformInfo() override { }

    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // The object it draws released its geometry (kind 0) or changed it (kind 1).
    virtual void OnSourceReleased() = 0;
    virtual void OnSourceChanged() { }

    IntermediateRendererListNode& GetLink() { return m_Link; }

private:
    IntermediateRendererListNode m_Link;
    InstanceID m_Material = 0;
    int32_t m_Layer = 0;
};

// Tells every renderer linked into `list` that its source was released (0) or changed (1).
void NotifyIntermediateRenderers(List<IntermediateRenderer>& list, int kind);

// The block pools of the intermediate renderers (64 KB bubbles, label 72, 16-byte blocks
// aligned), made at start-up and freed at shut-down.
class MemoryPool;
MemoryPool& GetMeshIntermediateRendererPool();
MemoryPool& GetCanvasBatchIntermediateRendererPool();
