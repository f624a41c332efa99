/*
 * Drives a RendererScene directly, without cameras, and checks the index bookkeeping behind
 * adding, removing and notifying renderers. A handle is an index into the scene's node array, so
 * it changes whenever the scene moves a node; the probe renderer takes the new value through
 * SetSceneHandle, and the tests compare it with the arrays. Add stores the first handle itself,
 * from what AddRenderer returns. Removals made under the lock or during a visibility walk just
 * mark nodes, and ApplyPendingRemovals must follow before the arrays shrink.
 */
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// A renderer that only keeps its handle, counts its notifications and can run a script-like
// action from "became visible".
class SceneProbeRenderer : public BaseRenderer
{
public:
    explicit SceneProbeRenderer(int layer = 0)
        : BaseRenderer(kRendererTypeMesh)
        , m_Layer(layer)
    {
    }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override
    {
        ++m_BoundsUpdates;
        // The centre's x is the layer, so a renderer on layer 4 has its bounds at x = 4 and a test
        // can tell whose bounds it reads.
        m_WorldAABB = AABB(Vector3f(float(m_Layer), 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    }
    // Called by the scene when it moves the node; without it m_Handle would name another
    // renderer's slot after a swap removal.
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    void NotifyBecameVisible() override
    {
        BaseRenderer::NotifyBecameVisible();
        ++m_BecameVisible;
        if (m_OnVisible)
            m_OnVisible();
    }
    void NotifyBecameInvisible() override
    {
        BaseRenderer::NotifyBecameInvisible();
        ++m_BecameInvisible;
    }
    // Sets the renderer's own flag only; the scene learns of it through MarkNodeBoundsDirty, so a
    // test has to call both.
    void MarkDirty() { m_BoundsDirty = true; }

    int m_Layer;
    int m_Handle = -1;
    int m_BecameVisible = 0;
    int m_BecameInvisible = 0;
    int m_BoundsUpdates = 0;
    std::function<void()> m_OnVisible;
};

class RendererSceneTest : public testing::Test
{
protected:
    SceneProbeRenderer& Add(int layer = 0)
    {
        // Held by pointer so that the reference returned below stays valid when the vector grows.
        m_Renderers.push_back(std::make_unique<SceneProbeRenderer>(layer));
        SceneProbeRenderer& renderer = *m_Renderers.back();
        renderer.m_Handle = m_Scene.AddRenderer(renderer);
        return renderer;
    }
    void Remove(SceneProbeRenderer& renderer)
    {
        m_Scene.RemoveRenderer(renderer.m_Handle);
        renderer.m_Handle = -1;
    }
    void SeeDynamic(std::initializer_list<int32_t> indices)
    {
        // Passes an empty static list. Without occlusion data the dynamic indices equal the
        // handles, so {2} means the renderer with handle 2.
        const std::vector<int32_t> list(indices);
        m_Scene.NotifyVisibleRenderers(nullptr, 0, list.data(), list.size());
    }

    RendererScene m_Scene;
    std::vector<std::unique_ptr<SceneProbeRenderer>> m_Renderers;
};
} // namespace

TEST_F(RendererSceneTest, SwapRemoveRewritesTheMovedHandleAndKeepsItsState)
{
    SceneProbeRenderer& a = Add(1);
    SceneProbeRenderer& b = Add(2);
    SceneProbeRenderer& c = Add(3);
    ASSERT_EQ(c.m_Handle, 2);
    SeeDynamic({2});
    c.MarkDirty();
    m_Scene.MarkNodeBoundsDirty(c.m_Handle);

    // Three nodes 0, 1, 2: freeing 0 moves node 2 there and leaves b at 1.
    Remove(a);
    EXPECT_EQ(c.m_Handle, 0) << "the last node moved into the freed slot";
    EXPECT_EQ(b.m_Handle, 1);
    ASSERT_EQ(m_Scene.GetNodeCount(), 2u);
    EXPECT_EQ(m_Scene.GetNodes()[0].renderer, &c);
    EXPECT_EQ(m_Scene.GetNodes()[0].layer, 3);
    EXPECT_EQ(m_Scene.GetVisibility()[0], kVisibleThisFrame | kBecameVisibleSent)
        << "its visibility byte moved with it";
    // Entry 2 would lie past the two nodes left, so the queue has to be rewritten along with the
    // move.
    EXPECT_EQ(m_Scene.GetDirtyBounds().back(), 0) << "a dirty node moved is queued under its new handle";

    // Removing the last node only shrinks the arrays.
    const int handleBefore = c.m_Handle;
    Remove(b);
    EXPECT_EQ(m_Scene.GetNodeCount(), 1u);
    EXPECT_EQ(c.m_Handle, handleBefore);

    m_Scene.UpdateDirtyBounds();
    EXPECT_TRUE(m_Scene.GetDirtyBounds().empty());
    EXPECT_EQ(m_Scene.GetNodes()[0].boundsDirty, 0);
}

TEST_F(RendererSceneTest, InvalidHandlesAreReportedAndChangeNothing)
{
    Add();
    // With one node the single valid handle is 0: -1 lies below it, 1 just past the end and 7 far
    // beyond.
    for (int handle : {-1, 1, 7})
    {
        // Made anew for each handle, so the count of 1 belongs to that removal alone.
        TransferLogCapture log;
        EXPECT_EQ(m_Scene.RemoveRenderer(handle), nullptr);
        EXPECT_EQ(log.Count(), 1u) << handle;
        EXPECT_TRUE(TransferLogCapture::Contains("Invalid SceneHandle")) << handle;
    }
    EXPECT_EQ(m_Scene.GetNodeCount(), 1u);
}

TEST_F(RendererSceneTest, RemovalsWhileLockedWaitAndGoInDescendingOrder)
{
    SceneProbeRenderer* renderers[5];
    for (int i = 0; i < 5; ++i)
        renderers[i] = &Add(i);
    m_Scene.SetLocked(true);
    EXPECT_EQ(m_Scene.AddRenderer(*renderers[0]), -1) << "adds are refused while locked";
    // A locked removal still returns the renderer, but the node is just flagged and listed.
    EXPECT_EQ(m_Scene.RemoveRenderer(1), renderers[1]);
    EXPECT_EQ(m_Scene.RemoveRenderer(4), renderers[4]);
    EXPECT_EQ(m_Scene.GetNodeCount(), 5u) << "nodes stay while locked";
    EXPECT_EQ(m_Scene.GetNodes()[1].pendingRemoval, 1);
    m_Scene.SetLocked(false);
    m_Scene.ApplyPendingRemovals();

    // Highest first: 4 goes, then 3 (the last) fills 1. Ascending order would have moved the
    // pending node 4 into slot 1 and then removed the wrong one.
    ASSERT_EQ(m_Scene.GetNodeCount(), 3u);
    EXPECT_EQ(m_Scene.GetNodes()[0].renderer, renderers[0]);
    EXPECT_EQ(m_Scene.GetNodes()[1].renderer, renderers[3]);
    EXPECT_EQ(m_Scene.GetNodes()[2].renderer, renderers[2]);
    EXPECT_EQ(renderers[3]->m_Handle, 1);
    EXPECT_TRUE(m_Scene.GetPendingRemovals().empty());
}

TEST_F(RendererSceneTest, ADeferredRemovalFollowsItsNodeWhenAnotherRemovalMovesIt)
{
    SceneProbeRenderer& a = Add(0);
    Add(1);
    SceneProbeRenderer& c = Add(2);
    m_Scene.SetLocked(true);
    m_Scene.RemoveRenderer(c.m_Handle); // pending at 2
    m_Scene.SetLocked(false);
    Remove(a); // unlocked: moves the pending node from 2 into 0
    // The pending entry must now read 0. Removing slot 0 brings the layer 1 node down from slot 1;
    // an entry left at 2 would be out of range for two nodes.
    m_Scene.ApplyPendingRemovals();
    ASSERT_EQ(m_Scene.GetNodeCount(), 1u);
    EXPECT_EQ(m_Scene.GetNodes()[0].layer, 1) << "the node still listed stays; the pending one goes";
}

TEST_F(RendererSceneTest, VisibilityNotificationsComeOncePerChange)
{
    SceneProbeRenderer& a = Add();
    SceneProbeRenderer& b = Add();

    // Frame 1: two cameras see a; one notification.
    m_Scene.NotifyInvisibleRenderers();
    // The NotifyInvisibleRenderers call before this opens the frame: it tells renderers that went
    // a whole frame unseen and ages the marks of the rest.
    SeeDynamic({0});
    SeeDynamic({0, 1});
    EXPECT_EQ(a.m_BecameVisible, 1);
    EXPECT_EQ(b.m_BecameVisible, 1);
    // Frame 2: only b seen. a is not told yet: it was visible in the last frame.
    m_Scene.NotifyInvisibleRenderers();
    SeeDynamic({1});
    EXPECT_EQ(a.m_BecameInvisible, 0);
    EXPECT_EQ(b.m_BecameVisible, 1) << "still visible: no second notification";
    // Frame 3 starts: a was last seen in frame 1.
    m_Scene.NotifyInvisibleRenderers();
    EXPECT_EQ(a.m_BecameInvisible, 1);
    EXPECT_EQ(b.m_BecameInvisible, 0);
    // Frame 4 starts: b was last seen in frame 2 and is told now, while a has been told already.
    m_Scene.NotifyInvisibleRenderers();
    EXPECT_EQ(a.m_BecameInvisible, 1);
    EXPECT_EQ(b.m_BecameInvisible, 1);
}

TEST_F(RendererSceneTest, ARendererDestroyedByItsVisibleCallbackIsRemovedAfterTheWalk)
{
    SceneProbeRenderer& a = Add();
    SceneProbeRenderer& b = Add();
    // Runs inside the walk, before index 1 is reached. The removal still returns b, yet the node
    // is just marked, so the walk's indices stay good.
    a.m_OnVisible = [&] { EXPECT_EQ(m_Scene.RemoveRenderer(b.m_Handle), &b); };
    SeeDynamic({0, 1});
    EXPECT_EQ(b.m_BecameVisible, 0) << "a node removed during the walk is not told";
    EXPECT_EQ(m_Scene.GetNodeCount(), 2u);
    m_Scene.ApplyPendingRemovals();
    EXPECT_EQ(m_Scene.GetNodeCount(), 1u);
}

TEST_F(RendererSceneTest, StaticNodesFollowTheOcclusionDataAndKeepTheirSlots)
{
    SceneProbeRenderer& a = Add(0);
    SceneProbeRenderer& b = Add(1);
    SceneProbeRenderer& c = Add(2);
    SceneProbeRenderer outside(9);
    BaseRenderer* statics[] = {&c, &outside, &a};
    // Slots 0 to 2 follow the order of the array; b, which is not in it, becomes the dynamic node
    // at 3.
    m_Scene.BindOcclusionData(statics, 3);

    ASSERT_EQ(m_Scene.GetStaticNodeCount(), 3u);
    ASSERT_EQ(m_Scene.GetNodeCount(), 4u) << "a placeholder for the renderer not in the scene";
    EXPECT_EQ(m_Scene.GetNodes()[0].renderer, &c);
    EXPECT_EQ(m_Scene.GetNodes()[1].renderer, nullptr);
    EXPECT_EQ(m_Scene.GetNodes()[2].renderer, &a);
    EXPECT_EQ(m_Scene.GetNodes()[3].renderer, &b);
    EXPECT_EQ(c.m_Handle, 0);
    EXPECT_EQ(a.m_Handle, 2);
    EXPECT_EQ(b.m_Handle, 3);
    EXPECT_EQ(m_Scene.GetDynamicNodeCount(), 1u);

    // Filling slot 0 from the end, as for dynamic nodes, would break the match between slots and
    // occlusion data.
    Remove(c);
    EXPECT_EQ(m_Scene.GetNodeCount(), 4u) << "a static slot empties in place";
    EXPECT_EQ(m_Scene.GetNodes()[0].renderer, nullptr);
    EXPECT_EQ(a.m_Handle, 2);

    m_Scene.ClearOcclusionData();
    EXPECT_EQ(m_Scene.GetStaticNodeCount(), 0u);
    ASSERT_EQ(m_Scene.GetNodeCount(), 2u) << "empty slots go with the data";
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(m_Scene.GetNodes()[i].occlusionIndex, -1);
        // The order of a and b is not fixed here, just that each handle equals its node's
        // position.
        EXPECT_EQ(static_cast<SceneProbeRenderer*>(m_Scene.GetNodes()[i].renderer)->m_Handle, int(i));
    }
}

TEST_F(RendererSceneTest, IntermediateRenderersLiveUntilTheirListIsCleared)
{
    IntermediateRendererList& list = m_Scene.GetIntermediateRenderers();
    // The list takes ownership, so nothing here deletes the renderers.
    list.Add(new SceneProbeRenderer(3));
    list.Add(new SceneProbeRenderer(4));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetNodes()[1].layer, 4);
    EXPECT_EQ(list.GetBounds()[1].m_Center.x, 4.0f);
    // The argument is the first index to destroy: Clear(2) on two entries keeps both, Clear(1)
    // destroys the second.
    list.Clear(2);
    EXPECT_EQ(list.GetCount(), 2u) << "clearing from the end destroys nothing";
    list.Clear(1);
    EXPECT_EQ(list.GetCount(), 1u);
    m_Scene.ClearIntermediateRenderers();
    EXPECT_EQ(list.GetCount(), 0u);
}
