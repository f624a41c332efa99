#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"

#include <random>

namespace
{
// A quality manager whose current level the test edits.
class ShadowCullingTest : public CameraTest
{
protected:
    QualitySetting& Level() { return m_Quality.Level(); }

    TestQualityManager m_Quality;
};
} // namespace

TEST_F(ShadowCullingTest, StableFitSphereFollowsTheFieldOfView)
{
    Level().shadowProjection = 1;
    struct Case
    {
        bool orthographic;
        float fov;
        float k;
    };
    const Case cases[] = {{false, 90.0f, 0.2f}, {false, 0.0f, 0.4f}, {false, 200.0f, 0.0f}, {true, 60.0f, 0.4f}};
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(GetShadowSphereOffsetFraction(c.orthographic, c.fov), c.k);
        Vector3f centre;
        float radius = 0.0f;
        ASSERT_TRUE(CalculateShadowCullingSphere(
            c.orthographic, c.fov, Vector3f(1, 0, 0), Vector3f(0, 0, 1), 50.0f, centre, radius));
        EXPECT_NEAR(centre.z, c.k * 50.0f, 1e-4f);
        EXPECT_NEAR(radius, (1.0f - c.k) * 50.0f, 1e-4f);
    }

    Level().shadowProjection = 0;
    Vector3f centre(7, 7, 7);
    float radius = 1e15f;
    EXPECT_FALSE(CalculateShadowCullingSphere(false, 90.0f, Vector3f(), Vector3f(0, 0, 1), 50.0f, centre, radius));
    EXPECT_EQ(radius, 1e15f) << "close fit leaves the sphere";
    EXPECT_EQ(centre, Vector3f(7, 7, 7));
}

TEST_F(ShadowCullingTest, SetupBuildsShadowPlanesAtTheShadowDistance)
{
    Level().shadowProjection = 1;
    Level().shadowDistance = 40.0f;
    Camera& camera = MakeCamera("shadows", Vector3f(0, 0, -10));
    camera.SetFov(90.0f);
    SceneCullingParameters parameters;
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, 5, parameters, data);
    EXPECT_FLOAT_EQ(data.shadowDistance, 40.0f);
    EXPECT_NEAR(data.shadowPlanes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, 30)), 0.0f, 1e-4f);
    EXPECT_NEAR(data.cameraPlanes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, 990)), 0.0f, 1e-2f);
    EXPECT_NEAR(data.shadowPlanes[kPlaneFrustumNear].GetDistanceToPoint(Vector3f(0, 0, -9.7f)), 0.0f, 1e-4f);
    EXPECT_TRUE(data.stableFit);
    EXPECT_NEAR(data.sphereCenter.z, -10.0f + 0.2f * 40.0f, 1e-4f);
    EXPECT_NEAR(data.sphereRadius, 0.8f * 40.0f, 1e-4f);
    EXPECT_EQ(data.replacementTag, -1) << "no replacement shader, no tag";

    const Vector4f fade = CalculateShadowFadeParameters(camera.GetFar(), 0.75f, 40.0f, 40.0f);
    EXPECT_FLOAT_EQ(fade.x, 0.25f);
    EXPECT_FLOAT_EQ(fade.y, 1000.0f / 40.0f);
    EXPECT_FLOAT_EQ(fade.z, 1.0f / 8.0f);
    EXPECT_FLOAT_EQ(fade.w, -(40.0f - 8.0f) / 8.0f);
}

TEST_F(ShadowCullingTest, NoMoreThanTenCasterPlanesWhateverTheLight)
{
    Camera& camera = MakeCamera("casters", Vector3f(0, 0, 0));
    Matrix4x4f clipToWorld;
    InvertMatrixGeneral(camera.GetWorldToClipMatrix(), clipToWorld);
    Plane frustum[6];
    ExtractFrustumPlanes(camera.GetWorldToClipMatrix(), frustum);
    const bool noSkip[6] = {};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
    int most = 0;
    for (int i = 0; i < 500; ++i)
    {
        const int type = i % 3;
        Vector3f light(spread(random), spread(random), spread(random));
        if (type == kShadowLightDirectional)
            light = NormalizeSafe(light, Vector3f(0, 0, 1));
        Plane planes[kMaxShadowCasterPlanes];
        const int count = CalculateShadowCasterCullPlanes(
            false, frustum, clipToWorld, Vector3f(), type, light, noSkip, 1.0f, 0.05f, planes);
        ASSERT_LE(count, kMaxShadowCasterPlanes);
        most = std::max(most, count);
    }
    EXPECT_GE(most, 6);
}

TEST_F(ShadowCullingTest, ALightAlongAnEdgeGivesNoEdgePlane)
{
    Camera& camera = MakeCamera("edge");
    camera.SetOrthographic(true);
    Matrix4x4f clipToWorld;
    InvertMatrixGeneral(camera.GetWorldToClipMatrix(), clipToWorld);
    // The left-bottom edge of an orthographic frustum runs along +z.
    Plane plane;
    EXPECT_FALSE(CalculateShadowCasterEdgePlane(true, kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumFar,
        clipToWorld, Vector3f(), kShadowLightDirectional, Vector3f(0, 0, 1), 1.0f, 1.0f, plane));
    EXPECT_TRUE(CalculateShadowCasterEdgePlane(true, kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumFar,
        clipToWorld, Vector3f(), kShadowLightDirectional, Normalize(Vector3f(1, 0, 1)), 1.0f, 1.0f, plane));
}

TEST_F(ShadowCullingTest, ASpotLightNearAPlaneKeepsItWithoutSilhouetteEdges)
{
    Camera& camera = MakeCamera("spot");
    Matrix4x4f clipToWorld;
    InvertMatrixGeneral(camera.GetWorldToClipMatrix(), clipToWorld);
    Plane frustum[6];
    ExtractFrustumPlanes(camera.GetWorldToClipMatrix(), frustum);
    // A light 0.005 outside the left plane: kept (moved onto it) but not usable for edges.
    const Vector3f light = Vector3f(0, 0, 10) - frustum[kPlaneFrustumLeft].normal
            * (frustum[kPlaneFrustumLeft].GetDistanceToPoint(Vector3f(0, 0, 10)) + 0.005f);
    const bool noSkip[6] = {};
    Plane planes[kMaxShadowCasterPlanes];
    const int count = CalculateShadowCasterCullPlanes(
        false, frustum, clipToWorld, Vector3f(), kShadowLightSpot, light, noSkip, 1.0f, 1.0f, planes);
    EXPECT_EQ(count, 6) << "all six planes face the light; no silhouette edge forms";
    EXPECT_NEAR(planes[0].GetDistanceToPoint(light), 0.0f, 1e-4f) << "the left plane moved onto the light";
}

TEST_F(ShadowCullingTest, ALightCopiesTheCameraParametersWithItsCasterPlanes)
{
    Level().shadowDistance = 40.0f;
    Camera& camera = MakeCamera("light", Vector3f(0, 0, -10));
    SceneCullingParameters cameraParameters;
    cameraParameters.cullingMask = 0x0Fu;
    cameraParameters.layerCullMode = kLayerCullPlanar;
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, cameraParameters, data);
    ShadowCasterLight light;
    light.direction = Normalize(Vector3f(0.3f, -1.0f, 0.5f));
    SceneCullingParameters lightParameters;
    CullResults lightOutput;
    SetupLightCasterCulling(light, data, lightParameters, lightOutput);
    EXPECT_GT(lightParameters.planeCount, 0);
    EXPECT_LE(lightParameters.planeCount, kMaxShadowCasterPlanes);
    EXPECT_EQ(lightParameters.layerCullMode, kLayerCullNone);
    EXPECT_EQ(lightParameters.lightDirectionForOcclusion, -light.direction);
    for (const IndexList& list : lightOutput.lists)
        EXPECT_NE(list.indices, nullptr);
    FreeCullingIndexArrays(lightOutput);
}

TEST_F(ShadowCullingTest, CascadeMasksKeepCastersNearTheirCascades)
{
    Level().shadowDistance = 100.0f;
    Camera& camera = MakeCamera("cascades", Vector3f(0, 0, 0));
    SceneCullingParameters parameters;
    const Vector3f axes[2] = {Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    const Vector3f down(0, -1, 0);
    const AABB casters[] = {AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 80), Vector3f(1, 1, 1))};
    uint8_t masks[2] = {0xEE, 0xEE};

    // Stable fit, one cascade: the sphere around the first 20 units keeps only the near caster.
    Level().shadowProjection = 1;
    ShadowCullData stable;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, stable);
    ShadowCascadeInfo one;
    one.maxViewDistance = 20.0f;
    one.sphereCenter = Vector3f(0, 0, 10);
    one.sphereRadius = 12.0f;
    CalculateCasterCascadeMasks(casters, 2, masks, &one, 1, axes, down, stable);
    EXPECT_EQ(masks[0], 1);
    EXPECT_EQ(masks[1], 0);

    // Close fit, one cascade: nothing is done.
    Level().shadowProjection = 0;
    ShadowCullData close;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, close);
    masks[0] = masks[1] = 0xEE;
    CalculateCasterCascadeMasks(casters, 2, masks, &one, 1, axes, down, close);
    EXPECT_EQ(masks[0], 0xEE);

    // Close fit, two cascades split at 20: each caster lands in its own split.
    ShadowCascadeInfo two[2];
    two[0].maxViewDistance = 20.0f;
    two[1].minViewDistance = 20.0f;
    two[1].maxViewDistance = 100.0f;
    CalculateCasterCascadeMasks(casters, 2, masks, two, 2, axes, down, close);
    EXPECT_EQ(masks[0], 1);
    EXPECT_EQ(masks[1], 2);
}
