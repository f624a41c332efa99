#pragma once

#include "Runtime/Cameras/Renderers/IntermediateRendererList.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"

#include <cstddef>
#include <cstdint>

class BaseRenderer;

// Bits of a node's visibility byte.
enum RendererVisibilityBits : uint8_t
{
    kVisibleThisFrame = 1, // seen by a camera (or a shadow caster cull) since the last shift
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4,
};

// The one registry of everything scene culling tests: a node per active, enabled renderer, its
// world bounds and visibility byte in parallel arrays, the dirty-bounds queue, removals deferred
// while script callbacks run inside culling, and the scene-level intermediate renderers. With
// occlusion data bound, indices 0 .. staticCount-1 are the data's static objects in its order.
//
// Threads: changed on the main thread only. Culling jobs read nodes, bounds and counts between
// the start of a cull and its fence; nothing changes the scene in that window (script callbacks
// run after the fence, under the lock, which refuses adds and defers removals).
class RendererScene
{
public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // -1 while locked; otherwise appends a node with the renderer's world bounds and layer.
    SceneHandle AddRenderer(BaseRenderer& renderer);
    // The node's renderer, null on an invalid handle ("Invalid SceneHandle"). Swaps the last node
    // into the freed slot, empties a static slot in place, or defers the removal while locked.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void UpdateDirtyBounds();
    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount != 0; }
    void ApplyPendingRemovals();

    // After a cull: static nodes by absolute index, dynamic ones relative to the first dynamic
    // node. Nodes seen for the first time since the last frame hear "OnBecameVisible", once.
    void NotifyVisibleRenderers(
        const int32_t* staticIndices, size_t staticCount, const int32_t* dynamicIndices, size_t dynamicCount);
    // Once per rendered frame, before its culling: nodes seen in the frame before the last one
    // but not in the last one hear "OnBecameInvisible"; then each byte shifts to last frame's.
    void NotifyInvisibleRenderers();

    // Occlusion data: renderers of the data's static objects in its order (null: a placeholder).
    void BindOcclusionData(BaseRenderer* const* staticRenderers, int count);
    void ClearOcclusionData();
    void SetOcclusionRebindPending() { m_OcclusionRebindPending = true; }
    // Rebinding asks the installed source for the static objects; none is installed here.
    void RebindOcclusionIfDirty();

    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    size_t GetNodeCount() const { return m_Nodes.size(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    const uint8_t* GetVisibility() const { return m_Visibility.data(); }
    size_t GetStaticNodeCount() const { return m_StaticNodeCount; }
    size_t GetDynamicNodeCount() const { return m_Nodes.size() - m_StaticNodeCount; }
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticNodeCount; }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + m_StaticNodeCount; }
    const dynamic_array<int32_t>& GetPendingRemovals() const { return m_PendingRemovals; }
    const dynamic_array<int32_t>& GetDirtyBounds() const { return m_DirtyBounds; }

    // What a renderer does with its own node (the handle is valid).
    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[size_t(handle)]; }
    void SetNodeBounds(SceneHandle handle, const AABB& bounds) { m_Bounds[size_t(handle)] = bounds; }
    // Queues the node's bounds once until UpdateDirtyBounds.
    void MarkNodeBoundsDirty(SceneHandle handle);

private:
    void RemoveUnlocked(SceneHandle handle);
    void MoveNode(size_t from, size_t to);
    void SwapNodes(size_t a, size_t b);

    IntermediateRendererList m_IntermediateRenderers;
    dynamic_array<int32_t> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int32_t> m_DirtyBounds;
    bool m_OcclusionBound = false;
    size_t m_StaticNodeCount = 0;
    int32_t m_LockCount = 0;
    bool m_OcclusionRebindPending = false;
};

// The global scene, created at start-up and destroyed at shut-down.
RendererScene& GetRendererScene();
RendererScene* GetRendererScenePtr();
