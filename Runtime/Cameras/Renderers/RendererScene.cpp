/*
 * Registers renderers in three parallel arrays (nodes, bounds, visibility bytes) whose index is
 * the renderer's handle. Slots below m_StaticNodeCount follow the order of the bound occlusion
 * data and keep their place; the rest are dynamic, and a removal there moves the last node into
 * the gap. While callbacks run the scene is locked: additions are refused and removals wait for
 * ApplyPendingRemovals. Each frame NotifyVisibleRenderers marks what was seen and tells the
 * newcomers, then NotifyInvisibleRenderers tells those no longer seen and ages the bytes.
 */
#include "Runtime/Cameras/Renderers/RendererScene.h"

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Utilities/LazySingleton.h"

#include <algorithm>
#include <utility>

namespace
{
LazySingleton<RendererScene> s_RendererSceneHolder(
    kMemRenderer, 16, "RendererScene", "", kLazySingletonCreateAtStartup, 0);

// Holds the scene's lock while script callbacks run, so that node indices stay stable.
class RendererSceneLock
{
public:
    explicit RendererSceneLock(RendererScene& scene)
        : m_Scene(scene)
    {
        m_Scene.SetLocked(true);
    }
    ~RendererSceneLock() { m_Scene.SetLocked(false); }
    RendererSceneLock(const RendererSceneLock&) = delete;
    RendererSceneLock& operator=(const RendererSceneLock&) = delete;

private:
    RendererScene& m_Scene;
};
} // namespace

RendererScene& GetRendererScene()
{
    return s_RendererSceneHolder.Get();
}

RendererScene* GetRendererScenePtr()
{
    return s_RendererSceneHolder.GetIfExists();
}

RendererScene::RendererScene()
    : m_PendingRemovals(kMemDynamicArray)
    , m_Nodes(kMemDynamicArray)
    , m_Bounds(kMemDynamicArray)
    , m_Visibility(kMemDynamicArray)
    , m_DirtyBounds(kMemDynamicArray)
{
}

RendererScene::~RendererScene()
{
    ClearIntermediateRenderers();
    // With occlusion data bound this may move nodes and call SetSceneHandle, so renderers still
    // registered must be alive here.
    ClearOcclusionData();
}

SceneHandle RendererScene::AddRenderer(BaseRenderer& renderer)
{
    if (m_LockCount != 0)
        return kInvalidSceneHandle;
    SceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    const SceneHandle handle = SceneHandle(m_Nodes.size());
    m_Bounds.push_back(renderer.GetWorldAABB());
    m_Nodes.push_back(node);
    m_Visibility.push_back(0);
    return handle;
}

BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || size_t(handle) >= m_Nodes.size())
    {
        RADIR_LOG_ERROR("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[size_t(handle)].renderer;
    if (m_LockCount != 0)
    {
        m_PendingRemovals.push_back(handle);
        // The caller may destroy the renderer once this returns, so the notification and bounds
        // passes test this flag before they use the pointer.
        m_Nodes[size_t(handle)].pendingRemoval = 1;
        return renderer;
    }
    RemoveUnlocked(handle);
    return renderer;
}

void RendererScene::RemoveUnlocked(SceneHandle handle)
{
    const size_t index = size_t(handle);
    if (index < m_StaticNodeCount)
    {
        // Static indices are the occlusion data's: the slot stays, empty.
        SceneNode& node = m_Nodes[index];
        node.renderer = nullptr;
        node.boundsDirty = 0;
        node.pendingRemoval = 0;
        m_Visibility[index] = 0;
        return;
    }
    const size_t last = m_Nodes.size() - 1;
    // With 2 static nodes and 6 in all, removing 3 moves node 5 into slot 3 and cuts the arrays to
    // 5; removing 5 only cuts.
    if (last != index)
        MoveNode(last, index);
    m_Nodes.resize_initialized(last);
    m_Bounds.resize_initialized(last);
    m_Visibility.resize_initialized(last);
}

// Copies node `from` (with its bounds and visibility byte) over slot `to` and tells everyone who
// keeps its index: the renderer, the dirty-bounds queue and the deferred removals.
void RendererScene::MoveNode(size_t from, size_t to)
{
    m_Nodes[to] = m_Nodes[from];
    m_Bounds[to] = m_Bounds[from];
    m_Visibility[to] = m_Visibility[from];
    SceneNode& moved = m_Nodes[to];
    // The old queue entry names the slot the node left. Without a new one the node would stay
    // flagged and unrefreshed, since MarkNodeBoundsDirty skips flagged nodes.
    if (moved.boundsDirty)
        m_DirtyBounds.push_back(int32_t(to));
    // A removal still deferred must follow its node, or it would later remove another one.
    if (moved.pendingRemoval)
        std::replace(m_PendingRemovals.begin(), m_PendingRemovals.end(), int32_t(from), int32_t(to));
    if (moved.renderer != nullptr && !moved.pendingRemoval)
        moved.renderer->SetSceneHandle(SceneHandle(to));
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemovals.empty() || m_LockCount != 0)
        return;
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // Highest first: a swap then never moves a node whose removal is still pending.
    const dynamic_array<int32_t> removals(m_PendingRemovals);
    // Emptied before the loop, which works on the copy. With 2 and 5 pending among 6 dynamic
    // nodes, 5 is cut first and node 4 then fills slot 2; the other way round, node 5 would land
    // in slot 2 and survive.
    m_PendingRemovals.clear_dealloc();
    for (size_t i = removals.size(); i-- > 0;)
    {
        const int32_t handle = removals[i];
        if (size_t(handle) < m_Nodes.size())
            RemoveUnlocked(handle);
    }
}

void RendererScene::MarkNodeBoundsDirty(SceneHandle handle)
{
    // The handle is not range-checked and must be a current one.
    SceneNode& node = m_Nodes[size_t(handle)];
    if (node.boundsDirty)
        return;
    node.boundsDirty = 1;
    m_DirtyBounds.push_back(handle);
}

void RendererScene::UpdateDirtyBounds()
{
    for (const int32_t handle : m_DirtyBounds)
    {
        // Entries can be stale: the arrays may have shrunk, or another entry for the same slot may
        // already have cleared the flag.
        if (size_t(handle) >= m_Nodes.size())
            continue;
        SceneNode& node = m_Nodes[size_t(handle)];
        if (!node.boundsDirty)
            continue;
        node.boundsDirty = 0;
        if (node.renderer != nullptr && !node.pendingRemoval)
            m_Bounds[size_t(handle)] = node.renderer->GetWorldAABB();
    }
    m_DirtyBounds.clear();
}

void RendererScene::NotifyVisibleRenderers(
    const int32_t* staticIndices, size_t staticCount, const int32_t* dynamicIndices, size_t dynamicCount)
{
    const size_t nodeCount = m_Nodes.size();
    for (size_t i = 0; i < staticCount; ++i)
    {
        if (size_t(staticIndices[i]) < nodeCount)
            m_Visibility[size_t(staticIndices[i])] |= kVisibleThisFrame;
    }
    for (size_t i = 0; i < dynamicCount; ++i)
    {
        // Dynamic indices count from the first dynamic node: with 10 static nodes, index 3 is node
        // 13.
        const size_t index = m_StaticNodeCount + size_t(dynamicIndices[i]);
        if (index < nodeCount)
            m_Visibility[index] |= kVisibleThisFrame;
    }

    RendererSceneLock lock(*this);
    auto notify = [this](size_t index)
    {
        // Exactly 1: visible now, not last frame, not yet told this frame.
        if (index >= m_Nodes.size() || m_Visibility[index] != kVisibleThisFrame)
            return;
        const SceneNode& node = m_Nodes[index];
        if (node.renderer == nullptr || node.pendingRemoval)
            return;
        // Makes the byte differ from kVisibleThisFrame, so an index listed twice, or passed again
        // by a later call this frame, is told once.
        m_Visibility[index] |= kBecameVisibleSent;
        node.renderer->NotifyBecameVisible();
    };
    for (size_t i = 0; i < staticCount; ++i)
        notify(size_t(staticIndices[i]));
    for (size_t i = 0; i < dynamicCount; ++i)
        notify(m_StaticNodeCount + size_t(dynamicIndices[i]));
}

void RendererScene::NotifyInvisibleRenderers()
{
    {
        // Locked: a script that destroys a renderer from "OnBecameInvisible" must not move nodes
        // under the walk.
        RendererSceneLock lock(*this);
        for (size_t i = 0; i < m_Visibility.size(); ++i)
        {
            const uint8_t byte = m_Visibility[i];
            // The this-frame bit becomes the last-frame bit and the rest is dropped. A node seen
            // once goes to 2; if unseen next frame the byte is still exactly 2, so the renderer is
            // told and the byte falls to 0. Seen again, it would be 3 and nobody is told.
            m_Visibility[i] = uint8_t((byte & kVisibleThisFrame) << 1);
            if (byte != kVisibleLastFrame)
                continue;
            const SceneNode& node = m_Nodes[i];
            if (node.renderer != nullptr && !node.pendingRemoval)
                node.renderer->NotifyBecameInvisible();
        }
    }
    // Stands outside the block above because it does nothing while the lock is held.
    ApplyPendingRemovals();
}

void RendererScene::SwapNodes(size_t a, size_t b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    for (size_t index : {a, b})
    {
        BaseRenderer* renderer = m_Nodes[index].renderer;
        if (renderer != nullptr)
            renderer->SetSceneHandle(SceneHandle(index));
    }
}

void RendererScene::BindOcclusionData(BaseRenderer* const* staticRenderers, int count)
{
    // SwapNodes moves dirty flags without updating the queue, so the queue has to be emptied
    // first.
    UpdateDirtyBounds();
    ClearOcclusionData();
    for (int i = 0; i < count; ++i)
    {
        BaseRenderer* renderer = staticRenderers[i];
        const SceneHandle handle = renderer != nullptr ? renderer->GetSceneHandle() : kInvalidSceneHandle;
        size_t index;
        // The handle counts only if its slot really holds this renderer. A null or unregistered
        // one gets an empty placeholder, so its occlusion index still has a slot. List a renderer
        // once only: a second index would replace the first.
        if (handle >= 0 && size_t(handle) < m_Nodes.size() && m_Nodes[size_t(handle)].renderer == renderer)
            index = size_t(handle);
        else
        {
            index = m_Nodes.size();
            m_Nodes.push_back(SceneNode());
            m_Bounds.push_back(AABB::zero);
            m_Visibility.push_back(0);
        }
        m_Nodes[index].occlusionIndex = i;
    }
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Each swap puts one node in its final slot, until slot i holds its own node or a dynamic
        // one. Nodes A, B, C with occlusion indices -1, 0, 1 end up as B, C, A.
        for (int32_t target = m_Nodes[i].occlusionIndex; target != -1 && size_t(target) != i;
             target = m_Nodes[i].occlusionIndex)
            SwapNodes(i, size_t(target));
    }
    m_OcclusionBound = true;
    m_StaticNodeCount = size_t(std::max(count, 0));
}

void RendererScene::ClearOcclusionData()
{
    if (!m_OcclusionBound)
        return;
    m_OcclusionBound = false;
    // Zeroed before the walk below; otherwise RemoveUnlocked would take the empty slots for static
    // ones and leave them in place.
    m_StaticNodeCount = 0;
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    // Empty slots (removed static objects, placeholders) go; the walk runs down so that a swap
    // only ever brings in a node already checked.
    for (size_t i = m_Nodes.size(); i-- > 0;)
    {
        if (m_Nodes[i].renderer == nullptr && !m_Nodes[i].pendingRemoval)
            RemoveUnlocked(SceneHandle(i));
    }
}

void RendererScene::RebindOcclusionIfDirty()
{
    // No occlusion module is installed, so there is never new data to bind.
    m_OcclusionRebindPending = false;
}
