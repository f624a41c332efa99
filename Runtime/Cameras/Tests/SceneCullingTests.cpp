/*
 * Runs whole camera culls over boxes placed in the global renderer scene and checks what comes
 * out: the visible nodes, the notices to renderers, the per-type lists and the callbacks. AddBox
 * registers a box and stores its handle, Camera::Cull fills a CullingOutput, and the listeners
 * write what they were handed into globals that the tests clear first. The scene does not own the
 * boxes, so TearDown takes them out before destroying them. A test that installs a listener or
 * function also takes it out again.
 */
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// A renderer with fixed world bounds that counts its visibility notices.
class BoxRenderer : public BaseRenderer
{
public:
    explicit BoxRenderer(const AABB& box, int layer = 0, uint8_t type = kRendererTypeDefault)
        : BaseRenderer(type)
        , m_Box(box)
        , m_Layer(layer)
    {
    }
    void Render(int, const VertexChannelBinding&) override { }
    void NotifyBecameVisible() override { ++becameVisible; }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override { m_WorldAABB = m_LocalAABB = m_Box; }
    // As a moved transform does: the bounds are marked and the scene settles them.
    void MoveTo(const Vector3f& centre)
    {
        // The new centre is stored before anything is marked, because settling the bounds reads
        // the box again through UpdateTransformInfo. The renderer must be in the scene: its handle
        // is what gets queued.
        m_Box.m_Center = centre;
        m_BoundsDirty = true;
        GetRendererScene().MarkNodeBoundsDirty(m_Handle);
        GetRendererScene().UpdateDirtyBounds();
    }
    // The scene moves nodes on removal and writes the new handle back.
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }

    int becameVisible = 0;

private:
    AABB m_Box;
    int m_Layer;
    int m_Handle = -1;
};

int gAfterCullingCalls = 0;
void CountAfterCulling(CullResults&, const SceneCullingParameters&)
{
    ++gAfterCullingCalls;
}

// What the listeners of the per-type culling callbacks were handed.
struct TypeCallbackCall
{
    int type;
    std::vector<BaseRenderer*> renderers;
    Camera* camera;
};
std::vector<TypeCallbackCall> gTypeCallbackCalls;
// The type is a template argument because a plain function pointer carries no state: each
// instantiation is a separate function that knows its type, and the same one must be given to
// Unregister.
template<int Type> void RecordTypeCallback(const RendererCullData* nodes, int count, Camera& camera)
{
    TypeCallbackCall call {Type, {}, &camera};
    // The pointers are copied out so that the test can look at them after the callback has
    // returned.
    for (int i = 0; i < count; ++i)
        call.renderers.push_back(nodes[i].renderer);
    gTypeCallbackCalls.push_back(std::move(call));
}

std::vector<BaseRenderer*> gWillRenderAsks;
Radir::GameObject* RecordWillRenderAsk(BaseRenderer& renderer)
{
    gWillRenderAsks.push_back(&renderer);
    return nullptr;
}

class SceneCullingTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // Each handle is read just before its removal, since an earlier removal may have moved the
        // node and changed it.
        for (auto& renderer : m_Renderers)
            GetRendererScene().RemoveRenderer(renderer->GetSceneHandle());
        m_Renderers.clear();
        CameraTest::TearDown();
    }
    BoxRenderer& AddBox(const Vector3f& centre, int layer = 0, uint8_t type = kRendererTypeDefault)
    {
        auto renderer = std::make_unique<BoxRenderer>(AABB(centre, Vector3f(0.5f, 0.5f, 0.5f)), layer, type);
        const SceneHandle handle = GetRendererScene().AddRenderer(*renderer);
        // ASSERT_GE cannot be used in a function that returns a value, so a refused add is
        // recorded as a failure and the code goes on.
        EXPECT_GE(handle, 0);
        renderer->SetSceneHandle(handle);
        m_Renderers.push_back(std::move(renderer));
        return *m_Renderers.back();
    }
    std::vector<std::unique_ptr<BoxRenderer>> m_Renderers;
};
} // namespace

TEST_F(SceneCullingTest, ACameraCullsTheRendererSceneAndTheSceneHearsWhatWasSeen)
{
    Camera& camera = MakeCamera("scene", Vector3f(0, 0, -10));
    // Clears bit 5, so a layer 5 renderer is skipped even when it is in front of the camera.
    camera.SetCullingMask(~(1u << 5));
    BoxRenderer& seen = AddBox(Vector3f(0, 0, 0));
    BoxRenderer& behind = AddBox(Vector3f(0, 0, -20));
    BoxRenderer& masked = AddBox(Vector3f(0, 0, 5), 5);
    CullingOutput output;
    Camera::Cull(camera, output);
    ASSERT_TRUE(output.culled);
    ASSERT_EQ(output.visibleNodes.size(), 1u);
    EXPECT_EQ(output.visibleNodes[0].renderer, &seen);
    EXPECT_EQ(output.visibleNodes[0].worldBounds.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(seen.becameVisible, 1);
    EXPECT_EQ(behind.becameVisible, 0);
    EXPECT_EQ(masked.becameVisible, 0);

    // A second camera in the same frame sees it again: still one notice.
    Camera& other = MakeCamera("other", Vector3f(0, 0, -5));
    CullingOutput second;
    Camera::Cull(other, second);
    EXPECT_EQ(seen.becameVisible, 1);
}

TEST_F(SceneCullingTest, NonFiniteBoundsAreNeverVisibleAndReportedOnce)
{
    Camera& camera = MakeCamera("nan", Vector3f(0, 0, -10));
    // A NaN compares false with everything, so a comparison against the frustum planes cannot be
    // relied on to reject it.
    AddBox(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    AddBox(Vector3f(0, std::numeric_limits<float>::infinity(), 0));
    BoxRenderer& fine = AddBox(Vector3f(0, 0, 0));
    // Starts before the cull and sees one message for the two bad boxes together, not one for
    // each.
    LogMessageCapture messages;
    CullingOutput output;
    Camera::Cull(camera, output);
    ASSERT_EQ(output.visibleNodes.size(), 1u);
    EXPECT_EQ(output.visibleNodes[0].renderer, &fine);
    EXPECT_EQ(messages.Count("NaN or infinite bounds"), 1);
}

TEST_F(SceneCullingTest, ACameraThatSeesNothingStillRunsTheCullingCallbacks)
{
    Camera& camera = MakeCamera("empty", Vector3f(0, 0, -10));
    AddBox(Vector3f(0, 0, -50));
    gAfterCullingCalls = 0;
    GetGlobalCallbacks().afterCulling.Register(&CountAfterCulling);
    CullingOutput output;
    Camera::Cull(camera, output);
    GetGlobalCallbacks().afterCulling.Unregister(&CountAfterCulling);
    EXPECT_EQ(gAfterCullingCalls, 1);
    EXPECT_TRUE(output.visibleNodes.empty());
    EXPECT_TRUE(output.willRenderRenderers.empty());
    output.FinishRender();
    output.FinishRender(); // a second finish waits for nothing
}

TEST_F(SceneCullingTest, EachRendererTypeListenerGetsExactlyTheCulledRenderersOfItsType)
{
    Camera& camera = MakeCamera("types", Vector3f(0, 0, -10));
    BoxRenderer& sprite = AddBox(Vector3f(0, 0, 0), 0, kRendererTypeSprite);
    AddBox(Vector3f(0, 0, -50), 0, kRendererTypeSprite); // behind the camera
    BoxRenderer& otherSprite = AddBox(Vector3f(1, 0, 0), 0, kRendererTypeSprite);
    AddBox(Vector3f(0, 1, 0), 0, kRendererTypeDefault);
    AddBox(Vector3f(0, -1, 0), 0, kRendererTypeParticleSystem); // nobody listens to its type
    AddBox(Vector3f(0, 0, -60), 0, kRendererTypeMesh); // listened to, but not visible
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.rendererNodesCulled[kRendererTypeSprite].Register(&RecordTypeCallback<kRendererTypeSprite>);
    callbacks.rendererNodesCulled[kRendererTypeMesh].Register(&RecordTypeCallback<kRendererTypeMesh>);
    gTypeCallbackCalls.clear();
    CullingOutput output;
    Camera::Cull(camera, output);
    // Unregistering comes before the ASSERT, which leaves the test at once on failure and would
    // leave both listeners registered.
    callbacks.rendererNodesCulled[kRendererTypeSprite].Unregister(&RecordTypeCallback<kRendererTypeSprite>);
    callbacks.rendererNodesCulled[kRendererTypeMesh].Unregister(&RecordTypeCallback<kRendererTypeMesh>);

    ASSERT_EQ(gTypeCallbackCalls.size(), 1u) << "the mesh listener has no culled mesh renderer";
    EXPECT_EQ(gTypeCallbackCalls[0].type, kRendererTypeSprite);
    EXPECT_EQ(gTypeCallbackCalls[0].camera, &camera);
    EXPECT_EQ(gTypeCallbackCalls[0].renderers, (std::vector<BaseRenderer*> {&sprite, &otherSprite}));
    // Four of the six boxes are in view: two sprites, the default one and the particle system; the
    // other two lie behind the camera.
    EXPECT_EQ(output.visibleNodes.size(), 4u);
    // A list is filled only when its type has both a listener and a culled renderer: mesh lacks
    // the second, default and particle system the first.
    for (int type = 0; type < kRendererTypeCount; ++type)
        EXPECT_EQ(output.rendererTypeLists[type].empty(), type != kRendererTypeSprite) << "type " << type;
}

TEST_F(SceneCullingTest, WithoutListenersNoRendererTypeListIsCollected)
{
    Camera& camera = MakeCamera("unheard", Vector3f(0, 0, -10));
    for (uint8_t type : {kRendererTypeDefault, kRendererTypeMesh, kRendererTypeSprite, kRendererTypeParticleSystem})
        AddBox(Vector3f(float(type), 0, 0), 0, type);
    CullingOutput output;
    Camera::Cull(camera, output);
    EXPECT_EQ(output.visibleNodes.size(), 4u);
    for (int type = 0; type < kRendererTypeCount; ++type)
        EXPECT_TRUE(output.rendererTypeLists[type].empty()) << "type " << type;
}

// Enough visible renderers that the preparation splits into parallel ranges, each collecting
// its own part of the per-type lists.
TEST_F(SceneCullingTest, RendererTypeListsCollectedOnWorkersHoldEveryCulledRendererOnce)
{
    struct JobSystemScope
    {
        JobSystemScope()
        {
            // The member initializer has run before this body, so the flag tells whether a queue
            // existed beforehand.
            if (created)
                CreateJobSystem();
        }
        ~JobSystemScope()
        {
            // Destroyed only if made here; a job system that was there before is left alone. Being
            // a destructor, this also runs when an ASSERT ends the test early.
            if (created)
                DestroyJobSystem();
        }
        bool created = GetJobQueue() == nullptr;
    } jobs;
    ASSERT_GT(GetJobQueueWorkerThreadCount(), 0);
    {
        // The inner block ends the output's life while the job system still exists.
        Camera& camera = MakeCamera("many", Vector3f(0, 0, -50));
        std::vector<BaseRenderer*> sprites;
        // 500 above the limit for culling inline, so the work has to be split.
        const int count = kMaximumNodesCulledInline + 500;
        for (int i = 0; i < count; ++i)
        {
            const uint8_t type = i % 3 == 0 ? kRendererTypeSprite : kRendererTypeDefault;
            // Rows of 30 boxes, 0.2 apart in y, all at z 0. Box 31 is in column 1 of row 1: x = 1
            // - 15 = -14, y = 0.2 - 5 = -4.8.
            BoxRenderer& box = AddBox(Vector3f(float(i % 30) - 15.0f, float(i / 30) * 0.2f - 5.0f, 0), 0, type);
            if (type == kRendererTypeSprite)
                sprites.push_back(&box);
        }
        GetGlobalCallbacks().rendererNodesCulled[kRendererTypeSprite].Register(&RecordTypeCallback<kRendererTypeSprite>);
        gTypeCallbackCalls.clear();
        CullingOutput output;
        Camera::Cull(camera, output);
        GetGlobalCallbacks().rendererNodesCulled[kRendererTypeSprite].Unregister(&RecordTypeCallback<kRendererTypeSprite>);
        EXPECT_EQ(output.visibleNodes.size(), size_t(count));
        ASSERT_EQ(gTypeCallbackCalls.size(), 1u);
        std::vector<BaseRenderer*> received = gTypeCallbackCalls[0].renderers;
        // The order in which parallel ranges deliver is not part of the check. Sorted lists still
        // differ if a renderer is missing or comes twice.
        std::sort(received.begin(), received.end());
        std::sort(sprites.begin(), sprites.end());
        EXPECT_EQ(received, sprites);
    }
}

TEST_F(SceneCullingTest, OnlyAnInstalledFunctionFindsTheGameObjectOfARendererThatWantsOnWillRenderObject)
{
    Camera& camera = MakeCamera("will render", Vector3f(0, 0, -10));
    BoxRenderer& box = AddBox(Vector3f(0, 0, 0));
    // Set on the node by hand, as a BoxRenderer has no script that would ask for the message.
    GetRendererScene().GetNode(box.GetSceneHandle()).needsWillRenderMessage = 1;
    gWillRenderAsks.clear();
    // The cameras' own tests have no renderer components, so no function is installed.
    CullingOutput unhooked;
    Camera::Cull(camera, unhooked);
    // The renderer is listed even without a function; just the search for its GameObject is left
    // out.
    ASSERT_EQ(unhooked.willRenderRenderers.size(), 1u);
    EXPECT_TRUE(gWillRenderAsks.empty());

    SetRendererGameObjectFunction(&RecordWillRenderAsk);
    CullingOutput hooked;
    Camera::Cull(camera, hooked);
    SetRendererGameObjectFunction(nullptr);
    EXPECT_EQ(gWillRenderAsks, std::vector<BaseRenderer*> {&box});
}

TEST_F(SceneCullingTest, ACameraCullingAgainSeesWhatAFreshCameraSeesAfterEachChange)
{
    Camera& camera = MakeCamera("again", Vector3f(0, 0, -10));
    camera.SetCullingMask(~(1u << 5));
    BoxRenderer& centre = AddBox(Vector3f(0, 0, 0));
    BoxRenderer& side = AddBox(Vector3f(3, 0, 0));
    AddBox(Vector3f(0, 0, -20)); // behind the camera
    BoxRenderer& layered = AddBox(Vector3f(1, 1, 5), 4);
    // Returns the renderers in output order, so the comparison below covers order as well as
    // content.
    const auto visible = [](Camera& culling)
    {
        CullingOutput output;
        Camera::Cull(culling, output);
        std::vector<const BaseRenderer*> renderers;
        for (const VisibleNode& node : output.visibleNodes)
            renderers.push_back(node.renderer);
        return renderers;
    };
    // Centre, side and layered: layer 4 passes the mask, and the box at z -20 is behind the
    // camera.
    ASSERT_EQ(visible(camera).size(), 3u);
    const struct
    {
        const char* change;
        // Steps add up: each one acts on what the earlier ones left.
        std::function<void()> apply;
    } steps[] = {
        {"nothing", [] { }},
        {"a renderer moves behind the camera", [&] { side.MoveTo(Vector3f(3, 0, -30)); }},
        {"a renderer moves back into view", [&] { side.MoveTo(Vector3f(-2, 0, 2)); }},
        {"a node moves to a layer the camera skips",
            [&] { GetRendererScene().GetNode(layered.GetSceneHandle()).layer = 5; }},
        {"the camera stops skipping it", [&] { camera.SetCullingMask(~0u); }},
        {"a renderer stays out of culling", [&] { GetRendererScene().GetNode(centre.GetSceneHandle()).pendingRemoval = 1; }},
        {"the camera turns away", [&]
            {
                camera.GetGameObject().GetTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.0f));
            }},
        {"the camera moves", [&]
            {
                // Undoes the turn first. From z 3 the camera then has layered at z 5 ahead of it,
                // and centre and side behind.
                camera.GetGameObject().GetTransform()->SetLocalRotation(Quaternionf::identity);
                camera.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0, 0, 3));
            }},
    };
    for (const auto& step : steps)
    {
        step.apply();
        const std::vector<const BaseRenderer*> again = visible(camera);
        // Takes over position, rotation and mask, so anything the first camera wrongly kept from
        // its earlier culls would show as a difference.
        Camera& fresh = MakeCamera("fresh", camera.GetGameObject().GetTransform()->GetLocalPosition());
        fresh.GetGameObject().GetTransform()->SetLocalRotation(camera.GetGameObject().GetTransform()->GetLocalRotation());
        fresh.SetCullingMask(camera.GetCullingMask());
        EXPECT_EQ(again, visible(fresh)) << step.change;
    }
    // The flag was set without RemoveRenderer, so the node is in no pending list; clearing it lets
    // TearDown remove the node in the usual way.
    GetRendererScene().GetNode(centre.GetSceneHandle()).pendingRemoval = 0;
}
