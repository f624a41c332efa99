/*
 * Drives the global render manager and checks which cameras it renders, in which order, and what
 * happens when the set of cameras changes in the middle of a pass. RecordCameraRender, registered
 * on the cameraRender callback by the fixture, appends the ID of a rendered camera to gRendered
 * and then runs gDuringRender if a test has set it. RenderFrame clears the record and runs the
 * off-screen pass before the one for display 0; tests that run a pass directly have to clear the
 * record themselves.
 */
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <functional>

namespace
{
std::vector<int32_t> gRendered;
std::function<void(Camera&)> gDuringRender;

// The ID is stored before the hook runs, so nothing the hook does to the cameras can keep this one
// off the record.
void RecordCameraRender(Camera& camera)
{
    gRendered.push_back(camera.GetInstanceID());
    if (gDuringRender)
        gDuringRender(camera);
}

class RenderManagerTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        gRendered.clear();
        gDuringRender = nullptr;
        GetGlobalCallbacks().cameraRender.Register(&RecordCameraRender);
    }
    // The hook is dropped because its lambda may hold references to locals of the finished test.
    // Recording stops before the base class tears down.
    void TearDown() override
    {
        GetGlobalCallbacks().cameraRender.Unregister(&RecordCameraRender);
        gDuringRender = nullptr;
        CameraTest::TearDown();
    }
    std::vector<int32_t> RenderFrame()
    {
        gRendered.clear();
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderCameras(0);
        return gRendered;
    }
};
} // namespace

TEST_F(RenderManagerTest, EqualDepthsRenderInTheOrderTheyWereAdded)
{
    Camera& first = MakeCamera("first", Vector3f(0, 0, 0), 0.0f);
    Camera& back = MakeCamera("back", Vector3f(0, 0, 0), -1.0f);
    Camera& second = MakeCamera("second", Vector3f(0, 0, 0), 0.0f);
    const std::vector<int32_t> expected {back.GetInstanceID(), first.GetInstanceID(), second.GetInstanceID()};
    EXPECT_EQ(RenderFrame(), expected);

    // Re-adding moves a camera instead of listing it twice.
    GetRenderManager().AddCamera(&back);
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras().size(), 3u);
    // A depth change re-sorts.
    back.SetDepth(5.0f);
    // Depth 5 puts back last, while first and second, both at 0, keep the order in which they were
    // added.
    const std::vector<int32_t> resorted {first.GetInstanceID(), second.GetInstanceID(), back.GetInstanceID()};
    EXPECT_EQ(RenderFrame(), resorted);
}

TEST_F(RenderManagerTest, ACameraAddedWhileRenderingJoinsTheNextFrame)
{
    Camera& main = MakeCamera("main");
    Camera& late = MakeCamera("late", Vector3f(0, 0, 0), 1.0f);
    late.SetEnabled(false);
    gDuringRender = [&late](Camera&) { late.SetEnabled(true); };
    EXPECT_EQ(RenderFrame(), std::vector<int32_t> {main.GetInstanceID()});
    gDuringRender = nullptr;
    const std::vector<int32_t> both {main.GetInstanceID(), late.GetInstanceID()};
    EXPECT_EQ(RenderFrame(), both);

    // A camera removed while rendering is still walked (and, being enabled, rendered) this pass,
    // then gone.
    gDuringRender = [&late](Camera& camera) {
        // The hook also runs when late itself renders, so the condition limits the removal to
        // main's turn, when late is still ahead in the pass.
        if (&camera != &late)
            GetRenderManager().RemoveCamera(&late);
    };
    EXPECT_EQ(RenderFrame(), both);
    gDuringRender = nullptr;
    EXPECT_EQ(RenderFrame(), std::vector<int32_t> {main.GetInstanceID()});
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraMakesTheFirstOnscreenCameraCurrent)
{
    Camera& a = MakeCamera("a", Vector3f(0, 0, 0), 0.0f);
    Camera& b = MakeCamera("b", Vector3f(0, 0, 0), 1.0f);
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(&b);
    b.SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCamera(), &a);
    manager.SetCurrentCamera(&a);
    // With b already disabled, no on-screen camera is left to take over, so the current camera
    // becomes null.
    a.SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCamera(), nullptr);
}

TEST_F(RenderManagerTest, ATargetTextureCameraRendersOnlyOffscreen)
{
    Camera& screen = MakeCamera("screen");
    Camera& offscreen = MakeCamera("offscreen", Vector3f(0, 0, 0), -10.0f);
    auto* texture = static_cast<RenderTexture*>(
        Object::CreateByClassID(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetWidth(32);
    texture->SetHeight(32);
    offscreen.SetTargetTexture(texture);

    // The passes are run one at a time instead of through RenderFrame, to show which of them
    // renders which camera.
    gRendered.clear();
    GetRenderManager().RenderCameras(0);
    EXPECT_EQ(gRendered, std::vector<int32_t> {screen.GetInstanceID()});
    gRendered.clear();
    GetRenderManager().RenderOffscreenCameras();
    EXPECT_EQ(gRendered, std::vector<int32_t> {offscreen.GetInstanceID()});
    // A camera of another display is not rendered by display 0.
    screen.SetTargetDisplay(1);
    gRendered.clear();
    GetRenderManager().RenderCameras(0);
    EXPECT_TRUE(gRendered.empty());
    // A run in batch mode has no display: it renders both lists, the off-screen one first.
    gRendered.clear();
    ASSERT_NE(GetPlayerLoopServices().renderCamerasBatchMode, nullptr);
    GetPlayerLoopServices().renderCamerasBatchMode();
    // The screen camera is rendered although it now targets display 1.
    const std::vector<int32_t> batch {offscreen.GetInstanceID(), screen.GetInstanceID()};
    EXPECT_EQ(gRendered, batch);

    // The camera outlives the texture here, so it has to let go of it before the texture is
    // destroyed.
    offscreen.SetTargetTexture(nullptr);
    DestroyObjectNow(texture);
}

TEST_F(RenderManagerTest, ACameraDisabledDuringItsCullingIsNotRendered)
{
    Camera& camera = MakeCamera("disabled-in-cull");
    // "OnPreCull" reaches the game object before culling; a script there may switch the camera
    // off. Stand in for it by disabling through the culling phase's global hook.
    struct Disabler
    {
        static void AfterCulling(CullResults&, const SceneCullingParameters& parameters)
        {
            if (parameters.camera != nullptr)
                parameters.camera->SetEnabled(false);
        }
    };
    // The fixture unregisters only RecordCameraRender, so this hook must be taken off in the test
    // itself, or it would go on disabling cameras in later tests.
    GetGlobalCallbacks().afterCulling.Register(&Disabler::AfterCulling);
    EXPECT_TRUE(RenderFrame().empty());
    GetGlobalCallbacks().afterCulling.Unregister(&Disabler::AfterCulling);
    // Shows that the hook did run for this camera; an empty record alone could also mean that it
    // was never culled.
    EXPECT_FALSE(camera.GetEnabled());
}
