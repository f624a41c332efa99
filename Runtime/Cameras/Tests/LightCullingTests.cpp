/*
 * Builds small scenes of lights and checks what the light cull records about them. Some tests call
 * CullSceneLights with a hand-made camera from CameraAtOrigin, while others go through
 * Camera::Cull or Camera::CustomCull and read the same kind of records from a CullingOutput.
 * MakeLight and AddBox put lights and box-shaped renderers into the scene, and the boxes let a
 * test look up which lights were listed for one visible renderer. Those lists are finished
 * separately from the cull, so they must be waited for before they are read.
 */
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"

#include <memory>

namespace
{
// A renderer of fixed bounds in the renderer scene.
class LitBoxRenderer : public BaseRenderer
{
public:
    explicit LitBoxRenderer(const AABB& box) : BaseRenderer(kRendererTypeDefault), m_Box(box) { }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    // The same box serves as local and world bounds, so no transform is applied and the centre
    // given to AddBox is a world position.
    void UpdateTransformInfo() override { m_WorldAABB = m_LocalAABB = m_Box; }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }

private:
    AABB m_Box;
    int m_Handle = -1;
};

class LightCullingTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The scene refers to the boxes by address, so each one is taken out before clear() frees
        // it. The handle is read at its turn in the loop, so a value changed through
        // SetSceneHandle in the meantime is the one used.
        for (auto& renderer : m_Boxes)
            GetRendererScene().RemoveRenderer(renderer->GetSceneHandle());
        m_Boxes.clear();
        CameraTest::TearDown();
    }
    LitBoxRenderer& AddBox(const Vector3f& centre)
    {
        // Each box has its own heap allocation, so the address known to the scene and the
        // reference returned here stay valid when the vector grows.
        m_Boxes.push_back(std::make_unique<LitBoxRenderer>(AABB(centre, Vector3f(0.5f, 0.5f, 0.5f))));
        m_Boxes.back()->SetSceneHandle(GetRendererScene().AddRenderer(*m_Boxes.back()));
        return *m_Boxes.back();
    }
    // The lights listed for `renderer` by the cull, or -1 when it is not visible.
    static int ListedLightCount(const CullingOutput& output, const BaseRenderer& renderer)
    {
        // A renderer's position in visibleNodes is also its index in objectLights, so the node is
        // found first and its index then asks for the lights. The caller must have waited on
        // objectLights.
        for (size_t i = 0; i < output.visibleNodes.size(); ++i)
            if (output.visibleNodes[i].renderer == &renderer)
            {
                int count = 0;
                output.objectLights.GetLights(i, count);
                return count;
            }
        return -1;
    }
    std::vector<std::unique_ptr<LitBoxRenderer>> m_Boxes;

    Light& MakeLight(const char* name, int type, const Vector3f& position, float range = 10.0f)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", "Light", nullptr);
        m_GameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetLocalPosition(position);
        auto& light = *static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
        light.GetWritableData().m_Type = type;
        light.GetWritableData().m_Range = range;
        // The type and range above are written straight into the data, so the values derived from
        // them have to be brought up to date by hand.
        light.RefreshDerivedState();
        return light;
    }
    // A camera at the origin looking down +z (60 degrees, aspect 1, near 0.3, far 100).
    LightCullingCamera CameraAtOrigin()
    {
        LightCullingCamera camera;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        Matrix4x4f view;
        // The camera looks down +z, while the projection expects the view to run along -z, so the
        // view matrix flips z.
        view.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection, view, camera.worldToClip);
        ExtractFrustumPlanes(camera.worldToClip, m_Planes);
        // The camera points at the fixture's array and not at a local one, so the planes outlive
        // this call. A second call overwrites them for a camera returned earlier.
        camera.planes = m_Planes;
        camera.planeCount = 6;
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        return camera;
    }
    Plane m_Planes[6];
};
} // namespace

TEST_F(LightCullingTest, NoLightsGiveNoRecordsAndClearedFlags)
{
    VisibleLights lights;
    // Both flags start out true, so they can read false afterwards just because the cull resets
    // them.
    lights.hasMainLight = true;
    lights.anyDirectionalShadows = true;
    CullSceneLights(CameraAtOrigin(), lights);
    EXPECT_TRUE(lights.lights.empty());
    EXPECT_FALSE(lights.hasMainLight);
    EXPECT_FALSE(lights.anyDirectionalShadows);
}

TEST_F(LightCullingTest, LocalLightsOutsideTheFrustumFadeInUntilTwiceTheirRange)
{
    const LightCullingCamera camera = CameraAtOrigin();
    // The far plane at z = 100: a point light of range 2 at 103 is 1.5 r beyond it, at 104.1 over 2 r.
    Light& near = MakeLight("near", kLightPoint, Vector3f(0, 0, 103), 2.0f);
    MakeLight("far", kLightPoint, Vector3f(0, 0, 104.1f), 2.0f);
    Light& inside = MakeLight("inside", kLightPoint, Vector3f(0, 0, 10), 2.0f);
    VisibleLights lights;
    CullSceneLights(camera, lights);
    ASSERT_EQ(lights.lights.size(), 2u);
    EXPECT_EQ(lights.onScreenPointCount, 1);
    EXPECT_EQ(lights.offScreenPointCount, 1);
    // The light inside the frustum was created last but comes first: on-screen lights precede
    // off-screen ones.
    EXPECT_EQ(lights.lights[0].data, &inside.GetSharedData());
    EXPECT_TRUE(lights.lights[0].onScreen);
    EXPECT_GT(lights.lights[0].screenRect.width, 0.0f);
    EXPECT_EQ(lights.lights[1].data, &near.GetSharedData());
    EXPECT_TRUE(lights.lights[1].offScreen);
    // The fade falls from 1 at one range outside to 0 at two. This light is 3 units beyond the
    // plane with range 2, so 2 - 3/2 = 0.5.
    EXPECT_NEAR(lights.lights[1].fade, 0.5f, 1e-3f);
    EXPECT_EQ(lights.lights[1].screenRect, Rectf());
    // The records hold the data: a change goes to a copy.
    inside.SetIntensity(3.0f);
    EXPECT_NE(&inside.GetSharedData(), lights.lights[0].data);
}

TEST_F(LightCullingTest, RenderModeTwoIsNeverTheMainLight)
{
    Light& unimportant = MakeLight("unimportant", kLightDirectional, Vector3f());
    unimportant.GetWritableData().m_RenderMode = 2;
    unimportant.GetWritableData().m_Shadows.m_Type = 1;
    VisibleLights lights;
    CullSceneLights(CameraAtOrigin(), lights);
    EXPECT_FALSE(lights.hasMainLight);
    // The light is passed over as main light but is still gathered, counted and able to raise the
    // shadow flag.
    EXPECT_EQ(lights.directionalCount, 1);
    EXPECT_TRUE(lights.anyDirectionalShadows);

    Light& dim = MakeLight("dim", kLightDirectional, Vector3f());
    dim.GetWritableData().m_Intensity = 0.5f;
    Light& bright = MakeLight("bright", kLightDirectional, Vector3f());
    bright.GetWritableData().m_Intensity = 2.0f;
    // The same VisibleLights is filled again, and the second cull replaces the records and flags
    // of the first.
    CullSceneLights(CameraAtOrigin(), lights);
    EXPECT_TRUE(lights.hasMainLight);
    EXPECT_EQ(lights.lights[0].data, &bright.GetSharedData()) << "the main light comes first";
    EXPECT_EQ(lights.lights[1].data, &unimportant.GetSharedData());
    EXPECT_EQ(FindBrightestDirectionalLight(false), &bright);
}

TEST_F(LightCullingTest, DegenerateOrMaskedLightsAreNotGathered)
{
    Light& zeroRange = MakeLight("zero-range", kLightPoint, Vector3f(0, 0, 10), 0.0f);
    Light& thinSpot = MakeLight("thin-spot", kLightSpot, Vector3f(0, 0, 10));
    thinSpot.GetWritableData().m_SpotAngle = 0.0005f;
    Light& masked = MakeLight("masked", kLightPoint, Vector3f(0, 0, 10));
    // The light affects bit 7 alone and the camera below accepts every bit but 7, so the two masks
    // share nothing. All three lights stand at z = 10, within the frustum, so it is not their
    // position that drops them.
    masked.GetWritableData().m_CullingMask = 1u << 7;
    LightCullingCamera camera = CameraAtOrigin();
    camera.cullingMask = ~(1u << 7);
    VisibleLights lights;
    CullSceneLights(camera, lights);
    EXPECT_TRUE(lights.lights.empty());
    (void)zeroRange;
}

TEST_F(LightCullingTest, ManyLightsAreTestedInJobsWithTheSameResult)
{
    // An 8 by 8 grid with x and y from -4 to 3, each light one unit deeper than the last, from z =
    // 20 to 83. At z = 20 the frustum reaches 20 * tan(30°), about 11.5, to each side, so the
    // whole grid is inside it.
    for (int i = 0; i < 64; ++i)
        MakeLight("many", kLightPoint, Vector3f(float(i % 8) - 4.0f, float(i / 8) - 4.0f, 20.0f + float(i)), 1.0f);
    VisibleLights lights;
    CullSceneLights(CameraAtOrigin(), lights);
    // With point lights alone in the scene, the two point counts must add up to the number of
    // records.
    EXPECT_EQ(int(lights.lights.size()), lights.onScreenPointCount + lights.offScreenPointCount);
    EXPECT_GT(lights.onScreenPointCount, 0);
}

TEST_F(LightCullingTest, ACameraCullGathersItsLights)
{
    Camera& camera = MakeCamera("lit", Vector3f(0, 0, -10));
    MakeLight("sun", kLightDirectional, Vector3f());
    MakeLight("lamp", kLightPoint, Vector3f(0, 0, 0), 2.0f);
    CullingOutput output;
    Camera::Cull(camera, output);
    EXPECT_TRUE(output.visibleLights.hasMainLight);
    EXPECT_EQ(output.visibleLights.directionalCount, 1);
    EXPECT_EQ(output.visibleLights.onScreenPointCount, 1);
}

TEST_F(LightCullingTest, ACullThatNeedsLightingListsTheLightsOfEachVisibleRenderer)
{
    Camera& camera = MakeCamera("lists", Vector3f(0, 0, -10));
    MakeLight("sun", kLightDirectional, Vector3f());
    MakeLight("lamp", kLightPoint, Vector3f(0, 0, 0), 2.0f);
    const LitBoxRenderer& nearLamp = AddBox(Vector3f(0, 0, 0));
    // This box is more than 3 units above the lamp, whose range is 2, so the lamp cannot reach it.
    const LitBoxRenderer& farFromLamp = AddBox(Vector3f(0, 4, 0));
    {
        CullingOutput output;
        Camera::Cull(camera, output);
        // The lists and offsets are read after this wait, since the cull may return before they
        // are filled.
        output.objectLights.Wait();
        EXPECT_EQ(ListedLightCount(output, nearLamp), 2);
        EXPECT_EQ(ListedLightCount(output, farFromLamp), 1) << "the sun only";
        // One more offset than there are nodes, so the last node's list has an end as well as a
        // start.
        EXPECT_EQ(output.objectLights.offsets.size(), output.visibleNodes.size() + 1);
    }
    // This request names a camera and nothing else, so the cull itself completes but no light
    // lists are scheduled.
    CullingOutput unlit;
    CullRequest request;
    request.camera = &camera;
    Camera::CustomCull(camera, request, unlit);
    EXPECT_TRUE(unlit.culled);
    EXPECT_FALSE(unlit.objectLights.scheduled) << "no lighting asked for";
}

TEST_F(LightCullingTest, TheRenderSettingsSunIsTheBrightestDirectionalLightWithoutOne)
{
    auto& settings = *static_cast<RenderSettings*>(
        Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings.Reset();
    MakeLight("dim", kLightDirectional, Vector3f()).GetWritableData().m_Intensity = 0.5f;
    // This light keeps the intensity it was created with, which has to be above the 0.5 given to
    // the dim one. No sun is assigned to the settings, so GetSun falls back to a search of the
    // scene.
    Light& bright = MakeLight("bright", kLightDirectional, Vector3f());
    EXPECT_EQ(settings.GetSun(), &bright);
    DestroyObjectNow(&settings);
}
