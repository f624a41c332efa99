// Shadow-map jobs from size choice to caster culling and cascade fitting, on the cameras'
// recording device: a small scene built in code with casters whose shader has or lacks a
// shadow-caster pass.
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/ImageFilters.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/RenderLoops/DeferredLightPasses.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/ForwardShadows.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/Shadows/LightShadowPreparation.h"
#include "Runtime/RenderLoops/Shadows/ShadowCascades.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapSize.h"
#include "Runtime/RenderLoops/Tests/FixedEyesVRModule.h"
#include "Runtime/RenderLoops/Tests/ShadowedCullResults.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/RenderTextureHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Changes just these fields and leaves the rest of `caps` as they were, so it serves both a fresh
// object and the global caps that the fixture below overrides.
void SetShadowCaps(GraphicsCaps& caps, float videoMemoryMB)
{
    caps.videoMemoryMB = videoMemoryMB;
    caps.maxTextureSize = 8192;
    caps.maxCubemapSize = 4096;
    caps.supportsRenderToCubemap = true;
    caps.supportsNativeShadowMaps = true;
    caps.supportsRenderTextureFormat[14] = true;
}

// Starts from default caps, so the size tests do not depend on what the device or an earlier test
// left in the global ones.
GraphicsCaps ShadowCaps(float videoMemoryMB)
{
    GraphicsCaps caps;
    SetShadowCaps(caps, videoMemoryMB);
    return caps;
}

// Runs each row through the size choice alone, with no light, camera or job behind it.
TEST(ShadowMapSizeTest, SizesFollowTheLightTypeTheScreenAndTheShift)
{
    struct Case
    {
        // Printed with a failed check to tell which row it was.
        const char* what;
        int lightType;
        float width, height, extent;
        int shift, cascades;
        float memoryMB;
        int expectedWidth, expectedHeight;
    };
    // The halved height of the first row comes from the atlas: two square tiles of 2048 side by
    // side make 4096 x 2048. The rows with a shift halve the size once per step, 256 to 32 in
    // three steps, and the minimum of 16 is applied after that, which is why 64 ends at 16 and not
    // at 8.
    const Case cases[] = {
        {"2-cascade directional, 512 MB: 3891 -> 4096, halved height", kShadowLightDirectional, 1024, 768, 1, 0, 2, 512,
            4096, 2048},
        {"directional on a small device stops at 2048", kShadowLightDirectional, 1024, 768, 1, 0, 1, 256, 2048, 2048},
        {"spot on a quarter of 640 x 480: 320 -> 512", kShadowLightSpot, 640, 480, 0.25f, 0, 1, 512, 512, 512},
        {"shift 3 takes a spot map of 256 to 32", kShadowLightSpot, 640, 480, 0.2f, 3, 1, 512, 32, 32},
        {"shift 3 takes a point map of 64 to 8, raised to 16", kShadowLightPoint, 640, 480, 0.1f, 3, 1, 512, 16, 16},
        {"a tiny spot light gets the minimum", kShadowLightSpot, 640, 480, 0.001f, 0, 1, 512, 16, 16},
    };
    for (const Case& c : cases)
    {
        // Built anew for each row, because the memory size decides where a directional map stops
        // growing: 4096 at 512 MB, 2048 at 256 MB.
        const GraphicsCaps caps = ShadowCaps(c.memoryMB);
        ShadowMapSizeRequest request;
        request.lightType = c.lightType;
        request.viewportWidth = c.width;
        request.viewportHeight = c.height;
        request.extentX = request.extentY = c.extent;
        request.resolutionShift = c.shift;
        request.cascadeCount = c.cascades;
        ShadowMapShape shape;
        ASSERT_TRUE(ChooseShadowMapShape(request, caps, shape)) << c.what;
        EXPECT_EQ(shape.width, c.expectedWidth) << c.what;
        EXPECT_EQ(shape.height, c.expectedHeight) << c.what;
        EXPECT_EQ(shape.isCube, c.lightType == kShadowLightPoint) << c.what;
        // Format 14 was enabled by SetShadowCaps for the cubes; format 3 goes with its native
        // shadow maps. The next test takes both away and sees the choice change.
        EXPECT_EQ(shape.format, c.lightType == kShadowLightPoint ? 14 : 3) << c.what;
    }
}

// The steps share one caps object and build on each other, so their order matters: a switch set
// early stays set for the later checks.
TEST(ShadowMapSizeTest, FormatsFollowTheDevice)
{
    GraphicsCaps caps = ShadowCaps(512);
    ShadowMapSizeRequest point;
    point.lightType = kShadowLightPoint;
    point.viewportWidth = point.viewportHeight = 100;
    ShadowMapShape shape;
    // With 14 gone and 15 offered, the point light falls back to 15 instead of losing its shadow.
    caps.supportsRenderTextureFormat[14] = false;
    caps.supportsRenderTextureFormat[15] = true;
    ASSERT_TRUE(ChooseShadowMapShape(point, caps, shape));
    EXPECT_EQ(shape.format, 15);
    // Colour encoding rules out 15 although it is still supported. The request fails until format
    // 0 is switched on two lines further down.
    caps.shadowCubeColorEncoded = true;
    EXPECT_FALSE(ChooseShadowMapShape(point, caps, shape)) << "colour-encoded cubes need ARGB32";
    caps.supportsRenderTextureFormat[0] = true;
    ASSERT_TRUE(ChooseShadowMapShape(point, caps, shape));
    EXPECT_EQ(shape.format, 0);
    // Format 0 is still available here, so the refusal comes from the missing cube rendering
    // alone.
    caps.supportsRenderToCubemap = false;
    EXPECT_FALSE(ChooseShadowMapShape(point, caps, shape));

    ShadowMapSizeRequest spot;
    spot.lightType = kShadowLightSpot;
    spot.viewportWidth = spot.viewportHeight = 100;
    // Cube rendering is still off from the step above, and the spot light gets a map all the same:
    // that switch concerns point lights only.
    caps.supportsNativeShadowMaps = false;
    ASSERT_TRUE(ChooseShadowMapShape(spot, caps, shape));
    EXPECT_EQ(shape.format, 1) << "a depth texture without native shadow maps";
}

// The expected size is worked out here with the same estimate and limit, so the test follows a
// change in the bytes per texel but not one in the budget.
TEST(ShadowMapSizeTest, TheMemoryBudgetHalvesTheMapAndRefusesOneBelowFiveTexels)
{
    const GraphicsCaps caps = ShadowCaps(1); // 1024 KB, budget 307 KB
    // Asks for the cost of a single texel instead of writing it down. At 4 bytes, for example, 512
    // x 512 takes 1024 KB and is too large, while 256 x 256 takes 256 KB and fits below 307.
    const int64_t texelBytes = EstimateRenderTextureMemorySize(1, 1, 1, 3, 1, RenderTexture::kDimension2D, false);
    int64_t expected = 512;
    // A map that takes exactly the budget is still halved, hence >= and not >. Both sides shrink
    // together, so each step quarters the memory.
    while (expected * expected * texelBytes / 1024 >= 307)
        expected /= 2;
    ShadowMapShape shape;
    shape.width = shape.height = 512;
    ASSERT_TRUE(FitShadowMapToMemoryBudget(shape, caps, 0));
    EXPECT_EQ(shape.width, expected);
    EXPECT_EQ(shape.height, expected);
    // Makes sure the loop above ran at least once; otherwise the test would pass without any
    // halving.
    EXPECT_LT(expected, 512);

    ShadowMapShape fits;
    fits.width = fits.height = 64;
    ASSERT_TRUE(FitShadowMapToMemoryBudget(fits, caps, 0));
    EXPECT_EQ(fits.width, 64) << "a map within the budget keeps its size";

    ShadowMapShape spent;
    spent.width = spent.height = 512;
    // The last argument is the memory already in use, here the whole megabyte. No size fits then,
    // and the map is halved from 512 seven times, down to 4, before the call gives up.
    EXPECT_FALSE(FitShadowMapToMemoryBudget(spent, caps, int64_t(1024) * 1024)) << "no memory left";
    // A refused fit has still changed the shape, so a caller must not go on using its size.
    EXPECT_EQ(spent.width, 4);
}

TEST(ShadowMapSizeTest, NextPowerOfTwoKeepsPowersAndRoundsTheRestUp)
{
    // 320 and 3891 are the raw sizes named in the table of the first test. The powers of two guard
    // against rounding an exact size up to the next one, which would double the map.
    const uint32_t cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {320, 512}, {3891, 4096}, {4096, 4096}};
    for (const auto& c : cases)
        EXPECT_EQ(NextShadowMapPowerOfTwo(c[0]), c[1]) << c[0];
}

// Frees a job through its release function instead of delete. A unique_ptr skips its deleter when
// it holds null, so the tests can wrap the null that PrepareShadowMap returns for a light without
// a job.
struct JobDeleter
{
    void operator()(ShadowMapJobHeader* job) const { ReleaseShadowMapJob(job); }
};
using JobPtr = std::unique_ptr<ShadowMapJobHeader, JobDeleter>;

// Fills a job by hand and runs the split set-up on it, with no camera, light or culling. The
// quality values are written straight into the job, so these tests need no quality manager.
JobPtr MakeSplitJob(int lightType, int cascades, bool orthographic, bool screenSpace = true)
{
    JobPtr job(CreateShadowMapJob());
    job->lightType = lightType;
    job->cameraOrthographic = orthographic;
    job->cullData.projectionNear = 0.3f;
    job->cullData.shadowDistance = 40.0f;
    job->quality.shadowCascades = cascades;
    job->quality.shadowCascade2Split = 0.33f;
    job->quality.shadowCascade4Split = Vector3f(0.067f, 0.2f, 0.467f);
    job->quality.useScreenSpaceShadows = screenSpace;
    // Comes last, since the splits are computed from the fields set above; a value written later
    // would not reach them.
    SetupShadowCascadeSplits(*job);
    return job;
}

// Near 0.3 and distance 40 must match what MakeSplitJob writes, because the expected splits are
// computed from these copies.
TEST(ShadowCascadeSplitTest, SplitsDivideTheShadowDistanceAndGrowPastTheCount)
{
    const float near = 0.3f;
    const float d = 40.0f;
    JobPtr two = MakeSplitJob(kShadowLightDirectional, 2, false);
    EXPECT_EQ(two->cascadeCount, 2);
    // The first split is 0.3 + 39.7 * 0.33 = 13.401. Entries past the last cascade keep growing by
    // one percent, 40 to 40.4 to 40.804, so the distances stay strictly increasing even where no
    // cascade uses them.
    const float expected2[] = {near, near + (d - near) * 0.33f, d, d * 1.01f, d * 1.01f * 1.01f};
    const float percentages2[] = {0.0f, 0.33f, 1.0f, 1.01f, 1.0201f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(two->splitDistances[i], expected2[i], 1e-4f) << i;
        EXPECT_NEAR(two->splitPercentages[i], percentages2[i], 1e-5f) << i;
    }
    JobPtr four = MakeSplitJob(kShadowLightDirectional, 4, false);
    EXPECT_EQ(four->cascadeCount, 4);
    // The fractions give splits at about 2.96, 8.24 and 18.84. They apply to the range from near
    // to far, not to the distance from the camera, which is why near is added back.
    const float fractions4[] = {0.067f, 0.2f, 0.467f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(four->splitDistances[i + 1], near + (d - near) * fractions4[i], 1e-4f) << i;
    // The fourth cascade ends exactly at the shadow distance.
    EXPECT_FLOAT_EQ(four->splitDistances[4], d);
    // No number lies below minus infinity, so a comparison against this w fails for every point
    // until a real sphere is stored.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(four->splitSpheres[i].w, -std::numeric_limits<float>::infinity());
}

// Every row asks for four cascades, so a count of one shows that the condition named in the row
// overruled the quality setting.
TEST(ShadowCascadeSplitTest, OneCascadeWhereCascadesCannotBeUsed)
{
    struct Case
    {
        const char* what;
        int lightType;
        bool orthographic, screenSpace;
    };
    const Case cases[] = {
        {"orthographic camera", kShadowLightDirectional, true, true},
        {"no screen-space shadows", kShadowLightDirectional, false, false},
        {"spot light", kShadowLightSpot, false, true},
        {"point light", kShadowLightPoint, false, true},
    };
    for (const Case& c : cases)
    {
        JobPtr job = MakeSplitJob(c.lightType, 4, c.orthographic, c.screenSpace);
        EXPECT_EQ(job->cascadeCount, 1) << c.what;
        // The single cascade covers the full distance; the first of the four fractions must not
        // cut it short.
        EXPECT_FLOAT_EQ(job->splitDistances[1], 40.0f) << c.what;
        EXPECT_FLOAT_EQ(job->splitPercentages[1], 1.0f) << c.what;
        // The matrices of the unused cascades are cleared, so nothing left from an earlier use can
        // be sampled through them.
        for (int i = 1; i < 4; ++i)
        {
            Matrix4x4f zero;
            zero.SetZero();
            EXPECT_TRUE(CompareApproximatelyMatrix(job->worldToShadow[i], zero)) << c.what;
        }
    }
}

// Takes the place of the GLSL compiler: it ignores the source text and returns a program that sets
// nothing on the device. The shaders below can therefore carry single words as their programs.
GpuProgram* BuildShadowTestProgram(int, const char*, size_t, CreateGpuProgramOutput& output)
{
    class Program : public GpuProgram
    {
    public:
        void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
    };
    auto* program = new Program();
    program->stageKind = kGpuProgramStageGlsl;
    // Called although the program has no parameters, so that the output holds a parameter set for
    // the code that receives it.
    output.CreateParameters();
    return program;
}

// Two passes that differ in their LightMode tag, which is what makes a renderer with this shader
// count as a shadow caster.
constexpr const char kCasterShaderText[]
    = "Shader \"Test/Caster\" { SubShader { "
      "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Program \"vp\" { SubProgram { \"base\" } } "
      "Program \"fp\" { SubProgram { \"base\" } } } "
      "Pass { Name \"ShadowCaster\" Tags { \"LightMode\" = \"ShadowCaster\" } Program \"vp\" { SubProgram { \"caster\" "
      "} } "
      "Program \"fp\" { SubProgram { \"caster\" } } } } Fallback Off }";
// The same shader without the caster pass. Fallback Off matters here: a fallback shader could
// otherwise bring a caster pass in.
constexpr const char kNoCasterShaderText[]
    = "Shader \"Test/NoCaster\" { SubShader { "
      "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Program \"vp\" { SubProgram { \"base\" } } "
      "Program \"fp\" { SubProgram { \"base\" } } } } Fallback Off }";

// A renderer with fixed world bounds and no geometry. Its draw leaves nothing on the device and
// instead notes the state in force at that moment, which the tests read after the render.
class ShadowTestRenderer : public BaseRenderer
{
public:
    ShadowTestRenderer(InstanceID material, const AABB& bounds)
        : BaseRenderer(kRendererTypeMesh)
        , m_Material(material)
        , m_Bounds(bounds)
    {
    }
    void Render(int, const VertexChannelBinding&) override
    {
        // Must be read during the draw, since the shadow pass puts the device's own value back
        // once it is done.
        renderStateOverrideAtDraw = GetGfxDevice()->GetRenderStateOverride();
        if (watchedCamera != nullptr)
            cameraViewAtDraw = watchedCamera->GetWorldToCameraMatrix();
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return m_Material; }
    void UpdateTransformInfo() override { m_WorldAABB = m_Bounds; }

    // The value -1 remains if the renderer was not drawn, so a check against 0 cannot pass by
    // accident.
    int renderStateOverrideAtDraw = -1;
    // Not owned. While it is null, the draw leaves cameraViewAtDraw untouched.
    const Camera* watchedCamera = nullptr;
    Matrix4x4f cameraViewAtDraw;

private:
    InstanceID m_Material;
    AABB m_Bounds;
};

// A camera at (0, 1, -10) looking down +z, renderers handed to the light as its culled casters,
// and one light of each kind to ask for a job.
class ShadowJobTest : public CameraTest
{
protected:
    // The base comes first, then the global caps are saved before they are overwritten. The
    // program factory is in place before a test makes its first material, so no shader text
    // reaches a real compiler.
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        SetShadowCaps(GetGraphicsCaps(), 512);
        GetGraphicsCaps().gl.apiLevel = 2;
        SetGlslGpuProgramFactory(&BuildShadowTestProgram);
        // One cascade with the stable fit (projection 1) unless a test asks for more cascades or
        // for the close fit (projection 0).
        m_Quality.Level().shadowCascades = 1;
        m_Quality.Level().shadowProjection = 1;
        m_Camera = &MakeCamera("shadows", Vector3f(0, 1, -10));
    }
    // Undoes SetUp in reverse: the scene objects go first, then the factory and the caps return to
    // their earlier state, and the base closes last.
    void TearDown() override
    {
        if (m_Settings != nullptr)
        {
            // The slot is emptied before the object is destroyed, so the manager table does not
            // point at freed settings in between.
            SetGameManager(kGraphicsSettingsSlot, nullptr);
            DestroyObjectNow(m_Settings);
        }
        // The renderers go before the materials whose IDs they hold.
        m_Renderers.clear();
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        SetGlslGpuProgramFactory(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    // Needed by tests with more than one cascade, because without screen-space shadows a
    // directional light falls back to a single one. The settings object belongs to the fixture and
    // is destroyed in TearDown.
    void UseScreenSpaceShadows()
    {
        m_Settings = static_cast<GraphicsSettings*>(
            Object::CreateByClassID(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->m_UseScreenSpaceShadows = true;
        SetGameManager(kGraphicsSettingsSlot, m_Settings);
    }
    // Builds a shader from the text and a material on it. Both are kept in m_Objects for TearDown;
    // the caller gets the ID and owns nothing.
    InstanceID MakeMaterial(const char* shaderText)
    {
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(shaderText));
        m_Objects.push_back(shader);
        Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    // Casters are numbered in the order they are added, and that number is the node index found in
    // a job's caster records.
    void AddCaster(InstanceID material, const AABB& bounds)
    {
        m_Renderers.push_back(std::make_unique<ShadowTestRenderer>(material, bounds));
    }
    // Fills the fixture's one light and returns its data. A second call overwrites the first light
    // instead of adding another. m_Light points at the returned data, so fields changed through
    // the reference still reach the next Prepare.
    SharedLightData& MakeLight(int type, const Vector3f& position, const Vector3f& forwardAxis = Vector3f(0, 0, 1))
    {
        SharedLightData& data = m_LightData;
        data.m_Type = type;
        data.m_Range = 5.0f;
        data.m_Shadows.m_Type = 1;
        data.m_Shadows.m_NearPlane = 0.2f;
        Matrix4x4f localToWorld;
        const Vector3f forward = Normalize(forwardAxis);
        // A light pointing straight up or down is parallel to the up vector and the cross product
        // is zero; +x is then taken as the right axis. For forward (0, -1, 0) this gives right (1,
        // 0, 0) and up (0, 0, 1), the same axes the spot light below writes out by hand.
        const Vector3f right = NormalizeSafe(Cross(Vector3f(0, 1, 0), forward), Vector3f(1, 0, 0));
        localToWorld.SetPositionAndAxes(position, right, Cross(forward, right), forward);
        data.m_LocalToWorld = localToWorld;
        // Both directions of the transform are stored, so the inverse has to be renewed whenever
        // the light is placed.
        InvertMatrixAffine(localToWorld, data.m_WorldToLocal);
        m_Light.data = &data;
        m_Light.type = type;
        m_Light.screenRect = Rectf(0, 0, 0.5f, 0.5f);
        return data;
    }
    // The light of MakeLight as the main light, then a shadowed spot light 4 above the origin
    // looking down; the scene set up for the camera.
    void MakeMainAndSpotLights(SharedLightData& spot, VisibleLights& lights)
    {
        // Different owner IDs, since the shadow map cache finds its entries by them; with equal
        // IDs one light would be handed the other's map.
        m_LightData.m_OwnerID = 1;
        spot.m_Type = kLightSpot;
        spot.m_Range = 10.0f;
        spot.m_Shadows.m_Type = 1;
        spot.m_OwnerID = 2;
        spot.m_LocalToWorld.SetPositionAndAxes(
            Vector3f(0, 4, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
        InvertMatrixAffine(spot.m_LocalToWorld, spot.m_WorldToLocal);
        // The main light is the first entry of the list, so the order of the two push_back calls
        // matters.
        lights.hasMainLight = true;
        m_Light.shadows = true;
        // Copies the entry but not the light data it points to. The data stays with the fixture
        // and with the caller's `spot`, and callers clear the pointers before the list goes away.
        lights.lights.push_back(m_Light);
        VisibleLight spotLight;
        spotLight.data = &spot;
        spotLight.type = kLightSpot;
        spotLight.shadows = true;
        spotLight.screenRect = Rectf(0, 0, 0.5f, 0.5f);
        lights.lights.push_back(spotLight);
        SetupScene(*m_Camera);
    }
    // Culls for the camera, hands every renderer to the light as a caster and prepares its job.
    JobPtr Prepare(const MinMaxAABB& receivers = MinMaxAABB(Vector3f(-5, -0.1f, -5), Vector3f(5, 0, 5)))
    {
        SetupScene(*m_Camera);
        // Kept in the fixture, because the cull job reads the receiver bounds after the call that
        // starts it and the argument may be a temporary.
        m_Receivers = receivers;
        JobPtr job(PrepareShadowMap(m_CullData, m_Light, &m_Casters, m_Receivers));
        // The caster records are written by the cull job, so they may be read only after its
        // fence. A light without receivers or casters has no job to wait for.
        if (job != nullptr && !job->cullFence.IsEmpty())
            WaitForJobHandle(job->cullFence);
        return job;
    }
    // The renderers as the camera's scene and as the light's culled casters.
    void SetupScene(Camera& camera)
    {
        // Rebuilds everything from m_Renderers, so it has to run again after a renderer is added
        // or removed. It also resets the nodes and scene parameters, which drops a test's own
        // changes to them.
        m_Nodes.clear();
        m_Bounds.clear();
        m_Indices.clear();
        for (size_t i = 0; i < m_Renderers.size(); ++i)
        {
            SceneNode node;
            node.renderer = m_Renderers[i].get();
            m_Nodes.push_back(node);
            m_Bounds.push_back(m_Renderers[i]->GetWorldAABB());
            m_Indices.push_back(int32_t(i));
        }
        m_Scene = SceneCullingParameters();
        // The addresses are taken after the loop, since a growing vector may move its elements.
        m_Scene.nodeLists[kCullingDynamicNodes] = {m_Bounds.data(), m_Nodes.data(), m_Nodes.size()};
        SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, m_Scene, m_CullData);
        m_CullData.sceneCullParameters = &m_Scene;
        // Lists every renderer as already culled for the light, so a caster missing from a job was
        // dropped by the preparation and not by an earlier step.
        m_Casters.results = CullResults();
        m_Casters.results.lists[kCullingDynamicNodes] = {m_Indices.data(), int32_t(m_Indices.size()), 0};
    }

    TestQualityManager m_Quality;
    // Stays null unless UseScreenSpaceShadows was called.
    GraphicsSettings* m_Settings = nullptr;
    GraphicsCaps m_SavedCaps;
    Camera* m_Camera = nullptr;
    // Shaders and materials made by MakeMaterial, destroyed in TearDown.
    std::vector<Object*> m_Objects;
    // Held by pointer, so a renderer keeps its address when the vector grows and a test may keep a
    // reference to one.
    std::vector<std::unique_ptr<ShadowTestRenderer>> m_Renderers;
    SharedLightData m_LightData;
    VisibleLight m_Light;
    // The nodes, bounds and indices back the raw pointers in m_Scene and m_Casters; they must not
    // change while a job is running.
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<int32_t> m_Indices;
    SceneCullingParameters m_Scene;
    ShadowCullData m_CullData;
    ShadowCasterCullResult m_Casters;
    MinMaxAABB m_Receivers;
};

// Reads the near and far planes back out of the finished projection matrices, so the test needs no
// access to how they were chosen.
TEST_F(ShadowJobTest, APointLightGetsSixFacesFromItsNearPlaneToJustPastItsRange)
{
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    MakeLight(kLightPoint, Vector3f(0, 3, 0));
    JobPtr job = Prepare();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->isCube);
    ASSERT_EQ(job->casters.size(), 1u);
    // The order is part of what is tested: face i of the job must look along entry i, in the usual
    // cube map order of +x, -x, +y, -y, +z, -z.
    const Vector3f directions[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(job->faceDirection[i], directions[i]) << i;
        // Perspective depth terms give back near and far: p22 = (n + f) / (n - f), p23 = 2nf / (n - f).
        const float a = job->faceProjection[i].Get(2, 2);
        const float b = job->faceProjection[i].Get(2, 3);
        // With near 0.2 and far 5.05, a is -1.0825 and b is -0.4165. Then b / (a - 1) gives 0.2
        // and b / (a + 1) gives 5.05, one percent beyond the light's range of 5.
        EXPECT_NEAR(b / (a - 1.0f), 0.2f, 1e-4f) << i;
        EXPECT_NEAR(b / (a + 1.0f), 5.05f, 1e-3f) << i;
        // The face looks along its direction: a point ahead of the light lands in front of it.
        const Vector3f ahead = job->faceView[i].MultiplyPoint3(Vector3f(0, 3, 0) + directions[i]);
        // View space looks down negative z, so a point one unit ahead has z = -1.
        EXPECT_NEAR(ahead.z, -1.0f, 1e-5f) << i;
    }
}

// A caster in a crossfading LOD group draws with the fade its level gets from the camera's LOD data.
TEST_F(ShadowJobTest, ACasterTakesItsLODFadeFromTheCamerasLODData)
{
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    MakeLight(kLightPoint, Vector3f(0, 3, 0));
    // Calls the set-up itself instead of going through Prepare, which would rebuild the nodes and
    // lose the LOD fields set below.
    SetupScene(*m_Camera);
    // The node's group number indexes these arrays, so group 1 reads the second entries. Mask 0x6
    // has bits 1 and 2 set: two neighbouring levels are active at once, which is a crossfade. The
    // arrays are locals read through pointers, so they must live until the job has finished.
    const uint8_t masks[] = {0, 0x6};
    const float fades[] = {0.0f, 0.25f};
    m_Scene.lodDataSets[0] = {masks, 2, fades};
    m_Scene.lodDataSetCount = 1;
    m_Nodes[0].lodGroup = 1;
    // The node sits on bit 2, the higher of the two active levels, and so gets 1 - 0.25 = 0.75. A
    // node on bit 1 would be the finer one.
    m_Nodes[0].lodMask = 0x4; // the coarser level: 1 - F
    m_Receivers = MinMaxAABB(Vector3f(-5, -0.1f, -5), Vector3f(5, 0, 5));
    JobPtr job(PrepareShadowMap(m_CullData, m_Light, &m_Casters, m_Receivers));
    ASSERT_NE(job, nullptr);
    if (!job->cullFence.IsEmpty())
        WaitForJobHandle(job->cullFence);
    ASSERT_EQ(job->casters.size(), 1u);
    EXPECT_FLOAT_EQ(job->casters[0].lodFade, 0.75f);
}

TEST_F(ShadowJobTest, ASpotLightProjectsFromItsNearPlaneToItsRange)
{
    struct Case
    {
        float nearPlane, range, expectedNear;
    };
    // The first row keeps the light's own near plane. The other two ask for 0.01 and are raised to
    // a minimum, 0.1 at range 50 and 0.05 at range 5, so the minimum shrinks for a short light.
    const Case cases[] = {{0.2f, 50.0f, 0.2f}, {0.01f, 50.0f, 0.1f}, {0.01f, 5.0f, 0.05f}};
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    for (const Case& c : cases)
    {
        // MakeLight resets the near plane and the range, so the values of the row are written
        // after it.
        SharedLightData& light = MakeLight(kLightSpot, Vector3f(0, 4, 0), Vector3f(0, -1, 0.01f));
        light.m_Shadows.m_NearPlane = c.nearPlane;
        light.m_Range = c.range;
        JobPtr job = Prepare();
        ASSERT_NE(job, nullptr);
        const float a = job->spotProjection.Get(2, 2);
        const float b = job->spotProjection.Get(2, 3);
        // The same recovery of near and far as for the point light's faces, but the far plane here
        // is the range itself, without the extra percent.
        EXPECT_NEAR(b / (a - 1.0f), c.expectedNear, 1e-4f);
        EXPECT_NEAR(b / (a + 1.0f), c.range, c.range * 1e-4f);
        // The caster's top, right under the light, maps into the middle of the map.
        const Vector4f top = job->worldToShadow[0].MultiplyVector4(Vector4f(0, 1, 0, 1));
        // Map coordinates run from 0 to 1, which puts the middle at 0.5. The light is tilted
        // slightly off the vertical, so the point is near the middle and not exactly on it.
        EXPECT_NEAR(top.x / top.w, 0.5f, 0.02f);
        EXPECT_NEAR(top.y / top.w, 0.5f, 0.02f);
    }
}

TEST_F(ShadowJobTest, CastersWithoutAShadowPassGiveNoRecordAndNoBounds)
{
    // The caster without the pass is added first and takes index 0, so a record with index 1
    // proves that node numbers are kept and not renumbered after the drop. Its place at x = 30
    // would push the bounds to 30.5 if it were counted.
    AddCaster(MakeMaterial(kNoCasterShaderText), AABB(Vector3f(30, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    JobPtr job = Prepare();
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(job->casters.size(), 1u);
    EXPECT_EQ(job->casters[0].nodeIndex, 1);
    EXPECT_EQ(job->parts.size(), 1u);
    EXPECT_FLOAT_EQ(job->casterBounds.m_Max.x, 0.5f) << "the pass-less caster at x = 30 stays out of the bounds";
}

TEST_F(ShadowJobTest, NoReceiversOrNoCastersMeanNoJob)
{
    // The steps go from nothing to a full scene: first no caster, then a caster but empty receiver
    // bounds, then both. The last one shows that the two nulls before it came from the missing
    // part.
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    EXPECT_EQ(Prepare(), nullptr) << "no caster";
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    // A default MinMaxAABB encloses nothing.
    EXPECT_EQ(Prepare(MinMaxAABB()), nullptr) << "no receiver";
    EXPECT_NE(Prepare(), nullptr);
}

TEST_F(ShadowJobTest, ADirectionalLightFitsToTheCastersInViewOrToAllWhenNoneIs)
{
    const InstanceID material = MakeMaterial(kCasterShaderText);
    // The camera stands at z = -10 and looks along +z. The first caster is in front of it and
    // starts at z = -0.5; the second lies behind and starts at z = -40.5, so the minimum z tells
    // which of them the fit used.
    AddCaster(material, AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    AddCaster(material, AABB(Vector3f(0, 0.5f, -40), Vector3f(0.5f, 0.5f, 0.5f))); // behind the camera
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    JobPtr both = Prepare();
    ASSERT_NE(both, nullptr);
    EXPECT_FLOAT_EQ(both->casterBounds.m_Min.z, -0.5f) << "fitted to the caster in view only";

    // Leaves just the caster behind the camera. Its shadow could still fall into view, so the job
    // must exist and fit to it.
    m_Renderers.erase(m_Renderers.begin());
    JobPtr outside = Prepare();
    ASSERT_NE(outside, nullptr);
    EXPECT_FLOAT_EQ(outside->casterBounds.m_Min.z, -40.5f) << "none in view: fitted to all";
}

// Guards the stable fit chosen in SetUp: turning the camera must change neither the size of a
// shadow texel nor its alignment, or shadow edges would crawl as the view rotates.
TEST_F(ShadowJobTest, ARotatingCameraKeepsTheStableFitTexelSizeAndTheEyeOnWholeTexels)
{
    m_Quality.Level().shadowCascades = 2;
    m_Quality.Level().shadowDistance = 30.0f;
    UseScreenSpaceShadows();
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    // Filled on the first turn and compared on the second.
    float texelSize[2] = {};
    for (int turn = 0; turn < 2; ++turn)
    {
        // The second pass turns the camera by 0.7 radians about the vertical axis, at the same
        // position.
        m_Camera->GetGameObject().GetTransform()->SetLocalRotation(
            AxisAngleToQuaternion(Vector3f(0, 1, 0), turn == 0 ? 0.0f : 0.7f));
        JobPtr job = Prepare();
        ASSERT_NE(job, nullptr);
        ASSERT_EQ(job->cascadeCount, 2);
        for (int k = 0; k < 2; ++k)
        {
            const ShadowCascadeInfo& cascade = job->cascades[k];
            ASSERT_TRUE(cascade.enabled) << k;
            // A square map over a square area has square texels. The size follows from a sphere
            // around the slice, and a sphere does not change with the camera's direction.
            EXPECT_FLOAT_EQ(cascade.texelSizeX, cascade.texelSizeY) << "a square extent of side 2R";
            if (turn == 0)
                texelSize[k] = cascade.texelSizeX;
            else
                EXPECT_NEAR(cascade.texelSizeX, texelSize[k], texelSize[k] * 1e-4f) << k;
            const Vector3f eye = cascade.lightToWorld.GetPosition();
            for (const Vector3f& axis : {job->lightAxes[0], job->lightAxes[1]})
            {
                // The eye's offset along each map axis, counted in texels, has to be a whole
                // number. With texels of 0.05, an eye at 1.25 is at 25 and passes, while one at
                // 1.27 is at 25.4 and fails. The sum is done in double to keep the division from
                // adding its own error.
                const double texels = double(Dot(eye, axis)) / double(cascade.texelSizeX);
                EXPECT_NEAR(texels, std::round(texels), 1e-2) << "cascade " << k;
            }
        }
    }
}

TEST_F(ShadowJobTest, ADisabledCascadeSamplesThroughTheLowestEnabledOne)
{
    // Close fit: receivers only in the far slice leave the near cascade nothing to draw.
    m_Quality.Level().shadowCascades = 2;
    // The stable fit of SetUp is replaced here, since this case needs cascades fitted to what they
    // contain.
    m_Quality.Level().shadowProjection = 0;
    m_Quality.Level().shadowDistance = 30.0f;
    UseScreenSpaceShadows();
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 15), Vector3f(0.5f, 0.5f, 0.5f)));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.1f, -1, 0.1f));
    // Seen from the camera at z = -10 the receivers are 23 to 27 away: inside the shadow distance
    // of 30, but beyond the near slice.
    JobPtr job = Prepare(MinMaxAABB(Vector3f(-2, -0.1f, 13), Vector3f(2, 0, 17)));
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(job->cascadeCount, 2);
    EXPECT_FALSE(job->cascades[0].enabled);
    ASSERT_TRUE(job->cascades[1].enabled);
    // The disabled cascade borrows the matrix of the enabled one, so a pixel that picks it still
    // reads a tile that was drawn.
    EXPECT_TRUE(CompareApproximatelyMatrix(job->worldToShadow[0], job->worldToShadow[1]));
    // The enabled cascade sits in the right half of the 2 x 1 atlas.
    const Vector4f receiver = job->worldToShadow[1].MultiplyVector4(Vector4f(0, 0, 15, 1));
    // The tile of cascade 1 spans x from 0.5 to 1, so a receiver outside that span would read the
    // neighbouring tile.
    EXPECT_GE(receiver.x / receiver.w, 0.5f);
    EXPECT_LE(receiver.x / receiver.w, 1.0f);
    // Two tiles side by side fill the width of the map.
    EXPECT_EQ(job->tileWidth * 2, job->width);
}

// Prepares the same two lights three times: without a cache, with the main light cached, and with
// shadows off.
TEST_F(ShadowJobTest, PreparedLightsStartJobsUnlessCachedOrShadowsAreOff)
{
    AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    SharedLightData& main = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    SharedLightData spot;
    VisibleLights lights;
    MakeMainAndSpotLights(spot, lights);
    const MinMaxAABB receivers(Vector3f(-5, -0.1f, -5), Vector3f(5, 0, 5));

    m_Quality.Level().shadows = 1;
    PreparedLightShadows prepared;
    PrepareLightShadowMaps(prepared, lights, m_CullData, nullptr, receivers);
    // The count covers the additional lights; the main light has a place of its own.
    ASSERT_EQ(prepared.count, 1);
    // The prepared records point into the light list, so the list must not grow or shrink while
    // they are in use.
    EXPECT_EQ(prepared.main.light, &lights.lights[0]);
    EXPECT_NE(prepared.main.job, nullptr);
    EXPECT_EQ(prepared.additional[0].light, &lights.lights[1]);
    EXPECT_NE(prepared.additional[0].job, nullptr);
    // The jobs are released before `prepared` is filled again, because the next preparation writes
    // over the pointers.
    ReleaseLightShadowJobs(prepared);
    EXPECT_EQ(prepared.main.job, nullptr);

    ShadowMapCache cache;
    // The entry is empty and holds no map. Finding one under the light's owner ID is enough to
    // keep its job from starting.
    ASSERT_TRUE(cache.Store(CachedShadowData(), main.m_OwnerID));
    PrepareLightShadowMaps(prepared, lights, m_CullData, &cache, receivers);
    EXPECT_NE(prepared.main.cached, nullptr);
    EXPECT_EQ(prepared.main.job, nullptr) << "a cached light starts no job";
    EXPECT_NE(prepared.additional[0].job, nullptr);
    ReleaseLightShadowJobs(prepared);

    // No release follows this step, since no job was started.
    m_Quality.Level().shadows = 0;
    PrepareLightShadowMaps(prepared, lights, m_CullData, nullptr, receivers);
    EXPECT_EQ(prepared.main.job, nullptr);
    EXPECT_EQ(prepared.additional[0].job, nullptr);
    // The data belongs to the fixture and to the local `spot`, so the list lets go of it before it
    // is destroyed.
    for (VisibleLight& light : lights.lights)
        light.data = nullptr;
}

// The culling callback is a plain function without room for state, so the counts live in a static
// that the callback and the test both reach. It keeps its contents between tests and has to be
// cleared first.
std::vector<int>& PreparedCasterCounts()
{
    static std::vector<int> counts;
    return counts;
}

// Runs after a culling has finished and adds up all its lists, so each call leaves one number and
// the order of the numbers is the order of the cullings.
void RecordPreparedCasters(CullResults& results, const SceneCullingParameters&)
{
    int count = 0;
    for (const IndexList& list : results.lists)
        count += list.size;
    PreparedCasterCounts().push_back(count);
}

// The main light's caster culling runs after every other light's: the spot light, which sees only
// the caster below it, is culled first; the main light, which also sees the one high up its
// beams, last.
TEST_F(ShadowJobTest, TheMainLightIsPreparedAfterTheOthers)
{
    // The spot light stands 4 above the ground, looks down and reaches 10. The caster at height 50
    // is behind it, which makes its count 1 against the main light's 2 and tells the two cullings
    // apart.
    const InstanceID material = MakeMaterial(kCasterShaderText);
    AddCaster(material, AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    AddCaster(material, AABB(Vector3f(-14.7f, 50, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    SharedLightData spot;
    VisibleLights lights;
    MakeMainAndSpotLights(spot, lights);
    m_Quality.Level().shadows = 1;

    CallbackArray<void(CullResults&, const SceneCullingParameters&)>& afterCulling = GetGlobalCallbacks().afterCulling;
    PreparedCasterCounts().clear();
    // Registered around this one call only; a callback left in place would go on counting the
    // cullings of later tests.
    afterCulling.Register(&RecordPreparedCasters);
    PreparedLightShadows prepared;
    const MinMaxAABB receivers(Vector3f(-5, -0.1f, -5), Vector3f(5, 0, 5)); // read by the cull jobs
    PrepareLightShadowMaps(prepared, lights, m_CullData, nullptr, receivers);
    afterCulling.Unregister(&RecordPreparedCasters);
    EXPECT_EQ(PreparedCasterCounts(), (std::vector<int> {1, 2})) << "the spot light first, then the main light";
    EXPECT_NE(prepared.main.job, nullptr);
    EXPECT_NE(prepared.additional[0].job, nullptr);
    ReleaseLightShadowJobs(prepared);
    for (VisibleLight& light : lights.lights)
        light.data = nullptr;
}

// One camera render's forward loops with a shadowed directional light, as the loop hands them in.
class ForwardShadowMapTest : public ShadowJobTest
{
protected:
    // The pool is created after the base has set up the device and caps. Shadows are then switched
    // on and one caster and the main light are made, so a test may start rendering at once.
    void SetUp() override
    {
        ShadowJobTest::SetUp();
        m_Pool.emplace();
        m_Quality.Level().shadows = 1;
        AddCaster(MakeMaterial(kCasterShaderText), AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1, 0.2f));
    }
    void TearDown() override
    {
        // The pool goes while the base's set-up is still in place.
        m_Pool.reset();
        ShadowJobTest::TearDown();
    }
    // One forward loop's shadow step for `camera`; answers whether it rendered a map.
    bool RunForwardShadows(Camera& camera, ForwardShadows& shadows)
    {
        // Culls anew for the camera it is given. A test that has to keep an earlier culling calls
        // RunShadowStep instead.
        SetupScene(camera);
        return RunShadowStep(camera, shadows);
    }
    // The same with the scene as SetupScene last left it.
    bool RunShadowStep(Camera& camera, ForwardShadows& shadows)
    {
        shadows.enabled = true;
        shadows.cullData = &m_CullData;
        shadows.shadowDistance = m_Quality.Level().shadowDistance;
        shadows.worldToCamera = camera.GetWorldToCameraMatrix();
        shadows.main.light = &m_Light;
        // The receivers are a ground slab of 10 x 10 from y = -0.1 to 0. Without them the receiver
        // bounds are empty and no map is made.
        shadows.main.GrowReceivers(AABB(Vector3f(0, -0.05f, 0), Vector3f(5, 0.05f, 5)));
        ShaderPassContext context;
        const bool rendered = PrepareAndRenderForwardShadowMaps(shadows, context);
        // The step releases textures and jobs as the loop does at its end. In a plain render the
        // record can still be compared afterwards, because the camera's cache holds the map.
        ReleaseForwardShadowTextures(shadows);
        ReleaseForwardShadowJobs(shadows);
        return rendered;
    }
    // A running total of the device, so tests compare it with a value taken earlier.
    int Casters() const { return GetGfxDevice()->GetFrameStats().shadowCasters; }

    // Optional, so that its lifetime can be set by SetUp and TearDown instead of the fixture's
    // constructor.
    std::optional<TestTemporaryPool> m_Pool;
};

TEST_F(ForwardShadowMapTest, LeftoversReuseTheCamerasMapAndASecondCameraRendersItsOwn)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    // Counts are compared with the state at the start, since other buffers may be taken already.
    const int takenBefore = pool.GetTakenCount();
    const int castersBefore = Casters();
    ForwardShadows opaque;
    ASSERT_TRUE(RunForwardShadows(*m_Camera, opaque));
    ASSERT_NE(opaque.main.shadowMap, nullptr);
    EXPECT_EQ(opaque.main.job, nullptr) << "released after the loop";
    const int castersAfterFirst = Casters();
    EXPECT_EQ(castersAfterFirst, castersBefore + 1);
    EXPECT_EQ(pool.GetTakenCount(), takenBefore + 1);

    // A fresh record that shares nothing with the first one. The map it gets can have come from
    // the camera's cache alone.
    ForwardShadows leftovers;
    EXPECT_FALSE(RunForwardShadows(*m_Camera, leftovers)) << "nothing rendered the second time";
    EXPECT_NE(leftovers.main.cachedData, nullptr);
    EXPECT_EQ(leftovers.main.shadowMap, opaque.main.shadowMap);
    EXPECT_EQ(Casters(), castersAfterFirst);

    // A second camera has its own cache, so the first one's map must not turn up here although the
    // light is the same.
    Camera& second = MakeCamera("second", Vector3f(2, 1, -10));
    ForwardShadows other;
    ASSERT_TRUE(RunForwardShadows(second, other));
    EXPECT_NE(other.main.shadowMap, opaque.main.shadowMap);
    EXPECT_EQ(Casters(), castersAfterFirst + 1);

    // The end of each camera's render hands its maps back to the pool.
    m_Camera->GetShadowMapCache().Clear();
    second.GetShadowMapCache().Clear();
    EXPECT_EQ(pool.GetTakenCount(), takenBefore);
}

// A directional light's map resolved per pixel: the screen-sized texture takes the map's place in
// the record and in the camera's cache, and the map itself goes back to the pool at once.
TEST_F(ForwardShadowMapTest, ScreenSpaceShadowsTakeTheMapsPlace)
{
    UseScreenSpaceShadows();
    GetGraphicsCaps().supportsRenderTextureFormat[RenderTexture::kFormatARGB32] = true;
    if (GetRenderManagerPtr() == nullptr)
        InitializeRenderManager();
    GetRenderManager().SetCurrentCamera(m_Camera); // the screen-sized texture takes its size
    // A known ID, so the entry can be looked up in the cache below.
    m_LightData.m_OwnerID = 3;
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    ForwardShadows shadows;
    ASSERT_TRUE(RunForwardShadows(*m_Camera, shadows));
    ASSERT_NE(shadows.main.shadowMap, nullptr);
    EXPECT_STREQ(shadows.main.shadowMap->GetName(), "Screenspace ShadowMap");
    // The shadow map was taken from the pool too; a count of two would mean it was not returned
    // after the resolve.
    EXPECT_EQ(pool.GetTakenCount(), takenBefore + 1) << "only the screen-space texture is held";
    const CachedShadowData* cached = m_Camera->GetShadowMapCache().Find(3);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->shadowMap, shadows.main.shadowMap);
    m_Camera->GetShadowMapCache().Clear();
    EXPECT_EQ(pool.GetTakenCount(), takenBefore);
    // Keeps the render manager from pointing at this test's camera after it is gone.
    GetRenderManager().SetCurrentCamera(nullptr);
}

// A device drawing the scene as lines still gets solid casters in the map, and keeps its mode.
TEST_F(ForwardShadowMapTest, CastersDrawWithTheRenderStateOverrideOffAndItComesBack)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetRenderStateOverride(1);
    // Checks that the device took the value; if it had not, the comparison at the end would prove
    // nothing.
    ASSERT_EQ(device.GetRenderStateOverride(), 1);
    ForwardShadows shadows;
    ASSERT_TRUE(RunForwardShadows(*m_Camera, shadows));
    // The renderer noted the override while it was drawn, so this looks inside the shadow pass and
    // the next check looks after it.
    EXPECT_EQ(m_Renderers.front()->renderStateOverrideAtDraw, 0);
    EXPECT_EQ(device.GetRenderStateOverride(), 1);
    device.SetRenderStateOverride(0);
    m_Camera->GetShadowMapCache().Clear();
}

// The render loop hook takes a plain function, which cannot carry the test's variables. The test
// puts its lambda here and the function below passes the camera on to it.
std::function<void(Camera&)> gStereoEyeLoop;
void RunStereoEyeLoop(int, CullingOutput&, Camera& camera)
{
    gStereoEyeLoop(camera);
}

// Compares all 16 values exactly. A tolerance could miss a small eye offset or a view that was
// recomputed instead of restored.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::equal(a.m_Data, a.m_Data + 16, b.m_Data);
}

// Each eye renders its own map as the camera that culled, keeps its eye's matrices for its draws,
// and hands the map back when its loop ends instead of leaving it in the camera's cache.
TEST_F(ForwardShadowMapTest, AStereoEyeRendersItsMapAsTheCullingCameraAndReturnsItAtTheLoopsEnd)
{
    m_LightData.m_OwnerID = 4;
    ShadowTestRenderer& caster = *m_Renderers.front();
    caster.watchedCamera = m_Camera;
    // Done before the stereo render, while the camera still has its own matrices. The eye loop
    // uses RunShadowStep so that this culling is kept for both eyes.
    SetupScene(*m_Camera); // culled as the camera itself
    const Matrix4x4f cullingView = m_Camera->GetWorldToCameraMatrix();
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    const int castersBefore = Casters();
    int eyes = 0;
    // A failed ASSERT leaves just this lambda and not the test. It then skips the increment at the
    // end, so the check for two eyes fails as well.
    gStereoEyeLoop = [&](Camera& camera)
    {
        ASSERT_TRUE(camera.IsRenderingStereo());
        const Matrix4x4f eyeView = camera.GetWorldToCameraMatrix();
        // If the eye's view equalled the culling view, the two comparisons after the shadow step
        // could not tell them apart.
        ASSERT_FALSE(SameMatrix(eyeView, cullingView));
        ForwardShadows shadows;
        EXPECT_TRUE(RunShadowStep(camera, shadows));
        EXPECT_TRUE(SameMatrix(caster.cameraViewAtDraw, cullingView)) << "the map is drawn as the culling camera";
        EXPECT_TRUE(SameMatrix(camera.GetWorldToCameraMatrix(), eyeView)) << "and the eye's view comes back";
        // Unlike in a plain render, no cache holds the map, so the record must not keep a pointer
        // to a texture that went back to the pool.
        EXPECT_EQ(shadows.main.shadowMap, nullptr);
        EXPECT_EQ(pool.GetTakenCount(), takenBefore) << "the eye's map is back in the pool";
        EXPECT_EQ(camera.GetShadowMapCache().Find(4), nullptr);
        ++eyes;
    };
    FixedEyesVRModule vr;
    SetVRModule(&vr);
    // The program's own loop comes back afterwards: later tests draw through it.
    const CameraRenderLoopFunction installedLoop = GetRenderLoopHooks().renderLoop;
    SetCameraRenderLoopFunction(&RunStereoEyeLoop);
    Camera::RenderStereo(*m_Camera, kRenderFlagStandalone);
    SetCameraRenderLoopFunction(installedLoop);
    SetVRModule(nullptr);
    // The lambda refers to locals of this test, so it is dropped before they go out of scope.
    gStereoEyeLoop = nullptr;
    EXPECT_EQ(eyes, 2);
    EXPECT_EQ(Casters(), castersBefore + 2) << "each eye renders its own map";
}

TEST_F(ForwardShadowMapTest, WithShadowsOffInTheQualityLevelNoMapIsMade)
{
    // Overrides the value of SetUp. The scene is otherwise complete, so the setting alone prevents
    // the map.
    m_Quality.Level().shadows = 0;
    const int takenBefore = GetRenderBufferManager().GetTakenCount();
    ForwardShadows shadows;
    EXPECT_FALSE(RunForwardShadows(*m_Camera, shadows));
    EXPECT_EQ(shadows.main.shadowMap, nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), takenBefore);
}
} // namespace

// A deferred spot light renders its map from its job and draws with it; the map stays in the
// camera's cache only when forward objects receive shadows, and a light found there starts no
// job and draws with the cached map.
TEST_F(ForwardShadowMapTest, ADeferredSpotLightDrawsWithItsMapAndKeepsItOnlyForForwardReceivers)
{
    SharedLightData spot;
    VisibleLights lights;
    MakeMainAndSpotLights(spot, lights);
    // Drops the directional light, so the spot light is the list's single entry and becomes the
    // first additional light.
    lights.lights.erase(lights.lights.begin());
    lights.hasMainLight = false;
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    auto* material = Object::IDToPointer(MakeMaterial(kNoCasterShaderText));
    RenderLoopContext& context = m_Camera->GetRenderLoopContext();
    context.shadowCullData = &m_CullData;
    DeferredLightStage stage;
    stage.material = static_cast<Radir::Material*>(material);
    stage.disabledStencil = GetGfxDevice()->CreateStencilState(StencilStateDesc());
    int32_t mapID = FastPropertyName::kInvalid;
    FastPropertyName::Init(mapID, "_ShadowMapTexture");
    // The device texture the light's material holds as its shadow map, 0 for none.
    const auto boundMap = [&]
    {
        // Looked up again on each call, since setting a texture may change the sheet or the
        // offset. A negative offset means the sheet has no such texture.
        const ShaderPropertySheet& sheet = stage.material->GetSharedMaterialData().properties;
        const int offset = sheet.FindTexture(mapID);
        return offset >= 0 ? sheet.GetTexEnvData(offset).textureID : 0;
    };
    const MinMaxAABB receivers(Vector3f(-5, -0.1f, -5), Vector3f(5, 0, 5)); // read by the cull jobs
    // The order matters: the pass with forward receivers leaves its map in the cache, and a light
    // found there starts no job, so the pass that needs an empty cache goes first.
    for (const bool forwardReceivers : {false, true})
    {
        PreparedLightShadows prepared;
        PrepareLightShadowMaps(prepared, lights, m_CullData, &m_Camera->GetShadowMapCache(), receivers);
        ASSERT_EQ(prepared.count, 1);
        ASSERT_NE(prepared.additional[0].job, nullptr);
        stage.shadows = &prepared;
        stage.forwardReceivers = forwardReceivers;
        // Cleared before the draw, so a map found afterwards was bound by this draw and not by the
        // previous round.
        stage.material->SetTexture(mapID, nullptr);
        RenderDeferredLight(context, prepared.additional[0], stage, GetDefaultPassContext());
        // Copied out, because the job is released at the end of the round.
        const Matrix4x4f worldToShadow = prepared.additional[0].job->worldToShadow[0];
        EXPECT_NE(boundMap(), 0) << forwardReceivers;
        const CachedShadowData* cached = m_Camera->GetShadowMapCache().Find(spot.m_OwnerID);
        if (forwardReceivers)
        {
            ASSERT_NE(cached, nullptr);
            // The cached matrix is compared value by value, since later users sample the map
            // through it without the job.
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(cached->worldToShadow[0].m_Data[i], worldToShadow.m_Data[i]) << i;
            ASSERT_NE(cached->shadowMap, nullptr);
            EXPECT_EQ(cached->shadowMap->GetTextureID(), boundMap());
            EXPECT_EQ(pool.GetTakenCount(), takenBefore + 1) << "the cache holds the map";
        }
        else
        {
            EXPECT_EQ(cached, nullptr);
            // The material still names the texture here although the pool has it back; the next
            // round clears that.
            EXPECT_EQ(pool.GetTakenCount(), takenBefore) << "back to the pool after the light";
        }
        ReleaseLightShadowJobs(prepared);
    }

    // The second round left its map in the cache, so this preparation finds it and the light draws
    // without a job.
    PreparedLightShadows again;
    PrepareLightShadowMaps(again, lights, m_CullData, &m_Camera->GetShadowMapCache(), receivers);
    ASSERT_NE(again.additional[0].cached, nullptr);
    EXPECT_EQ(again.additional[0].job, nullptr);
    stage.shadows = &again;
    stage.material->SetTexture(mapID, nullptr);
    RenderDeferredLight(context, again.additional[0], stage, GetDefaultPassContext());
    // The draw has to bind the very texture held by the cache, not a new one.
    EXPECT_EQ(boundMap(), again.additional[0].cached->shadowMap->GetTextureID());
    ReleaseLightShadowJobs(again);
    m_Camera->GetShadowMapCache().Clear();
    EXPECT_EQ(pool.GetTakenCount(), takenBefore);
    // The context belongs to the camera, while the cull data is a member of this fixture.
    context.shadowCullData = nullptr;
    for (VisibleLight& light : lights.lights)
        light.data = nullptr;
}

namespace
{
// Draws reach the recording device as buffer draws or dynamic-VBO chunks; the casters and
// receivers here draw nothing themselves, so these are the target's copies.
size_t CountCopyDraws()
{
    // Both totals only grow during a loop, so the test takes the difference around it.
    RecordingGfxDevice& device = GetCamerasTestDevice();
    return device.m_Draws.size() + device.Recorder().m_DrawnChunks.size();
}

// An image filter that does nothing. Having one on the camera is what makes it render into a
// temporary.
void KeepNothing(Object*, Object*, Object*) { }
} // namespace

// A camera keeping its target's image (clear depth-only or nothing) copies it into its image-filter
// temporary once, at its set-up. The forward loop's shadow map sets the target up again: the
// leftovers after a deferred or pre-pass loop do so without the copy, which would overwrite the
// image that loop drew; a plain forward loop copies again.
TEST_F(ForwardShadowMapTest, TheLeftoversSetTheTargetUpAgainWithoutCopyingItIntoTheTemporary)
{
    // Supplies the shader that the copy is drawn with.
    TestScriptMapper shaders;
    shaders.Add("Hidden/BlitCopy", 1, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    GetGraphicsCaps().supportsRenderTextureFormat[RenderTexture::kFormatARGB32] = true;
    if (GetRenderManagerPtr() == nullptr)
        InitializeRenderManager();
    auto* build = static_cast<BuildSettings*>(
        Object::CreateByClassID(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kBuildSettingsSlot, build); // its shadows are on
    // A target of its own, since the case is about keeping the image of a texture the camera draws
    // into.
    RenderTexture* target = GetRenderBufferManager().GetTempBuffer(64, 64, 0, 0, 0, 0, 1);
    m_Camera->SetTargetTexture(target);
    ImageFilter filter;
    filter.callback = &KeepNothing;
    m_Camera->GetImageFilters().AddImageFilter(filter);
    // The light entry is filled in as culling would leave it: shadowed, on screen and reaching all
    // layers.
    m_Light.shadows = true;
    m_Light.onScreen = true;
    m_Light.cullingMask = 0xFFFFFFFFu;

    struct Case
    {
        const char* what;
        uint32_t clearFlags;
        bool leftovers;
        size_t copies;
    };
    // The expected number counts copies made inside the loop. The copy at the camera's set-up
    // comes before the counting starts.
    const Case cases[] = {
        {"leftovers, depth-only clear", Camera::kClearDepthOnly, true, 0},
        {"leftovers, no clear", Camera::kClearNothing, true, 0},
        {"forward, depth-only clear", Camera::kClearDepthOnly, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Camera->SetClearFlags(c.clearFlags);
        // Runs for each row, so that the culling matches the camera as it is now set.
        SetupScene(*m_Camera);
        CullingOutput output;
        output.renderingPath = 2;
        FillShadowedCullResults(output, m_Light, m_Bounds, m_Renderers);
        // As the camera's render does before its loop: the one copy into the temporary.
        GetRenderManager().SetCurrentCamera(m_Camera);
        // Creates the temporary and fills it, as the check below confirms. Without it there would
        // be nothing for the loop to overwrite.
        Camera::SetupRenderFromCurrent(
            *m_Camera, GetDefaultPassContext(), kRenderFlagSetTarget | kRenderFlagPrepareImageFilters);
        ASSERT_NE(m_Camera->GetImageFilters().GetFirstTexture(), nullptr);
        RenderLoopContext& context = m_Camera->GetRenderLoopContext();
        context.cullResults = &output;
        context.shadowCullData = &m_CullData;
        PrepareRenderLoopContext(context, false, false);
        BuildRenderObjects(context, output);
        // One opaque object is needed as the receiver; with an empty list the loop would have no
        // reason to make a map.
        ASSERT_EQ(context.opaqueObjects.size(), 1u);
        const int castersBefore = Casters();
        // Taken after the set-up, so its copy is not counted.
        const size_t copiesBefore = CountCopyDraws();
        if (c.leftovers)
            RenderForwardLeftovers(2, context, false, nullptr, nullptr, context.opaqueObjects);
        else
            RenderForwardLoop(context, context.opaqueObjects, true, false, false, 0);
        // Without a shadow map the target would not be set up a second time, and zero copies would
        // prove nothing.
        EXPECT_EQ(Casters(), castersBefore + 1) << "the loop rendered its shadow map";
        EXPECT_EQ(CountCopyDraws() - copiesBefore, c.copies);
        // The culling output ends with this round while the context lives on in the camera, so the
        // pointers are cleared.
        context.cullResults = nullptr;
        context.shadowCullData = nullptr;
        // A map left in the cache would be reused by the next row, which would then draw no
        // caster.
        m_Camera->GetShadowMapCache().Clear();
        m_Camera->GetImageFilters().ReleaseTextures();
        for (VisibleLight& light : output.visibleLights.lights)
            light.data = nullptr;
    }
    m_Camera->GetImageFilters().RemoveImageFilter(filter);
    // The camera lets go of the target before it returns to the pool, where another user may take
    // it.
    m_Camera->SetTargetTexture(nullptr);
    GetRenderBufferManager().ReleaseTempBuffer(target);
    GetRenderManager().SetCurrentCamera(nullptr);
    // As with the graphics settings, the slot is emptied before the object is destroyed.
    SetGameManager(kBuildSettingsSlot, nullptr);
    DestroyObjectNow(build);
}
