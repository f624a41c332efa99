/*
 * Drives cameras through Cull, Render and DoRender on a recording graphics device, then checks the
 * device, the culling output and the log. Most tests cull into a CullingOutput and pass that same
 * output on to the render, which depends on its culled flag. Some install a global hook: an
 * afterCulling callback, a render loop function or a GI update function. Those hooks are plain
 * functions without captures, so they share data with their test through file-level variables or
 * their arguments, and the test removes its hook before ending so that later tests do not inherit
 * it.
 */
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
// The callback receives only results and parameters, so the test names the camera here before
// registering CullAgain.
Camera* gReentered = nullptr;

// Runs as an afterCulling callback, while the outer cull is still in progress. It culls into an
// output of its own, which leaves the outer output to the outer call.
void CullAgain(CullResults&, const SceneCullingParameters&)
{
    CullingOutput nested;
    Camera::Cull(*gReentered, nested);
}

// Installed as the render loop, so it runs while the camera is rendering. If the nested render
// were accepted, it would reach this function again and recurse without end.
void RenderAgain(int, CullingOutput& output, Camera& camera)
{
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
}

Vector4f BuiltinVectorValue(const char* name)
{
    // The lookup's result is not checked here, so callers must pass the name of a known builtin
    // vector: index goes straight into the device's array.
    int index = -1;
    FindBuiltinVector(name, index);
    return GetCamerasTestDevice().GetBuiltinParams().vectors[index];
}

// A scene renderer whose world bounds sit where a test puts them.
class MovableRenderer : public BaseRenderer
{
public:
    MovableRenderer()
        : BaseRenderer(kRendererTypeMesh)
    {
    }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override { m_WorldAABB = AABB(m_Center, Vector3f(1, 1, 1)); }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    // Changes only the centre and the dirty flag. The world box stays at the old place until
    // UpdateTransformInfo runs, and the scene is not told, so a test must also call
    // MarkNodeBoundsDirty.
    void MoveTo(const Vector3f& center)
    {
        m_Center = center;
        m_BoundsDirty = true;
    }

    Vector3f m_Center = Vector3f(0, 0, 0);
    // Stays -1 until the handle returned by AddRenderer is stored here.
    int m_Handle = -1;
};

using CameraCullRenderTest = CameraTest;
} // namespace

// The nested cull must log once and return without disturbing the outer one, which still marks its
// output as culled and leaves the culling state.
TEST_F(CameraCullRenderTest, RecursiveCullingIsRefused)
{
    Camera& camera = MakeCamera("recursive");
    gReentered = &camera;
    LogMessageCapture messages;
    GetGlobalCallbacks().afterCulling.Register(&CullAgain);
    CullingOutput output;
    Camera::Cull(camera, output);
    // The callback list is global: left registered, CullAgain would run in the culls of later
    // tests too.
    GetGlobalCallbacks().afterCulling.Unregister(&CullAgain);
    EXPECT_EQ(messages.Count("Recursive culling with the same camera is not possible."), 1);
    EXPECT_TRUE(output.culled) << "the outer cull finishes";
    EXPECT_FALSE(camera.IsCulling());
}

TEST_F(CameraCullRenderTest, RenderingFromARenderingCameraIsRefused)
{
    Camera& camera = MakeCamera("rerender");
    CullingOutput output;
    // The output has to be culled first, or Render would stop before calling the loop function and
    // the nested render would never be tried.
    Camera::Cull(camera, output);
    LogMessageCapture messages;
    SetCameraRenderLoopFunction(&RenderAgain);
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    // Null removes the loop function, which would otherwise re-enter the render of later cameras.
    SetCameraRenderLoopFunction(nullptr);
    EXPECT_EQ(messages.Count("Attempting to render from a camera that is currently rendering. Create a copy of the "
                             "camera (Camera.CopyFrom) if you wish to do this."),
        1);
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraCullRenderTest, AnUnculledOutputRendersNothing)
{
    Camera& camera = MakeCamera("unculled");
    // Disabling the camera is what makes Cull leave the output unculled.
    camera.SetEnabled(false);
    CullingOutput output;
    Camera::Cull(camera, output);
    EXPECT_FALSE(output.culled);
    // Taken just before the render, so an equal count afterwards means that Render itself cleared
    // nothing.
    const int clears = GetCamerasTestDevice().Count("Clear");
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    EXPECT_EQ(GetCamerasTestDevice().Count("Clear"), clears);
}

TEST_F(CameraCullRenderTest, RenderSetsViewportMatricesAndPerCameraValues)
{
    Camera& camera = MakeCamera("values", Vector3f(1, 2, 3));
    // The left half of the target. The viewport expected below is 320 by 360, which is 0.5 of a
    // width of 640 at full height.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    camera.SetClearFlags(Camera::kClearSolidColor);
    CullingOutput output;
    Camera::Cull(camera, output);
    const int clears = GetCamerasTestDevice().Count("Clear");
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);

    RecordingGfxDevice& device = GetCamerasTestDevice();
    EXPECT_EQ(device.GetViewport().width, 320);
    EXPECT_EQ(device.GetViewport().height, 360);
    // Compared byte for byte, so even a rounding difference between the camera's matrix and the
    // device's fails.
    EXPECT_EQ(std::memcmp(&device.GetViewMatrix(), &camera.GetWorldToCameraMatrix(), sizeof(Matrix4x4f)), 0);
    const Vector4f position = BuiltinVectorValue("_WorldSpaceCameraPos");
    EXPECT_EQ(Vector3f(position.x, position.y, position.z), Vector3f(1, 2, 3));
    const Vector4f screen = BuiltinVectorValue("_ScreenParams");
    EXPECT_FLOAT_EQ(screen.x, 320.0f);
    // One plus the reciprocal of the viewport's height, 360, not of its width, 320.
    EXPECT_FLOAT_EQ(screen.w, 1.0f + 1.0f / 360.0f);
    const Vector4f projection = BuiltinVectorValue("_ProjectionParams");
    // The test sets no clip planes, so these are the near and far distances the camera starts
    // with.
    EXPECT_FLOAT_EQ(projection.y, 0.3f);
    EXPECT_FLOAT_EQ(projection.z, 1000.0f);
    // Without render loops the camera still clears its half of the screen: an inset viewport
    // clears with the clear shader's quad, so the device's own clear is not used.
    EXPECT_EQ(device.Count("Clear"), clears);
    // Render leaves its camera current after it returns.
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &camera);
}

TEST_F(CameraCullRenderTest, WithoutTheRenderLoopsACameraHasNoLoopStateAndOnlyClears)
{
    // The cameras' own tests register no render loops, so every hook is missing.
    ASSERT_EQ(GetRenderLoopHooks().createContext, nullptr);
    // These checks are fatal because a registered loop could draw or clear by itself, and the
    // counts below would then prove nothing.
    ASSERT_EQ(GetRenderLoopHooks().renderLoop, nullptr);
    Camera& camera = MakeCamera("unhooked");
    camera.SetClearFlags(Camera::kClearSkybox);
    CullingOutput output;
    Camera::Cull(camera, output);
    RecordingGfxDevice& device = GetCamerasTestDevice();
    // No inset viewport is set here, so the device's own Clear is used and the count rises by
    // exactly one, unlike for the half-width camera in the test above.
    const int clears = device.Count("Clear");
    const size_t draws = device.m_Draws.size();
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    // Called directly as well, to show that asking for the skybox without a hook draws nothing.
    camera.RenderSkybox();
    EXPECT_EQ(device.Count("Clear"), clears + 1);
    EXPECT_EQ(device.m_Draws.size(), draws) << "no loop, skybox or image effect drew";
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraCullRenderTest, ZBufferParamsOfAZeroNearPlane)
{
    Camera& camera = MakeCamera("zbuffer");
    camera.SetOrthographic(true);
    // Far divided by a zero near has no finite value. The expected numbers use a ratio of 50, the
    // far distance itself: x = 1 - 50 = -49, y = 50, z = -49 / 50 = -0.98 and w = 50 / 50 = 1.
    camera.SetNear(0.0f);
    camera.SetFar(50.0f);
    CameraRenderParams params;
    camera.BuildRenderParams(params);
    camera.SetCameraShaderProperties(GetDefaultPassContext(), params);
    const Vector4f z = BuiltinVectorValue("_ZBufferParams");
    EXPECT_FLOAT_EQ(z.x, 1.0f - 50.0f);
    EXPECT_FLOAT_EQ(z.y, 50.0f);
    EXPECT_FLOAT_EQ(z.z, (1.0f - 50.0f) / 50.0f);
    EXPECT_FLOAT_EQ(z.w, 1.0f);
    const Vector4f ortho = BuiltinVectorValue("radir_OrthoParams");
    EXPECT_FLOAT_EQ(ortho.w, 1.0f);

    camera.SetOrthographic(false);
    // With a usable near plane the ratio is the real one: 50 / 0.5 = 100 for y, and 100 / 50 = 2
    // for w. The same params object is filled again, so no orthographic value may survive in it,
    // and the ortho flag in w must fall back to 0.
    camera.SetNear(0.5f);
    camera.BuildRenderParams(params);
    camera.SetCameraShaderProperties(GetDefaultPassContext(), params);
    const Vector4f perspective = BuiltinVectorValue("_ZBufferParams");
    EXPECT_FLOAT_EQ(perspective.y, 100.0f);
    EXPECT_FLOAT_EQ(perspective.w, 100.0f / 50.0f);
    EXPECT_FLOAT_EQ(BuiltinVectorValue("radir_OrthoParams").w, 0.0f);
}

// Every camera's shader set-up writes the time values of the current time: shaders that animate
// with "_Time" would stand still at the start-up values otherwise.
TEST_F(CameraCullRenderTest, TheCameraSetUpWritesTheCurrentShaderTime)
{
    Camera& camera = MakeCamera("time");
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("_Time", index));
    // A value that no time can produce: at t = 9 the set-up would write 0.45, 9, 18, 27. If the
    // vector is not written, the comparison is bound to fail.
    GetCamerasTestDevice().GetBuiltinParams().vectors[index] = Vector4f(9, 9, 9, 9);
    CameraRenderParams params;
    camera.BuildRenderParams(params);
    camera.SetCameraShaderProperties(GetDefaultPassContext(), params);
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the expected time is zero, which still differs from the nines stored
    // above.
    const float t = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    EXPECT_EQ(BuiltinVectorValue("_Time"), Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t));
}

// A shader queued for a reset while one camera renders is reset when that camera's render ends,
// not only in the frame's clean-up.
TEST_F(CameraCullRenderTest, ACamerasRenderAppliesTheQueuedShaderChanges)
{
    Shader* shader = MakeTestShader("Test/Queued", 1);
    // The reset shows only as IsSupported turning from true to false, so a shader that starts out
    // unsupported cannot show it.
    if (!shader->IsSupported())
        GTEST_SKIP() << "the recording device builds no programs here";
    Camera& camera = MakeCamera("queued");
    CullingOutput output;
    Camera::Cull(camera, output);
    // Queued after the cull, so the render that follows is the step that has to apply it.
    Shader::QueueForReset(shader);
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    EXPECT_FALSE(shader->IsSupported());
    DestroyObjectNow(shader);
}

TEST_F(CameraCullRenderTest, CullingFillsPlanesAndLayerDistances)
{
    Camera& camera = MakeCamera("planes", Vector3f(0, 0, -10));
    // A layer left at zero uses the far distance. With the camera at z = -10, layer 0 ends at -10
    // + 1000 = 990, while layer 3, with its own 25, ends at -10 + 25 = 15.
    float distances[32] = {};
    distances[3] = 25.0f;
    camera.SetLayerCullDistances(distances);
    CullingOutput output;
    Camera::Cull(camera, output);
    const SceneCullingParameters& parameters = output.sceneCullParameters;
    // Fatal, because planes 4 and 5 are read next.
    ASSERT_EQ(parameters.planeCount, 6);
    // Near plane 0.3 in front of the camera facing forward; far plane 1000 ahead facing back.
    EXPECT_NEAR(parameters.planes[4].GetDistanceToPoint(Vector3f(0, 0, -9.7f)), 0.0f, 1e-4f);
    EXPECT_NEAR(parameters.planes[5].GetDistanceToPoint(Vector3f(0, 0, 990.0f)), 0.0f, 1e-2f);
    EXPECT_EQ(parameters.layerCullMode, kLayerCullPlanar);
    // Planar: base (the far plane's offset without the far distance) + the layer's distance.
    EXPECT_NEAR(parameters.layerCullDistances[3], -10.0f + 25.0f, 1e-3f);
    EXPECT_NEAR(parameters.layerCullDistances[0], -10.0f + 1000.0f, 1e-3f);
    EXPECT_EQ(output.renderingPath, 1);
}

TEST_F(CameraCullRenderTest, DepthTextureIsNamedPointFilteredAndPublished)
{
    Camera& camera = MakeCamera("depth");
    camera.SetDepthTextureMode(1);
    CullingOutput output;
    // No cull runs in this test, so the rendering path that UpdateDepthTextures receives is set by
    // hand.
    output.renderingPath = 1;
    ShaderPassContext context;
    camera.UpdateDepthTextures(context, output);
    RenderTexture* depth = camera.GetDepthTexture();
    ASSERT_NE(depth, nullptr);
    EXPECT_STREQ(depth->GetName(), "Camera DepthTexture");
    EXPECT_EQ(depth->GetSettings().m_FilterMode, 0);
    // Both names must lead to the same texture. A negative slot means the context holds no texture
    // under that name, so the check is fatal before the slot is used.
    for (const char* name : {"_CameraDepthTexture", "_LastCameraDepthTexture"})
    {
        int32_t id = -1;
        FastPropertyName::Init(id, name);
        const int slot = context.properties.FindTexture(id);
        ASSERT_GE(slot, 0) << name;
        EXPECT_EQ(context.properties.GetTexEnvData(slot).textureID, depth->GetTextureID()) << name;
    }
    // No Render call ends this camera's frame, so the test gives the textures back itself.
    camera.ReleaseFrameTextures();
}

TEST_F(CameraCullRenderTest, ACamerasOwnOneFrameRenderersAreCulledOnlyByItAndGoneAfterItRenders)
{
    Camera& owner = MakeCamera("owner", Vector3f(0, 0, -10));
    // Placed exactly like the owner, so a batch visible to one camera would be visible to the
    // other. Only the list it belongs to can make the difference.
    Camera& other = MakeCamera("other", Vector3f(0, 0, -10));
    List<IntermediateRenderer> batches;
    // Each batch is linked into two lists, the local one and the camera's own. Destroying it must
    // empty both, which is why the checks below look at both.
    auto addBatch = [&](Camera& camera)
    {
        return CanvasBatchIntermediateRenderer::Create(batches, nullptr, nullptr, 24, nullptr, Matrix4x4f::identity, 1,
            AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 0, 0, false, &camera.GetIntermediateRenderers());
    };
    addBatch(owner);
    // Culls without rendering, so the batch is still there for the next call.
    auto visibleOwnRenderers = [](Camera& camera)
    {
        CullingOutput output;
        Camera::Cull(camera, output);
        return output.results.lists[kCullingCameraIntermediateNodes].size;
    };
    EXPECT_EQ(visibleOwnRenderers(owner), 1);
    EXPECT_EQ(visibleOwnRenderers(other), 0);

    // Between stereo eyes the renderers stay; the last render of the frame destroys them.
    CullingOutput output;
    Camera::Cull(owner, output);
    Camera::Render(
        owner, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget | kRenderFlagKeepIntermediateRenderers);
    EXPECT_EQ(owner.GetIntermediateRenderers().GetCount(), 1u);
    // A fresh cull for the second render, this time without the keep flag, so the batch goes when
    // that render ends.
    CullingOutput last;
    Camera::Cull(owner, last);
    Camera::Render(owner, last, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    EXPECT_EQ(owner.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_TRUE(batches.empty());

    // A frame that renders no camera still ends with every list empty.
    addBatch(other);
    ClearAllIntermediateRenderers();
    EXPECT_EQ(other.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_TRUE(batches.empty());

    // So does a graphics device event: no one-frame renderer keeps device buffers across it.
    addBatch(owner);
    GetGlobalCallbacks().graphicsDeviceEvent.Invoke(1, 0);
    EXPECT_TRUE(batches.empty());
}

namespace
{
// Set back to zero before each case, so every expected count stands alone.
int gGIUpdates = 0;
void CountGIUpdate(Camera&)
{
    ++gGIUpdates;
}
} // namespace

TEST_F(CameraCullRenderTest, AFrameThatDrawsNothingSettlesMovedBoundsAndDropsTheCamerasOneFrameRenderers)
{
    Camera& camera = MakeCamera("camera");
    List<IntermediateRenderer> batches;
    CanvasBatchIntermediateRenderer::Create(batches, nullptr, nullptr, 24, nullptr, Matrix4x4f::identity, 1,
        AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 0, 0, false, &camera.GetIntermediateRenderers());
    RendererScene& scene = GetRendererScene();
    MovableRenderer renderer;
    renderer.m_Handle = scene.AddRenderer(renderer);
    // Settles the bounds left pending by adding the renderer, so that the move below is what
    // UpdateWithoutRendering has to handle.
    scene.UpdateDirtyBounds();
    renderer.MoveTo(Vector3f(5, 0, 0));
    // MoveTo marks only the renderer. The scene updates the nodes on its own dirty list, so the
    // node has to be put there too.
    scene.MarkNodeBoundsDirty(renderer.m_Handle);

    GetRenderManager().UpdateWithoutRendering();
    EXPECT_TRUE(scene.GetDirtyBounds().empty());
    EXPECT_EQ(scene.GetBounds()[renderer.m_Handle].m_Center, Vector3f(5, 0, 0)) << "the moved bounds are in the scene";
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_TRUE(batches.empty());
    // The renderer lives on this function's stack and must leave the scene before it is destroyed.
    scene.RemoveRenderer(renderer.m_Handle);
}

TEST_F(CameraCullRenderTest, TheGIUpdateRunsAfterEnabledAndStandaloneRendersOnly)
{
    Camera& camera = MakeCamera("gi");
    SetCameraGIUpdateFunction(&CountGIUpdate);
    // Enabled alone gives one update and disabled alone gives none. The standalone flag brings the
    // update back for a disabled camera.
    const struct
    {
        bool enabled;
        uint32_t flags;
        int expected;
    } cases[] = {{true, kRenderFlagSetTarget, 1}, {false, kRenderFlagSetTarget, 0},
        {false, kRenderFlagSetTarget | kRenderFlagStandalone, 1}};
    for (const auto& c : cases)
    {
        gGIUpdates = 0;
        camera.SetEnabled(c.enabled);
        CullingOutput output;
        Camera::Cull(camera, output);
        // Culling a disabled camera leaves this false, and the render would then stop early.
        // Forcing it makes the enabled state and the flags the only things that decide the count.
        output.culled = true;
        Camera::DoRender(camera, output, nullptr, c.flags);
        EXPECT_EQ(gGIUpdates, c.expected) << "enabled " << c.enabled << " flags " << c.flags;
    }
    SetCameraGIUpdateFunction(nullptr);
    // The last two cases leave the camera disabled.
    camera.SetEnabled(true);
}
