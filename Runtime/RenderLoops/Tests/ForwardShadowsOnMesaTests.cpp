// The forward loop's shadows drawn on Mesa through the OpenGL ES device and read back: a cube
// floating over a plane under a directional light, casters drawn into a real depth map by their
// shadow-caster pass, receivers sampling it through "_World2Shadow".
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/Tests/MesaFrameReadBack.h"
#include "Runtime/RenderLoops/Tests/ShadowBoxRenderer.h"
#include "Runtime/RenderLoops/Tests/ShadowedCullResults.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A camera at (0, 6, -8) looking down at the origin over a 10 x 10 plane, a cube floating at
// height 2 above its middle and a shadowed directional light pointing straight down.
class ForwardShadowsOnMesa : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Pool.emplace();
        // Pooled textures belong to the device that made them: none crosses the swap.
        GetRenderBufferManager().DestroyAll();
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Device = m_Swap.Get();
        ASSERT_NE(m_Device, nullptr);
        // Sits in the manager table for the length of the test. TearDown clears the slot before
        // destroying the object, so the table never holds a dead pointer.
        m_Build = static_cast<BuildSettings*>(
            Object::CreateByClassID(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kBuildSettingsSlot, m_Build);
        QualitySetting& level = m_Quality.Level();
        level.shadows = 1;
        // The plane's farthest corner, (5, 0, 5), is about 15.2 from the camera, so the whole
        // plane is well within this distance.
        level.shadowDistance = 30.0f;
        level.shadowCascades = 1;
        level.shadowProjection = 1;
        level.pixelLightCount = 1;

        m_Camera = &MakeCamera("shadowed", Vector3f(0, 6, -8));
        // atan(6 / 8) again points the view axis at the origin, which puts the cube's shadow in
        // the middle of the frame.
        m_Camera->GetGameObject().GetTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6435f));
        // Beyond the shadow distance of 30, so the quality level and not the far plane is the
        // smaller limit on shadows.
        m_Camera->SetFar(40.0f);
        // The plane's grey of 0.75 gives a red byte of about 191, and its top face lies at y = 0,
        // where the sample points are.
        m_Renderers.push_back(std::make_unique<ShadowBoxRenderer>(*m_Device,
            MakeMaterial(ShadowTestShader("Test/ShadowPlane", 0.75f, false)), Vector3f(0, -0.05f, 0),
            Vector3f(5, 0.05f, 5)));
        // The cube spans heights 1.5 to 2.5, and light falling straight down gives it a 1 x 1
        // shadow around the origin. Its grey of 0.5, about 128, lies outside both ranges that
        // CountPlane counts.
        m_Renderers.push_back(std::make_unique<ShadowBoxRenderer>(*m_Device,
            MakeMaterial(ShadowTestShader("Test/ShadowCube", 0.5f, true)), Vector3f(0, 2, 0),
            Vector3f(0.5f, 0.5f, 0.5f)));

        m_LightData.m_Type = kLightDirectional;
        m_LightData.m_Shadows.m_Type = 1;
        m_LightData.m_Shadows.m_Strength = 1.0f;
        m_LightData.m_Shadows.m_Bias = 0.05f;
        m_LightData.m_OwnerID = 7;
        m_LightData.m_CullingMask = 0xFFFFFFFFu;
        Matrix4x4f localToWorld;
        // The light shines along its local z axis, here (0, -1, 0). The y axis is (0, 0, 1) so
        // that x cross y still gives z and the matrix stays a pure rotation and translation.
        localToWorld.SetPositionAndAxes(Vector3f(0, 10, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
        m_LightData.m_LocalToWorld = localToWorld;
        // The two matrices must stay inverses of each other: whoever moves the light has to
        // recompute this one.
        InvertMatrixAffine(localToWorld, m_LightData.m_WorldToLocal);
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            // The cached shadow maps are let go first, then the renderers, the objects and the
            // pool, all before the GL ES device is swapped out.
            m_Camera->GetShadowMapCache().Clear();
            m_Renderers.clear();
            for (Object* object : m_Objects)
                DestroyObjectNow(object);
            GetRenderBufferManager().DestroyAll();
            SetGameManager(kBuildSettingsSlot, nullptr);
            DestroyObjectNow(m_Build);
        }
        m_Swap.Remove();
        m_Pool.reset();
        CameraTest::TearDown();
    }
    // Gives back an instance ID because that is what the box renderer takes. The shader and
    // material are kept in m_Objects for TearDown to destroy, and the material also in m_Materials
    // so that a test can change its queue.
    InstanceID MakeMaterial(const std::string& shaderText)
    {
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(shaderText.c_str()));
        m_Objects.push_back(shader);
        Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        m_Materials.push_back(material);
        return material->GetInstanceID();
    }

    // Culls nothing itself: the renderers are the camera's scene and its visible nodes, the light
    // its only one. Renders the camera's forward loop and reads the frame back.
    std::vector<uint32_t> RenderAndReadBack()
    {
        // Rebuilt for each render, since a test may render more than once.
        m_Nodes.clear();
        m_Bounds.clear();
        for (const auto& renderer : m_Renderers)
        {
            SceneNode node;
            node.renderer = renderer.get();
            m_Nodes.push_back(node);
            m_Bounds.push_back(renderer->GetWorldAABB());
        }
        CullingOutput output;
        output.renderingPath = 1;
        // The addresses are taken only after both vectors are filled, because a later push_back
        // could move their storage. The loop above adds to both together, so index i means the
        // same renderer in each.
        output.sceneCullParameters.nodeLists[kCullingDynamicNodes] = {m_Bounds.data(), m_Nodes.data(), m_Nodes.size()};
        ShadowCullData cullData;
        // The shadow culling data refers to the scene parameters inside `output`, and `output`
        // points back at it. Both are locals of this function and live until the loop has
        // finished.
        SetupShadowCullData(*m_Camera, m_Camera->GetPosition(), nullptr, -1, output.sceneCullParameters, cullData);
        cullData.sceneCullParameters = &output.sceneCullParameters;
        output.shadowCullData = &cullData;
        VisibleLight light;
        light.data = &m_LightData;
        light.type = kLightDirectional;
        light.shadows = true;
        light.onScreen = true;
        light.cullingMask = 0xFFFFFFFFu;
        // The light covers the whole screen, so its rectangle cuts nothing off.
        light.screenRect = Rectf(0, 0, 1, 1);
        FillShadowedCullResults(output, light, m_Bounds, m_Renderers);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        // With no red in it, the background counts as neither lit nor dark plane.
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        // As the camera's render does before it hands over to the loop.
        Camera::SetupRenderFromCurrent(*m_Camera, GetDefaultPassContext(), kRenderFlagSetTarget);
        DoRenderLoop(m_Camera->GetRenderLoopContext(), 1, output, nullptr, false);
        // The entries point at m_LightData, which belongs to the fixture and serves the next
        // render too, so they let go of it before `output` is destroyed.
        for (VisibleLight& visible : output.visibleLights.lights)
            visible.data = nullptr;
        // Emptied so that a second render in the same test cannot reuse the maps of the first.
        m_Camera->GetShadowMapCache().Clear();

        return ReadBackFrameGLES(*m_Device);
    }
    // The red byte of the frame at the screen point of `world`.
    int RedAt(const std::vector<uint32_t>& pixels, const Vector3f& world) const
    {
        return RedAtWorldPoint(pixels, *m_Camera, world);
    }
    // Pixels of the plane's grey and of its darkened grey.
    static void CountPlane(const std::vector<uint32_t>& pixels, size_t& lit, size_t& dark)
    {
        // Lit plane is 0.75 x 255, about 191, and shadowed plane 0.2475 x 255, about 63; each
        // range allows 6 either way. Pixels of the cube, the background or a blended shadow edge
        // may fall in neither, so the two counts need not add up to the frame.
        lit = dark = 0;
        for (const uint32_t pixel : pixels)
        {
            // Red is the lowest byte of a pixel that was read back.
            const int red = int(pixel & 0xFFu);
            lit += red >= 185 && red <= 197 ? 1 : 0; // 0.75
            dark += red >= 57 && red <= 69 ? 1 : 0; // 0.75 x 0.33
        }
    }

    // As the first member it is destroyed last, after the device swap and everything made on the
    // device.
    DriverLeakScope m_Driver;
    GLESTestDeviceSwap m_Swap;
    GfxDeviceGLES* m_Device = nullptr;
    // Tests change the level through this member between renders, and the next render picks the
    // change up.
    TestQualityManager m_Quality;
    BuildSettings* m_Build = nullptr;
    std::optional<TestTemporaryPool> m_Pool;
    Camera* m_Camera = nullptr;
    std::vector<Object*> m_Objects;
    std::vector<Radir::Material*> m_Materials;
    std::vector<std::unique_ptr<ShadowBoxRenderer>> m_Renderers;
    SharedLightData m_LightData;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};
} // namespace

TEST_F(ForwardShadowsOnMesa, TheCubeDarkensThePlaneUnderItOnlyWithShadowsOn)
{
    const std::vector<uint32_t> shadowed = RenderAndReadBack();
    // The camera sees this point past the cube: the line of sight to the origin is down at height
    // 1.5, the cube's underside, by z = -2, well in front of the cube's near face at -0.5. The
    // limit of 80 lies between the shadowed 63 and the lit 191.
    EXPECT_LT(RedAt(shadowed, Vector3f(0, 0, 0)), 80) << "the plane right under the cube";
    EXPECT_GT(RedAt(shadowed, Vector3f(3, 0, 0)), 180) << "the plane away from the cube";
    EXPECT_GT(RedAt(shadowed, Vector3f(0, 0, -3)), 180) << "the plane before the shadow";
    size_t lit = 0, dark = 0;
    CountPlane(shadowed, lit, dark);
    EXPECT_GT(dark, 200u) << "a shadow of the cube's size";
    // The shadow covers about 1 of the plane's 100 square units, so a factor of 10 leaves ample
    // room for perspective and for the part of the plane that the cube hides.
    EXPECT_GT(lit, dark * 10) << "the rest of the plane stays lit";

    // Nothing else changes, so the point under the cube can only turn bright because the shadow is
    // gone.
    m_Quality.Level().shadows = 0;
    const std::vector<uint32_t> unshadowed = RenderAndReadBack();
    EXPECT_GT(RedAt(unshadowed, Vector3f(0, 0, 0)), 180);
    CountPlane(unshadowed, lit, dark);
    EXPECT_EQ(dark, 0u) << "nothing darkened with shadows off in the quality level";
    // Guards the check for no dark pixels, which an empty frame would pass as well.
    EXPECT_GT(lit, 1000u);
}

TEST_F(ForwardShadowsOnMesa, TransparentListsGetNoShadowMaps)
{
    // Both materials move to queue 3000, leaving no opaque object to cast or receive.
    for (Radir::Material* material : m_Materials)
        material->SetCustomRenderQueue(3000);
    // Read before the render so that only casters drawn by it can make the comparison fail.
    const int castersBefore = m_Device->GetFrameStats().shadowCasters;
    const std::vector<uint32_t> pixels = RenderAndReadBack();
    EXPECT_EQ(m_Device->GetFrameStats().shadowCasters, castersBefore) << "no caster drawn into a map";
    EXPECT_GT(RedAt(pixels, Vector3f(0, 0, 0)), 180) << "the plane under the cube stays lit";
    size_t lit = 0, dark = 0;
    CountPlane(pixels, lit, dark);
    EXPECT_EQ(dark, 0u);
    EXPECT_GT(lit, 1000u);
}

// Receivers fade their shadows out over the last fifth of the shadow distance before the fade
// sphere's edge, rather than cutting them off there.
TEST_F(ForwardShadowsOnMesa, ReceivedShadowsFadeOutAtTheFadeSpheresEdge)
{
    // The frame itself is not needed. The render is run for the shader parameters it leaves on the
    // device.
    RenderAndReadBack();
    const float shadowDistance = 30.0f;
    float fadeDistance = 0.0f;
    // Works out the edge again from the same camera and distance as the render, so 30 here must
    // match the level set in SetUp.
    CalculateShadowFadeCenter(*m_Camera, shadowDistance, fadeDistance);
    ASSERT_GT(fadeDistance, 0.0f);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightShadowData", index));
    const Vector4f fade = m_Device->GetBuiltinParams().vectors[index];
    // A fifth of 30 is 6. With distance d the fade is d x z + w, or (d - (edge - 6)) / 6: for an
    // edge at 30 that is 0 at 24, 0.5 at 27 and 1 at 30.
    const float band = 0.2f * shadowDistance;
    EXPECT_FLOAT_EQ(fade.x, 0.0f) << "full strength";
    // 40 is the far plane given to the camera in SetUp, so the two have to change together.
    EXPECT_FLOAT_EQ(fade.y, 40.0f / shadowDistance);
    EXPECT_FLOAT_EQ(fade.z, 1.0f / band);
    EXPECT_FLOAT_EQ(fade.w, -(fadeDistance - band) / band) << "fading runs from the edge less a fifth to the edge";
}
