/*
 * Checks the culling of shadow casters from the numbers up: the stable-fit sphere and shadow
 * planes, then the planes that enclose casters for a light, then the per-cascade masks and the
 * per-renderer caster test. Tests edit the current quality level first, because the code under
 * test reads its shadow settings from there, and place a camera with simple numbers so that
 * distances can be worked out by hand. SetupShadowCullData turns camera and level into a
 * ShadowCullData, which SetupLightCasterCulling combines with a light to fill the culling
 * parameters, the output lists and the ShadowCasterCullTest. PassesShadowCasterTest is then asked
 * directly about hand-placed boxes, without running a scene cull.
 */
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"

#include <cmath>
#include <random>
#include <utility>

namespace
{
// A renderer of fixed local bounds, placed by its world matrix.
class CasterBoxRenderer : public BaseRenderer
{
public:
    // The cases below use cast mode 0 for no casting, 1 for casting and 3 for shadows only.
    CasterBoxRenderer(const AABB& local, const Vector3f& position, uint8_t castMode = 1)
        : BaseRenderer(kRendererTypeDefault)
        , m_Box(local)
    {
        m_ShadowCastingMode = castMode;
        m_WorldMatrix.SetTranslate(position);
        m_LocalAABB = local;
        // Moving the centre and keeping the extent is right only for a pure translation; a rotated
        // box needs SetWorldMatrix with its own world bounds.
        m_WorldAABB = AABB(local.m_Center + position, local.m_Extent);
        // Marks the hand-written matrix and bounds as current. UpdateTransformInfo is empty here,
        // so it could not rebuild them.
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const VertexChannelBinding&) override { }
    // The layer cases set SceneNode::layer instead, and expect a node on layer 3 to be rejected
    // although this returns 0.
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override { }
    // Both values must agree, as nothing here derives one from the other. The local bounds stay as
    // constructed, which lets a test compare the tight local box with the looser world box.
    void SetWorldMatrix(const Matrix4x4f& matrix, const AABB& world)
    {
        m_WorldMatrix = matrix;
        m_WorldAABB = world;
    }

private:
    AABB m_Box;
};

// A quality manager whose current level the test edits.
class ShadowCullingTest : public CameraTest
{
protected:
    // Edit the level before the call that depends on it: the shadow functions take no quality
    // argument, and SetupShadowCullData records the fit and distance it finds.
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
        // Fraction of the shadow distance by which the sphere's centre moves forward from the
        // camera; the radius is the remaining fraction.
        float k;
    };
    // A wider view pulls the centre back: 0.4 at 0 degrees, 0.2 at 90. At 200 degrees the fraction
    // stops at 0 instead of going negative, and an orthographic camera gets 0.4 whatever its field
    // of view.
    const Case cases[] = {{false, 90.0f, 0.2f}, {false, 0.0f, 0.4f}, {false, 200.0f, 0.0f}, {true, 60.0f, 0.4f}};
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(GetShadowSphereOffsetFraction(c.orthographic, c.fov), c.k);
        Vector3f centre;
        float radius = 0.0f;
        ASSERT_TRUE(CalculateShadowCullingSphere(
            c.orthographic, c.fov, Vector3f(1, 0, 0), Vector3f(0, 0, 1), 50.0f, centre, radius));
        // With k = 0.2 the centre lies 10 units ahead and the radius is 40, so the sphere ends at
        // 10 + 40 = 50, exactly the shadow distance on the view axis.
        EXPECT_NEAR(centre.z, c.k * 50.0f, 1e-4f);
        EXPECT_NEAR(radius, (1.0f - c.k) * 50.0f, 1e-4f);
    }

    Level().shadowProjection = 0;
    // Recognisable start values show that the outputs are untouched when the function returns
    // false, so a caller must check the result before using them.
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
    // The tag 5 is passed with a null replacement shader on purpose, to see it dropped to -1.
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, 5, parameters, data);
    EXPECT_FLOAT_EQ(data.shadowDistance, 40.0f);
    // The camera stands at z = -10, so the shadow far plane is at -10 + 40 = 30, while the
    // camera's own far plane stays at -10 + 1000 = 990. The near plane is not moved by the shadow
    // distance.
    EXPECT_NEAR(data.shadowPlanes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, 30)), 0.0f, 1e-4f);
    EXPECT_NEAR(data.cameraPlanes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, 990)), 0.0f, 1e-2f);
    EXPECT_NEAR(data.shadowPlanes[kPlaneFrustumNear].GetDistanceToPoint(Vector3f(0, 0, -9.7f)), 0.0f, 1e-4f);
    EXPECT_TRUE(data.stableFit);
    // At 90 degrees the fraction is 0.2: the centre is at -10 + 8 = -2 and the radius is 32,
    // reaching the same z = 30 as the far plane.
    EXPECT_NEAR(data.sphereCenter.z, -10.0f + 0.2f * 40.0f, 1e-4f);
    EXPECT_NEAR(data.sphereRadius, 0.8f * 40.0f, 1e-4f);
    EXPECT_EQ(data.replacementTag, -1) << "no replacement shader, no tag";

    const Vector4f fade = CalculateShadowFadeParameters(camera.GetFar(), 0.75f, 40.0f, 40.0f);
    EXPECT_FLOAT_EQ(fade.x, 0.25f);
    EXPECT_FLOAT_EQ(fade.y, 1000.0f / 40.0f);
    // z and w form a linear ramp over the last fifth of the distance: d / 8 - 4 is 0 at d = 32 and
    // 1 at d = 40.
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
        // Cycles through the light types so that each gets about a third of the 500 rounds.
        const int type = i % 3;
        Vector3f light(spread(random), spread(random), spread(random));
        // A directional light passes a direction, which has to be unit length; for the other types
        // the same vector is a position and keeps its length.
        if (type == kShadowLightDirectional)
            light = NormalizeSafe(light, Vector3f(0, 0, 1));
        // Sized to the limit being checked, since the function receives no capacity and writes as
        // many planes as it returns.
        Plane planes[kMaxShadowCasterPlanes];
        const int count = CalculateShadowCasterCullPlanes(
            false, frustum, clipToWorld, Vector3f(), type, light, noSkip, 1.0f, 0.05f, planes);
        ASSERT_LE(count, kMaxShadowCasterPlanes);
        most = std::max(most, count);
    }
    // Guards against an empty success: a function that returned 0 planes each time would also stay
    // under the limit.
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
    // An edge plane is spanned by the edge and the light direction. Here both are +z, their cross
    // product is zero, and no normal exists.
    EXPECT_FALSE(CalculateShadowCasterEdgePlane(true, kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumFar,
        clipToWorld, Vector3f(), kShadowLightDirectional, Vector3f(0, 0, 1), 1.0f, 1.0f, plane));
    // Tilting the light towards +x gives a cross product of length 0.71 along y, enough to define
    // the plane through the same edge.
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
    const Vector3f light = Vector3f(0, 0, 10)
        - frustum[kPlaneFrustumLeft].normal
            * (frustum[kPlaneFrustumLeft].GetDistanceToPoint(Vector3f(0, 0, 10)) + 0.005f);
    const bool noSkip[6] = {};
    Plane planes[kMaxShadowCasterPlanes];
    const int count = CalculateShadowCasterCullPlanes(
        false, frustum, clipToWorld, Vector3f(), kShadowLightSpot, light, noSkip, 1.0f, 1.0f, planes);
    EXPECT_EQ(count, 6) << "all six planes face the light; no silhouette edge forms";
    // The tolerance is tighter than the 0.005 offset, so a plane left where it was would fail this
    // check.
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
    ShadowCasterCullTest test;
    SetupLightCasterCulling(light, data, test, lightParameters, lightOutput);
    // The parameters hold a pointer to the test rather than a copy, so the test has to outlive any
    // cull that uses them.
    EXPECT_EQ(lightParameters.casterTest, &test);
    EXPECT_GT(lightParameters.planeCount, 0);
    EXPECT_LE(lightParameters.planeCount, kMaxShadowCasterPlanes);
    // The camera's planar mode must not carry over: the per-layer distances for casters are
    // applied by the caster test instead.
    EXPECT_EQ(lightParameters.layerCullMode, kLayerCullNone);
    // Occlusion wants the direction towards the light, the reverse of the way it shines.
    EXPECT_EQ(lightParameters.lightDirectionForOcclusion, -light.direction);
    for (const IndexList& list : lightOutput.lists)
        EXPECT_NE(list.indices, nullptr);
    // Setup allocated the index arrays and the caller releases them. The checks above are EXPECTs,
    // so this is reached even when one of them fails.
    FreeCullingIndexArrays(lightOutput);
}

TEST_F(ShadowCullingTest, CascadeMasksKeepCastersNearTheirCascades)
{
    Level().shadowDistance = 100.0f;
    Camera& camera = MakeCamera("cascades", Vector3f(0, 0, 0));
    SceneCullingParameters parameters;
    // The two axes are perpendicular to the light direction, here the ground plane under a light
    // shining straight down.
    const Vector3f axes[2] = {Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    const Vector3f down(0, -1, 0);
    const AABB casters[] = {AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 80), Vector3f(1, 1, 1))};
    // 0xEE is neither zero nor a mask expected below, so an entry that was never written can be
    // told from a computed one.
    uint8_t masks[2] = {0xEE, 0xEE};

    // Stable fit, one cascade: the sphere around the first 20 units keeps only the near caster.
    Level().shadowProjection = 1;
    ShadowCullData stable;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, stable);
    ShadowCascadeInfo one;
    one.maxViewDistance = 20.0f;
    one.sphereCenter = Vector3f(0, 0, 10);
    one.sphereRadius = 12.0f;
    // On z the sphere covers -2 to 22. The near caster spans 4 to 6 and gets bit 0; the far one
    // spans 79 to 81 and gets no bit, so it casts into no cascade.
    CalculateCasterCascadeMasks(casters, 2, masks, &one, 1, axes, down, stable);
    EXPECT_EQ(masks[0], 1);
    EXPECT_EQ(masks[1], 0);

    // Close fit, one cascade: nothing is done.
    Level().shadowProjection = 0;
    ShadowCullData close;
    // Built again after the projection changed, because the fit is stored in the data at setup.
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, close);
    masks[0] = masks[1] = 0xEE;
    CalculateCasterCascadeMasks(casters, 2, masks, &one, 1, axes, down, close);
    EXPECT_EQ(masks[0], 0xEE);

    // Close fit, two cascades split at 20: each caster lands in its own split.
    ShadowCascadeInfo two[2];
    two[0].maxViewDistance = 20.0f;
    two[1].minViewDistance = 20.0f;
    two[1].maxViewDistance = 100.0f;
    // Bit i stands for cascade i, giving masks 1 and 2. Neither box crosses the split at 20, so
    // each has a single bit.
    CalculateCasterCascadeMasks(casters, 2, masks, two, 2, axes, down, close);
    EXPECT_EQ(masks[0], 1);
    EXPECT_EQ(masks[1], 2);
}

TEST_F(ShadowCullingTest, CasterTestKeepsOnlyRenderersThatCastIntoTheLightsReach)
{
    Level().shadowDistance = 100.0f;
    Camera& camera = MakeCamera("casters", Vector3f(0, 0, 0));
    SceneCullingParameters cameraParameters;
    cameraParameters.cullingMask = 0x0Fu;
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, cameraParameters, data);
    data.layerCullDistances[2] = 20.0f;

    // A point light at (0, 0, 10) reaching 5 units; the light sees layers 0..2 only.
    ShadowCasterLight point;
    point.type = kShadowLightPoint;
    point.position = Vector3f(0, 0, 10);
    point.range = 5.0f;
    point.cullingMask = 0x07u;
    SceneCullingParameters lightParameters;
    CullResults lightOutput;
    ShadowCasterCullTest test;
    SetupLightCasterCulling(point, data, test, lightParameters, lightOutput);
    FreeCullingIndexArrays(lightOutput);
    // 0x0F & 0x07 = 0x07, which is why layer 3 is refused below although the camera sees it.
    EXPECT_EQ(test.cullingMask, 0x07u) << "the light's mask and the camera's";

    const AABB unit(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    CasterBoxRenderer casting(unit, Vector3f(0, 0, 12));
    CasterBoxRenderer silent(unit, Vector3f(0, 0, 12), 0);
    CasterBoxRenderer shadowsOnly(unit, Vector3f(0, 0, 12), 3);
    // The light reaches z = 15 and this box starts at 15.5, so it is out of range by half a unit.
    // The boxes at z = 12 are well within.
    CasterBoxRenderer far(unit, Vector3f(0, 0, 16));
    CasterBoxRenderer lightmapped(unit, Vector3f(0, 0, 12));
    lightmapped.SetLightmapIndex(kFirstReservedLightmapIndex);
    struct Case
    {
        const char* what;
        CasterBoxRenderer* renderer;
        int layer;
        bool skipLightmapped;
        bool kept;
    };
    const Case cases[] = {
        {"a casting renderer in reach", &casting, 0, false, true},
        {"shadow casting off", &silent, 0, false, false},
        {"shadows only still casts", &shadowsOnly, 0, false, true},
        {"beyond the light's range", &far, 0, false, false},
        {"a layer outside the light's mask", &casting, 3, false, false},
        {"within its layer's shadow distance", &casting, 2, false, true},
        {"left to the lightmaps (0xFFFE counts)", &lightmapped, 0, true, false},
        {"lightmapped but the light is realtime", &lightmapped, 0, false, true},
    };
    for (const Case& c : cases)
    {
        SceneNode node;
        node.renderer = c.renderer;
        node.layer = c.layer;
        test.skipLightmapped = c.skipLightmapped;
        EXPECT_EQ(PassesShadowCasterTest(test, node, c.renderer->GetWorldAABB()), c.kept) << c.what;
    }

    // Layer 2 casts only up to 20 units from the camera, planar or spherical.
    test.lightType = kShadowLightDirectional;
    test.skipLightmapped = false;
    // The offset in x separates the two measures: the depth is 30, the straight distance about
    // 30.15. Both are beyond the 20 units of layer 2.
    CasterBoxRenderer distant(unit, Vector3f(3, 0, 30));
    SceneNode node;
    node.renderer = &distant;
    node.layer = 2;
    EXPECT_FALSE(PassesShadowCasterTest(test, node, distant.GetWorldAABB()));
    node.layer = 1;
    EXPECT_TRUE(PassesShadowCasterTest(test, node, distant.GetWorldAABB())) << "distance 0 never culls";
    data.layerCullSpherical = true;
    node.layer = 2;
    EXPECT_FALSE(PassesShadowCasterTest(test, node, distant.GetWorldAABB()));
}

TEST_F(ShadowCullingTest, SpotCastersAreTestedAgainstTheSpotFrustumInWorldAndLocalSpace)
{
    Camera& camera = MakeCamera("spot", Vector3f(0, 0, 0));
    SceneCullingParameters cameraParameters;
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, cameraParameters, data);
    // A spot at the origin shining down +z, 90 degrees wide, 10 units long.
    ShadowCasterLight spot;
    spot.type = kShadowLightSpot;
    spot.range = 10.0f;
    // The cotangent of half the angle: cot(45 degrees) = 1, so the cone is as wide to each side as
    // it is deep.
    spot.spotCotangent = 1.0f;
    SceneCullingParameters lightParameters;
    CullResults lightOutput;
    ShadowCasterCullTest test;
    SetupLightCasterCulling(spot, data, test, lightParameters, lightOutput);
    FreeCullingIndexArrays(lightOutput);

    const AABB unit(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    CasterBoxRenderer inside(unit, Vector3f(0, 0, 5));
    CasterBoxRenderer behind(unit, Vector3f(0, 0, -5));
    CasterBoxRenderer beyond(unit, Vector3f(0, 0, 12));
    // Its nearest x is 7.5, while the cone is at most 5.5 wide to one side at the box's far face.
    CasterBoxRenderer aside(unit, Vector3f(8, 0, 5));
    SceneNode node;
    // The first element names std::pair so that the list's type can be deduced; the braces after
    // it take that type.
    for (auto [renderer, kept] : {std::pair {&inside, true}, {&behind, false}, {&beyond, false}, {&aside, false}})
    {
        node.renderer = renderer;
        EXPECT_EQ(PassesShadowCasterTest(test, node, renderer->GetWorldAABB()), kept);
    }

    // A long thin box along the cone's edge, just outside it: its world box reaches into the cone,
    // its own box does not.
    CasterBoxRenderer rotated(AABB(Vector3f(0, 0, 0), Vector3f(4.0f, 0.1f, 0.1f)), Vector3f(0, 0, 0));
    const float h = std::sqrt(0.5f);
    Matrix4x4f world;
    // The box's long axis runs parallel to the cone's edge x = z. Its centre is (7.5 - 2.5) * 0.71
    // = 3.5 units outside that edge, far more than its 0.1 half thickness.
    world.SetPositionAndAxes(Vector3f(7.5f, 0, 2.5f), Vector3f(h, 0, h), Vector3f(0, 1, 0), Vector3f(-h, 0, h));
    // The extent is (4 + 0.1) * 0.71 = 2.9. The corner at x = 4.6, z = 5.4 falls inside the cone,
    // so a world-space check alone would keep this caster.
    rotated.SetWorldMatrix(world, AABB(Vector3f(7.5f, 0, 2.5f), Vector3f(2.9f, 0.1f, 2.9f)));
    node.renderer = &rotated;
    EXPECT_FALSE(PassesShadowCasterTest(test, node, rotated.GetWorldAABB()));
}
