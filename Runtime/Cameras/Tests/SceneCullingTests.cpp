#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <limits>
#include <memory>

namespace
{
// A renderer with fixed world bounds that counts its visibility notices.
class BoxRenderer : public BaseRenderer
{
public:
    explicit BoxRenderer(const AABB& box, int layer = 0)
        : BaseRenderer(kRendererTypeDefault)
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

class SceneCullingTest : public CameraTest
{
protected:
    void TearDown() override
    {
        for (auto& renderer : m_Renderers)
            GetRendererScene().RemoveRenderer(renderer->GetSceneHandle());
        m_Renderers.clear();
        CameraTest::TearDown();
    }
    BoxRenderer& AddBox(const Vector3f& centre, int layer = 0)
    {
        auto renderer = std::make_unique<BoxRenderer>(AABB(centre, Vector3f(0.5f, 0.5f, 0.5f)), layer);
        const SceneHandle handle = GetRendererScene().AddRenderer(*renderer);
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
    AddBox(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    AddBox(Vector3f(0, std::numeric_limits<float>::infinity(), 0));
    BoxRenderer& fine = AddBox(Vector3f(0, 0, 0));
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
