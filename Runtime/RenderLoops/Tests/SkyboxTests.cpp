// The sky meshes, the sky projection and the sky draws on the recording device.
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/RenderLoops/Skybox.h"
#include "Runtime/RenderLoops/SkyboxRendering.h"
#include "Runtime/RenderLoops/Tests/FixedEyesVRModule.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderDef/RuntimeShader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The pass count leaves out the grab pass, which is put ahead of the ordinary ones when grabFirst
// is set. The caller destroys the returned shader.
Shader* MakeSkyShader(int passes, bool grabFirst)
{
    return MakeTestShader("Test/Sky", passes, "", grabFirst ? "GrabPass { } " : "");
}
} // namespace

TEST(Skybox, TheSphereIsUnitDirectionsRefinedTowardsTheHorizon)
{
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    BuildSkyboxSphere(vertices);
    // The vertices form a plain triangle list without indices, so their number has to divide by
    // three.
    ASSERT_EQ(vertices.size() % 3, 0u);
    // 512 triangles after three subdivisions; the horizon refinements split some into three.
    EXPECT_GT(vertices.size(), 512u * 3u);
    int nearHorizon = 0;
    for (const Vector3f& v : vertices)
    {
        EXPECT_NEAR(Magnitude(v), 1.0f, 1e-5f);
        nearHorizon += std::fabs(v.y) < 0.25f ? 1 : 0;
    }
    // A second build must give the same number of vertices, because the draw test below builds its
    // own copy to learn how many the sky draw should use.
    dynamic_array<Vector3f> again(kMemTempAlloc);
    BuildSkyboxSphere(again);
    EXPECT_EQ(again.size(), vertices.size());
    EXPECT_GT(nearHorizon, 0);
}

TEST_F(CameraTest, TheSkyProjectionKeepsTheSkyInsideTheDepthRange)
{
    Camera& camera = MakeCamera("Sky");
    camera.SetNear(0.3f);
    camera.SetFar(1000.0f);
    // The sky uses a near plane a hundred times closer than the camera's: 0.3 becomes 0.003, the
    // factor in the depth offset checked below.
    const float skyNear = camera.GetNear() * 0.01f;
    for (bool orthographic : {false, true})
    {
        camera.SetOrthographic(orthographic);
        Matrix4x4f p = BuildSkyboxProjection(camera, skyNear);
        // The float is compared bit for bit, since its small distance from -1 is the point of the
        // test. The pattern is about -0.999999, so a point at distance d gets the depth 0.999999 -
        // 0.006 / d, which stays below 1 however far away the sky is.
        uint32_t bits = 0;
        std::memcpy(&bits, &p.Get(2, 2), sizeof(bits));
        EXPECT_EQ(bits, 0xBF7FFFEFu);
        // Clip w comes from the view depth in both modes, so an orthographic camera also gets a
        // perspective sky.
        EXPECT_EQ(p.Get(3, 2), -1.0f);
        EXPECT_FLOAT_EQ(p.Get(2, 3), -1.999999f * 0.003f);
        if (orthographic)
        {
            EXPECT_EQ(p.Get(0, 0), 1.0f);
            EXPECT_EQ(p.Get(3, 3), 1.0f);
        }
        else
        {
            // A perspective camera keeps its field of view: the vertical scale must match the
            // camera's own projection rebuilt for the closer near plane.
            EXPECT_FLOAT_EQ(p.Get(1, 1), camera.ProjectionForNearPlane(skyNear).Get(1, 1));
        }
    }
}

// A six-pass sky draws one cube face per pass; any other draws the sphere with every pass but
// grabs.
TEST_F(CameraTest, SixPassSkiesDrawTheCubeFacesAndOthersTheSphere)
{
    Camera& camera = MakeCamera("Sky");
    RecordingGfxDevice& device = GetCamerasTestDevice();
    Shader* six = MakeSkyShader(6, false);
    Shader* sphere = MakeSkyShader(2, true);
    if (!six->IsSupported() || !sphere->IsSupported())
        GTEST_SKIP() << "the recording device builds no programs here";
    Radir::Material* sixMaterial = Radir::Material::CreateMaterial(*six, 0);
    Radir::Material* sphereMaterial = Radir::Material::CreateMaterial(*sphere, 0);

    // The device keeps appending to its draw list, so it is emptied before each sky whose draws
    // are counted.
    device.m_Draws.clear();
    RenderSkybox(sixMaterial, camera);
    ASSERT_EQ(device.m_Draws.size(), 6u);
    // The six faces share one vertex buffer with six vertices each, so face 5 starts at vertex 30.
    // The stride tells the two meshes apart: 24 bytes for the cube, 28 for the sphere.
    for (int face = 0; face < 6; ++face)
    {
        ASSERT_EQ(device.m_Draws[size_t(face)].ranges.size(), 1u);
        EXPECT_EQ(device.m_Draws[size_t(face)].ranges[0].firstVertex, face * 6);
        EXPECT_EQ(device.m_Draws[size_t(face)].ranges[0].vertexCount, 6);
        EXPECT_EQ(device.m_Draws[size_t(face)].streams[0].stride, 24u);
    }

    device.m_Draws.clear();
    RenderSkybox(sphereMaterial, camera);
    ASSERT_EQ(device.m_Draws.size(), 2u) << "the grab pass is skipped";
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    BuildSkyboxSphere(vertices);
    EXPECT_EQ(device.m_Draws[0].ranges[0].vertexCount, int(vertices.size()));
    EXPECT_EQ(device.m_Draws[0].streams[0].stride, 28u);

    // Six passes, but the shader's exclusion flag set: the sphere with each pass.
    Shader* flagged = MakeTestShader("Test/SkyFlagged", 6, "", "Tags { \"IgnoreProjector\"=\"true\" } ");
    // Without this check, a tag that failed to parse would show up only as a wrong mesh further
    // down.
    ASSERT_TRUE(flagged->GetRuntimeShader()->ignoreProjector);
    Radir::Material* flaggedMaterial = Radir::Material::CreateMaterial(*flagged, 0);
    device.m_Draws.clear();
    RenderSkybox(flaggedMaterial, camera);
    ASSERT_EQ(device.m_Draws.size(), 6u);
    EXPECT_EQ(device.m_Draws[0].streams[0].stride, 28u) << "the sphere's vertices";

    device.m_Draws.clear();
    // A null material is accepted and draws nothing.
    RenderSkybox(nullptr, camera);
    EXPECT_TRUE(device.m_Draws.empty());
    // The sky meshes outlive a single draw, so the test releases them itself. The materials are
    // then destroyed ahead of the shaders they were created from.
    ReleaseSkyboxMeshes();
    for (Object* object :
        std::initializer_list<Object*> {sixMaterial, sphereMaterial, flaggedMaterial, six, sphere, flagged})
        DestroyObjectNow(object);
}

// Under "-runNativeTests" the sphere's buffers go after every sphere draw (and come back with the
// next); otherwise they stay from one draw to the next.
TEST_F(CameraTest, ANativeTestRunReleasesTheSkyMeshesAfterTheSphere)
{
    Camera& camera = MakeCamera("Sky");
    RecordingGfxDevice& device = GetCamerasTestDevice();
    Shader* sphere = MakeSkyShader(1, false);
    if (!sphere->IsSupported())
        GTEST_SKIP() << "the recording device builds no programs here";
    Radir::Material* material = Radir::Material::CreateMaterial(*sphere, 0);
    // Meshes left by an earlier draw would hide the first creation counted below.
    ReleaseSkyboxMeshes();
    for (const bool nativeTests : {false, true})
    {
        SCOPED_TRACE(nativeTests);
        const char* arguments[] = {"player", "-runNativeTests"};
        // The argument count decides whether the flag is seen: with 1, only the program name is
        // passed.
        SetupCommandLineArguments(nativeTests ? 2 : 1, arguments);
        // The device's counters keep running, so each pass compares against the values taken here.
        // Two draws create one buffer and delete none normally; in a native test run each draw
        // creates and deletes its own, giving two of both.
        const int created = device.Count("CreateVertexBuffer");
        const int deleted = device.Count("DeleteBuffer");
        RenderSkybox(material, camera);
        RenderSkybox(material, camera);
        EXPECT_EQ(device.Count("CreateVertexBuffer") - created, nativeTests ? 2 : 1);
        EXPECT_EQ(device.Count("DeleteBuffer") - deleted, nativeTests ? 2 : 0);
        // This release comes after the counts are read, so it does not add to them, and it leaves
        // the next pass without a buffer.
        ReleaseSkyboxMeshes();
    }
    // The command line is global state; emptying it keeps the flag from reaching later tests.
    SetupCommandLineArguments(0, nullptr);
    DestroyObjectNow(material);
    DestroyObjectNow(sphere);
}

// An enabled Skybox on the camera's game object wins over the render settings' material; a
// disabled one or one without a material leaves the settings' sky.
TEST_F(CameraTest, TheCamerasOwnSkyboxWinsWhileEnabled)
{
    Radir::GameObject* gameObject = CreateGameObject("Sky", "Transform", "Camera", "Skybox", nullptr);
    m_GameObjects.push_back(gameObject);
    auto* camera = static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID));
    auto* skybox = static_cast<Skybox*>(gameObject->GetComponentByClass(Skybox::kClassID));
    ASSERT_NE(skybox, nullptr);
    // The sky from the render settings is read first and used as the reference, so the test does
    // not depend on which material that is, or on there being one.
    const Radir::Material* settings = GetCameraSkyboxMaterial(*camera);
    Shader* shader = MakeSkyShader(1, false);
    Radir::Material* own = Radir::Material::CreateMaterial(*shader, 0);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), settings) << "no material yet";
    // From here the component has a material and is enabled, the two conditions for it to win.
    // Disabling it below takes away one of them while the material stays set.
    skybox->m_Material = own;
    EXPECT_EQ(GetSkyboxComponentMaterial(*skybox), own);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), own);
    skybox->SetEnabled(false);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), settings);
    DestroyObjectNow(own);
    DestroyObjectNow(shader);
}

namespace
{
// The render loop hook is a plain function pointer and carries no data, so the material reaches
// the callback through this global.
Radir::Material* gStereoSky = nullptr;
void DrawStereoSky(int, CullingOutput&, Camera& camera)
{
    RenderSkybox(gStereoSky, camera);
}
} // namespace

// In stereo, a VR device that draws no sky keeps the eye's projection and the sky shrinks inside
// the far plane; one that draws it gets the usual huge sky with its own projection.
TEST_F(CameraTest, AStereoEyeWithoutSkySupportKeepsItsProjection)
{
    Camera& camera = MakeCamera("Sky");
    camera.SetFar(100.0f);
    RecordingGfxDevice& device = GetCamerasTestDevice();
    Shader* six = MakeSkyShader(6, false);
    if (!six->IsSupported())
        GTEST_SKIP() << "the recording device builds no programs here";
    gStereoSky = Radir::Material::CreateMaterial(*six, 0);
    // The module lives on the stack and is registered by address, so it has to be unregistered
    // before the test ends.
    FixedEyesVRModule vr;
    SetVRModule(&vr);
    // The program's own loop comes back afterwards: later tests draw through it.
    const CameraRenderLoopFunction installedLoop = GetRenderLoopHooks().renderLoop;
    SetCameraRenderLoopFunction(&DrawStereoSky);
    for (const bool sky : {true, false})
    {
        SCOPED_TRACE(sky);
        vr.sky = sky;
        device.m_Draws.clear();
        Camera::RenderStereo(camera, kRenderFlagStandalone);
        ASSERT_FALSE(device.m_Draws.empty());
        const RecordingGfxDevice::DrawRecord& draw = device.m_Draws.front();
        // Without sky support the mesh must fit inside the far plane of 100. The factor 0.57735026
        // is 1 / sqrt(3): the scale is about 57.16, and a corner at that distance along all three
        // axes is 99 away.
        const float scale = sky ? 1000.0f : 100.0f * 0.99f * 0.57735026f;
        EXPECT_FLOAT_EQ(draw.world.Get(0, 0), scale);
        EXPECT_EQ(draw.projection.Get(3, 2), -1.0f);
        const float farDepth = draw.projection.Get(2, 2);
        uint32_t bits = 0;
        std::memcpy(&bits, &farDepth, sizeof(bits));
        // The bit pattern is the depth term of the sky's own projection, so finding it tells which
        // of the two projections the draw used.
        EXPECT_EQ(bits == 0xBF7FFFEFu, sky) << "the sky's own far plane only when the device draws the sky";
    }
    // Outside stereo the device's answer does not matter.
    device.m_Draws.clear();
    // The loop ended with a device that draws no sky, yet this direct call must still give the
    // scale of 1000.
    RenderSkybox(gStereoSky, camera);
    ASSERT_FALSE(device.m_Draws.empty());
    EXPECT_FLOAT_EQ(device.m_Draws.front().world.Get(0, 0), 1000.0f);
    SetCameraRenderLoopFunction(installedLoop);
    SetVRModule(nullptr);
    ReleaseSkyboxMeshes();
    DestroyObjectNow(gStereoSky);
    DestroyObjectNow(six);
}

namespace
{
std::vector<Vector4f> gSkyLightColors;
// Reads the light colour back from the device's builtin vectors, where the sky's light setup
// stores it.
Vector4f SkyLightColor()
{
    int index = -1;
    FindBuiltinVector("_LightColor0", index);
    return GetGfxDevice()->GetBuiltinParams().vectors[index];
}
// Stands in for the render loop during the probe capture. The colour is copied at once because the
// next face writes to the same builtin vector.
void RecordSkyLight(int, CullingOutput&, Camera&)
{
    SetSkyboxLightParams(*GetGfxDevice());
    gSkyLightColors.push_back(SkyLightColor());
}
} // namespace

// The sky gets the sun's colour, except while a reflection probe is captured.
TEST_F(CameraTest, TheSkyOfAReflectionProbeCaptureGetsNoSunColour)
{
    auto* settings = static_cast<RenderSettings*>(
        Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    // The previous settings are kept so that the global slot can be given back at the end.
    GameManager* previousSettings = GetGameManagerPtr(kRenderSettingsSlot);
    SetGameManager(kRenderSettingsSlot, settings);
    Radir::GameObject* sunObject = CreateGameObject("Sun", "Transform", "Light", nullptr);
    m_GameObjects.push_back(sunObject);
    auto& sun = *static_cast<Light*>(sunObject->GetComponentByClass(Light::kClassID));
    sun.GetWritableData().m_Type = kLightDirectional;
    sun.RefreshDerivedState();
    // Writing the colour after the refresh gives the test a known value, whatever the refresh
    // computed.
    sun.GetWritableData().m_Precalc.color = Vector4f(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_EQ(settings->GetSun(), &sun);

    // Besides checking the normal case, this leaves the sun's colour in the device, so the zeros
    // seen later must have been written during the capture.
    SetSkyboxLightParams(*GetGfxDevice());
    EXPECT_EQ(SkyLightColor(), Vector4f(0.25f, 0.5f, 0.75f, 1.0f)) << "outside a capture";

    TestQualityManager quality;
    quality.Level().realtimeReflectionProbes = true;
    TestScriptMapper shaders;
    shaders.Add("Hidden/BlitCopy", 1, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    // The capability is switched on for the capture whatever the device reports, and the old value
    // is restored afterwards.
    const bool cubeSupport = GetGraphicsCaps().supportsRenderToCubemap;
    GetGraphicsCaps().supportsRenderToCubemap = true;
    CreateReflectionProbes();
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbeRecord probe;
    probe.mode = ReflectionProbeRecord::kRealtime;
    probe.refreshMode = ReflectionProbeRecord::kRefreshViaScripting;
    probe.resolution = 16;
    probe.hdr = false;
    // The record is a local passed by address, so it is removed again before the test ends.
    probes.AddProbe(&probe);
    const CameraRenderLoopFunction installedLoop = GetRenderLoopHooks().renderLoop;
    SetCameraRenderLoopFunction(&RecordSkyLight);
    gSkyLightColors.clear();
    // The request asks for all faces at once, so the single Update below has to render all six.
    probes.RequestUpdate(&probe, ReflectionProbeRecord::kAllFacesAtOnce, nullptr, false);
    probes.Update();
    // The loop, the probe and the capability are put back before the size check, because a failing
    // ASSERT leaves the function at once.
    SetCameraRenderLoopFunction(installedLoop);
    probes.RemoveProbe(&probe);
    GetGraphicsCaps().supportsRenderToCubemap = cubeSupport;

    ASSERT_EQ(gSkyLightColors.size(), 6u) << "one render a cube face";
    for (const Vector4f& color : gSkyLightColors)
        EXPECT_EQ(color, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    DestroyObjectNow(GetBlitCopyMaterial());
    // The old settings return to the slot before these are destroyed, so the slot does not point
    // at a dead object.
    SetGameManager(kRenderSettingsSlot, previousSettings);
    DestroyObjectNow(settings);
}
