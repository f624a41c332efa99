/*
 * Decides which renderers can cast a visible shadow for a camera and a light, and holds the
 * related shadow switches and fade numbers. SetupShadowCullData captures the camera once,
 * SetupLightCasterCulling turns that into culling planes and a test for one light, and
 * PassesShadowCasterTest then judges single renderers. CalculateCasterCascadeMasks afterwards
 * sorts casters into cascades from the same camera data. The structures point at each other and at
 * the camera instead of copying, so the shadow data and the test must outlive the culling that
 * uses them.
 */
#include "Runtime/Cameras/Shadows/ShadowCulling.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Math/Geometry/FrustumGeometry.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
// Null when there are no quality settings. Callers treat that as shadows off and no stable fit.
const QualitySetting* CurrentQuality()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}

// In stable fit the shadowed area is a sphere around part of the view, so its size does not depend
// on the way the camera turns.
bool IsStableFit()
{
    const QualitySetting* quality = CurrentQuality();
    return quality != nullptr && quality->shadowProjection == 1;
}

// The camera's forward axis; zero when degenerate.
Vector3f CameraViewDirection(const Camera& camera)
{
    // The camera looks down its negative Z axis, hence the sign.
    const Vector3f forward = -camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(forward);
    return length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The clip-space unit normal of frustum plane i.
Vector3f ClipPlaneNormal(int plane)
{
    // The normals point out of the clip cube, so sums of them name its features: entries 0 and 2
    // give the middle of an edge, (-1, -1, 0), and adding entry 4 gives the corner (-1, -1, -1).
    static const Vector3f kNormals[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 1, 0),
        Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
    return kNormals[plane];
}

Vector3f ClipToWorldPoint(const Matrix4x4f& clipToWorld, const Vector3f& clip)
{
    const Vector4f p = clipToWorld.MultiplyVector4(Vector4f(clip, 1.0f));
    // A point with w near zero has no finite position, so the origin is returned instead of a
    // division by zero.
    if (std::fabs(p.w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(p.x / p.w, p.y / p.w, p.z / p.w);
}

// Goes around the frustum so that neighbours in the list, including last and first, share an edge.
// Sorting it by index would pair opposite planes.
constexpr int kCasterEdgeOrder[4] = {kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop};
} // namespace

// The memory comes from the temporary allocator and the object is built in place, so it has to be
// released through DestroyShadowCullData and not with delete.
ShadowCullData* CreateShadowCullData()
{
    void* memory = RADIR_MALLOC(kMemTempAlloc, sizeof(ShadowCullData));
    return new (memory) ShadowCullData();
}

// Clears the caller's pointer as well, so a second call with it does nothing.
void DestroyShadowCullData(ShadowCullData*& data)
{
    if (data == nullptr)
        return;
    data->~ShadowCullData();
    RADIR_FREE(kMemTempAlloc, data);
    data = nullptr;
}

// Keeps pointers to the camera and the parameters, so both must stay alive as long as the data is
// used. Later steps read the planes, matrices and distances captured here.
void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
    int32_t replacementTag, const SceneCullingParameters& parameters, ShadowCullData& data)
{
    data.camera = &camera;
    data.cameraPosition = cameraPosition;
    data.viewDirection = CameraViewDirection(camera);
    data.projectionNear = camera.GetNear();
    data.projectionFar = camera.GetFar();
    data.shadowDistance = camera.ShadowDistance();
    // Scales a far corner from the camera's far distance to the shadow distance: 50 out of 1000
    // gives 0.05. SetupLightCasterCulling passes it on as the far scale.
    data.shadowDistanceRatio = data.projectionFar != 0.0f ? data.shadowDistance / data.projectionFar : 0.0f;
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    data.cullingWorldToCamera = camera.GetWorldToCameraMatrix();
    data.cullingProjection = camera.GetProjectionMatrix();
    const Rectf pixels = camera.GetPixelRect();
    data.pixelWidth = pixels.width;
    data.pixelHeight = pixels.height;

    // A projection whose far corners are not the near corners scaled from the camera is not a
    // plain perspective (oblique, sheared or orthographic): shadows use a standard one instead.
    data.shadowWorldToClip = data.cameraWorldToClip;
    InvertMatrixGeneral(data.shadowWorldToClip, data.clipToWorld);
    Vector3f corners[8];
    CalculateFrustumCorners(data.clipToWorld, corners);
    // In a plain perspective a far corner is the near corner pushed away from the camera by far /
    // near, for example 1000 / 0.5 = 2000.
    const float scale = data.projectionNear != 0.0f ? data.projectionFar / data.projectionNear : 0.0f;
    bool plain = true;
    for (int i = 0; i < 4 && plain; ++i)
    {
        const Vector3f expected = cameraPosition + (corners[i] - cameraPosition) * scale;
        // Both sides are squared, so 0.01 allows an error of a tenth of the length between the
        // near and far corner.
        plain = SqrMagnitude(expected - corners[i + 4]) <= 0.01f * SqrMagnitude(corners[i] - corners[i + 4]);
    }
    if (!plain)
    {
        // Rebuilds the projection from field of view, aspect, near and far. The inverse has to be
        // recomputed with it, because the edge planes take their corners from clipToWorld.
        // cameraWorldToClip keeps the camera's real matrix.
        Matrix4x4f projection;
        projection.SetPerspective(camera.GetFov(), camera.GetAspect(), camera.GetNear(), camera.GetFar());
        MultiplyMatrices4x4(projection, camera.GetWorldToCameraMatrix(), data.shadowWorldToClip);
        InvertMatrixGeneral(data.shadowWorldToClip, data.clipToWorld);
    }

    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(data.shadowWorldToClip, planes);
    const Vector3f& view = data.viewDirection;
    // The camera's depth along the view direction. With it a plane at any view depth can be
    // written without the position, as the layer and cascade code does.
    data.positionTerm = Dot(view, cameraPosition);
    // Plane normals point inwards. For a camera at the origin with shadow distance 50, a point 40
    // ahead gives +10 on the far plane and one 60 ahead gives -10.
    planes[kPlaneFrustumNear] = Plane(view, -(data.positionTerm + camera.GetNear()));
    planes[kPlaneFrustumFar] = Plane(-view, data.positionTerm + data.shadowDistance);
    std::copy(planes, planes + 6, data.shadowPlanes);
    // The first copy has to be made before this line, since the array is reused. The two sets
    // differ only in the far plane: shadowPlanes end at the shadow distance, cameraPlanes at the
    // camera's far distance.
    planes[kPlaneFrustumFar] = Plane(-view, data.positionTerm + camera.GetFar());
    std::copy(planes, planes + 6, data.cameraPlanes);

    data.sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    // Without stable fit the next call leaves centre and radius alone, so the sphere stays large
    // enough to reject nothing in practice.
    data.sphereRadius = 1e15f;
    data.stableFit = CalculateShadowCullingSphere(camera, data.shadowDistance, data.sphereCenter, data.sphereRadius);
    data.sphereRadiusSquared = data.stableFit ? data.sphereRadius * data.sphereRadius : 1e30f;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32, data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
    data.replacementShader = replacementShader;
    // The tag has no meaning without a replacement shader, so it becomes -1.
    data.replacementTag = replacementShader != nullptr ? replacementTag : -1;
    data.sceneCullParameters = &parameters;
}

// Gives how far along the shadow distance the sphere's centre sits, from 0 to 0.4. A narrow view
// moves it forward and a wide one pulls it back to the camera: 60 degrees gives 0.4 * (1 - 60 /
// 180), about 0.267.
float GetShadowSphereOffsetFraction(bool orthographic, float fieldOfView)
{
    if (orthographic)
        return 0.4f;
    const float t = 1.0f - fieldOfView / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 0.4f;
    return 0.4f * t;
}

// Returns false and leaves both outputs untouched when stable fit is off; callers preset them and
// rely on this.
bool CalculateShadowCullingSphere(bool orthographic, float fieldOfView, const Vector3f& position,
    const Vector3f& viewDirection, float shadowDistance, Vector3f& centre, float& radius)
{
    if (!IsStableFit())
        return false;
    const float k = GetShadowSphereOffsetFraction(orthographic, fieldOfView);
    // Offset and radius add up to the shadow distance, so the sphere ends exactly there on the
    // view axis. At 60 degrees and distance 150 the centre lies 40 ahead with radius 110.
    centre = position + viewDirection * (k * shadowDistance);
    radius = (1.0f - k) * shadowDistance;
    return true;
}

bool CalculateShadowCullingSphere(const Camera& camera, float shadowDistance, Vector3f& centre, float& radius)
{
    return CalculateShadowCullingSphere(camera.GetOrthographic(), camera.GetFov(), camera.GetPosition(),
        CameraViewDirection(camera), shadowDistance, centre, radius);
}

// The w component says which centre was used: 1 for the stable-fit sphere, 0 for the camera
// position with the full shadow distance as radius.
Vector4f CalculateShadowFadeCenter(const Camera& camera, float shadowDistance, float& radius)
{
    Vector3f centre = camera.GetPosition();
    radius = shadowDistance;
    const bool stable = CalculateShadowCullingSphere(camera, shadowDistance, centre, radius);
    return Vector4f(centre, stable ? 1.0f : 0.0f);
}

// Packs the fade as a scale z and an offset w, so that depth * z + w rises from 0 to 1 over the
// last fifth of the shadow distance before fadeEnd. x is the light that remains in full shadow. A
// positive fadeEnd needs a positive shadowDistance, which is a divisor below.
Vector4f CalculateShadowFadeParameters(float cameraFar, float strength, float shadowDistance, float fadeEnd)
{
    // With no fade end, z = 0 and w = 1 make the fade term 1 at all depths.
    if (fadeEnd <= 0.0f)
        return Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    const float z = 1.0f / (0.2f * shadowDistance);
    // For shadow distance 100 and fadeEnd 100, z is 0.05 and w is -4, so the term is 0 at depth 80
    // and 1 at depth 100.
    return Vector4f(1.0f - strength, cameraFar / shadowDistance, z, -(fadeEnd - 0.2f * shadowDistance) * z);
}

// Builds the plane through the light and the frustum edge shared by planes a and b. Plane c meets
// that edge and picks out its two ends. lightVector is a direction for a directional light and a
// position for the others. On false, out is not written.
bool CalculateShadowCasterEdgePlane(bool orthographic, int a, int b, int c, const Matrix4x4f& clipToWorld,
    const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector, float nearScale, float farScale,
    Plane& out)
{
    const Vector3f edge = ClipPlaneNormal(a) + ClipPlaneNormal(b);
    // For left, bottom and far, the edge is (-1, -1, 0), so k becomes the near corner (-1, -1, -1)
    // and s the far corner (-1, -1, 1).
    const Vector3f clipK = edge - ClipPlaneNormal(c);
    const Vector3f clipS = edge + ClipPlaneNormal(c);
    Vector3f k = ClipToWorldPoint(clipToWorld, clipK);
    Vector3f s = ClipToWorldPoint(clipToWorld, clipS);
    if (!orthographic)
    {
        // Slides a corner along its ray from the camera, to reach depths other than those in
        // clipToWorld. A far scale of 0.05 brings a corner at depth 1000 to 50. The rays of an
        // orthographic view do not meet at the camera, so it skips this.
        k = cameraPosition + (k - cameraPosition) * (clipK.z < 0.0f ? nearScale : farScale);
        s = cameraPosition + (s - cameraPosition) * (clipS.z < 0.0f ? nearScale : farScale);
    }
    Vector3f direction = s - k;
    Vector3f normal;
    if (lightType == kShadowLightDirectional)
    {
        direction = NormalizeSafe(direction);
        normal = Cross(direction, lightVector);
        // An edge parallel to the light direction spans no plane with it. The caller then has one
        // plane fewer, which culls less and never too much.
        if (Magnitude(normal) < 0.001f)
            return false;
        normal = Normalize(normal);
    }
    else
    {
        normal = Cross(direction, lightVector - k);
        // A light on the edge's line gives no plane; keeping none culls nothing.
        if (Magnitude(normal) < 1e-12f)
            return false;
        normal = Normalize(normal);
    }
    // Choosing d this way makes the plane pass through k, and so through the whole edge.
    out = Plane(normal, -Dot(normal, k));
    // Face into the frustum: compare with the two planes' world normals taken from clip space.
    Plane worldPlanes[kPlaneFrustumCount];
    Matrix4x4f worldToClip;
    InvertMatrixGeneral(clipToWorld, worldToClip);
    ExtractFrustumPlanes(worldToClip, worldPlanes);
    // Negating normal and d together turns the plane around without moving it. Facing the wrong
    // way, it would cull the casters that matter.
    if (Dot(worldPlanes[a].normal + worldPlanes[b].normal, out.normal) < 0.0f)
        out = Plane(-out.normal, -out.d);
    return true;
}

// Builds the volume that holds the casters able to shadow the frustum: the frustum stretched
// towards the light. It keeps planes with the light on their inner side, drops the rest, and
// closes the gaps with edge planes along the outline between the two kinds. It returns the number
// of planes written, at most kMaxShadowCasterPlanes.
int CalculateShadowCasterCullPlanes(bool orthographic, const Plane (&frustum)[6], const Matrix4x4f& clipToWorld,
    const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector, const bool (&skip)[6], float nearScale,
    float farScale, Plane (&out)[kMaxShadowCasterPlanes])
{
    int count = 0;
    bool facing[6];
    bool usable[6];
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = frustum[i];
        bool isCaster = false;
        if (lightType == kShadowLightDirectional)
        {
            // With light travelling straight down, a bottom plane facing up gives a negative dot
            // and is kept, since things below it cast away from the frustum. The top plane is
            // dropped, because things above it can cast in.
            facing[i] = Dot(plane.normal, lightVector) < 0.0f;
            usable[i] = true;
            isCaster = facing[i];
        }
        else
        {
            // The light's signed distance from the plane, positive on the inner side.
            const float s = Dot(plane.normal, lightVector) + plane.d;
            if (s <= -0.01f)
            {
                facing[i] = false;
                usable[i] = true;
            }
            else
            {
                facing[i] = true;
                // A light within 0.01 of the plane is too close to it to give a reliable edge
                // plane, so the plane is kept but its edges are left out.
                usable[i] = s >= 0.01f;
                // A light at s = -0.005 raises d by 0.005, which moves the plane outwards until it
                // passes through the light.
                if (s < 0.0f)
                    plane.d -= s; // the light lies on the moved plane
                isCaster = true;
            }
        }
        // A skipped plane is not written, but its facing is still recorded because the edge loops
        // below need it.
        if (isCaster && !skip[i] && count < kMaxShadowCasterPlanes)
            out[count++] = plane;
    }

    Plane edge;
    for (int k = 0; k < 4 && count < kMaxShadowCasterPlanes; ++k)
    {
        const int a = kCasterEdgeOrder[k];
        const int b = kCasterEdgeOrder[(k + 1) % 4];
        // Two planes that face the same way have no outline between them, so their shared edge
        // needs no plane.
        if (skip[a] || facing[a] == facing[b] || !usable[a] || !usable[b])
            continue;
        if (CalculateShadowCasterEdgePlane(orthographic, a, b, kPlaneFrustumFar, clipToWorld, cameraPosition, lightType,
                lightVector, nearScale, farScale, edge))
            out[count++] = edge;
    }
    // Handles the edges of the near and far ends. The next side in the order serves as plane c and
    // gives the ends of each edge.
    for (int capping : {int(kPlaneFrustumNear), int(kPlaneFrustumFar)})
    {
        if (skip[capping])
            continue;
        for (int k = 0; k < 4 && count < kMaxShadowCasterPlanes; ++k)
        {
            const int b = kCasterEdgeOrder[k];
            // The skip flags of the side planes are not consulted here, so a cascade that skips
            // all four sides still gets the edges of its near and far ends.
            if (facing[b] == facing[capping] || !usable[b] || !usable[capping])
                continue;
            if (CalculateShadowCasterEdgePlane(orthographic, capping, b, kCasterEdgeOrder[(k + 1) % 4], clipToWorld,
                    cameraPosition, lightType, lightVector, nearScale, farScale, edge))
                out[count++] = edge;
        }
    }
    return count;
}

// Shadows need render textures and, on top, one of two ways to store depth: depth render textures
// or native shadow maps.
bool GraphicsCapsSupportShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.supportsRenderTextures && (caps.supportsDepthRenderTexture || caps.supportsNativeShadowMaps);
}

// The build, the device and the quality level must all allow shadows. The distance counts only
// when the caller asks for it.
bool AreShadowsEnabled(bool requirePositiveDistance)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || !build->hasShadows || !GraphicsCapsSupportShadows())
        return false;
    const QualitySetting* quality = CurrentQuality();
    if (quality == nullptr || quality->shadows == 0)
        return false;
    return !requirePositiveDistance || quality->shadowDistance > 0.0f;
}

bool AreSoftShadowsEnabled()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || !build->hasShadows || !build->hasSoftShadows || !GraphicsCapsSupportShadows())
        return false;
    const QualitySetting* quality = CurrentQuality();
    // A quality value of 1 is enough for AreShadowsEnabled, but soft shadows need more than 1.
    return quality != nullptr && quality->shadows > 1 && quality->shadowDistance > 0.0f;
}

// The keyword set may still carry the previous light's state, so the keywords are switched off
// before the matching ones are enabled. Of SHADOWS_SCREEN, SHADOWS_CUBE and SHADOWS_DEPTH exactly
// one is on at the end.
void SetShadowKeywords(
    ShaderKeywordSet& keywords, int lightType, int lightShadowType, bool screenSpace, bool softAllowed)
{
    auto id = [](const char* name) { return ShaderKeywordRegistry::GetOrCreate(name); };
    keywords.Disable(id("SHADOWS_OFF"));
    keywords.Disable(id("SHADOWS_SOFT"));
    keywords.Disable(id("SHADOWS_NATIVE"));
    if (lightShadowType == 2 && softAllowed)
        keywords.Enable(id("SHADOWS_SOFT"));
    if (lightType == kShadowLightDirectional && IsStableFit())
        keywords.Enable(id("SHADOWS_SPLIT_SPHERES"));
    else
        keywords.Disable(id("SHADOWS_SPLIT_SPHERES"));
    keywords.Disable(id("SHADOWS_DEPTH"));
    keywords.Disable(id("SHADOWS_SCREEN"));
    keywords.Disable(id("SHADOWS_CUBE"));
    keywords.Disable(id("SHADOWS_NATIVE"));
    const bool native = GetGraphicsCaps().supportsNativeShadowMaps;
    if (screenSpace)
    {
        keywords.Enable(id("SHADOWS_SCREEN"));
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        // Missing graphics settings count as not using screen-space shadows.
        const bool useScreenSpace = settings != nullptr && settings->m_UseScreenSpaceShadows;
        if (native && !useScreenSpace)
            keywords.Enable(id("SHADOWS_NATIVE"));
    }
    else if (lightType == kShadowLightPoint)
        keywords.Enable(id("SHADOWS_CUBE"));
    else
    {
        keywords.Enable(id("SHADOWS_DEPTH"));
        if (native)
            keywords.Enable(id("SHADOWS_NATIVE"));
    }
}

bool Camera::NeedsShadowDepthTexture() const
{
    // The distance in the quality settings and the camera's own must both be positive.
    if (!AreShadowsEnabled(true) || ShadowDistance() <= 0.0f)
        return false;
    const Matrix4x4f& projection = GetProjectionMatrix();
    return projection.m_Data[2] == 0.0f && projection.m_Data[6] == 0.0f;
}

// Prepares the culling of one light's casters. lightParameters ends up pointing at test, and test
// at data, so neither may move or be destroyed before the culling is done.
void SetupLightCasterCulling(const ShadowCasterLight& light, const ShadowCullData& data, ShadowCasterCullTest& test,
    SceneCullingParameters& lightParameters, CullResults& lightOutput)
{
    // Starts from the scene's parameters and then overrides what differs for the light. Without
    // them the caller's own values stay as the base.
    if (data.sceneCullParameters != nullptr)
        lightParameters = *data.sceneCullParameters;
    const bool orthographic = data.camera != nullptr && data.camera->GetOrthographic();
    const bool directional = light.type == kShadowLightDirectional;
    const bool noSkip[6] = {};
    Plane planes[kMaxShadowCasterPlanes];
    // The corners in clipToWorld lie at the camera's far distance while shadowPlanes end at the
    // shadow distance. The ratio as far scale brings the edge planes to the same depth; the near
    // end needs no change.
    const int count
        = CalculateShadowCasterCullPlanes(orthographic, data.shadowPlanes, data.clipToWorld, data.cameraPosition,
            light.type, directional ? light.direction : light.position, noSkip, 1.0f, data.shadowDistanceRatio, planes);
    SetCullingPlanes(lightParameters, planes, count);
    lightParameters.orthographic = orthographic;
    lightParameters.position = data.cameraPosition;
    if (data.camera != nullptr)
    {
        lightParameters.fieldOfView = data.camera->GetFov();
        lightParameters.cullingMask = data.camera->GetCullingMask();
    }
    lightParameters.worldToClip = data.cameraWorldToClip;
    // Layer distances are switched off here because PassesShadowCasterTest applies them itself
    // from the shadow data.
    lightParameters.layerCullMode = kLayerCullNone;
    // Points towards the light, against its direction of travel; zero for lights without a single
    // direction.
    lightParameters.lightDirectionForOcclusion = directional ? -light.direction : Vector3f(0.0f, 0.0f, 0.0f);

    // Starts from defaults so that nothing from an earlier light is left in the test.
    test = ShadowCasterCullTest();
    test.cullData = &data;
    test.lightType = light.type;
    // A layer has to be in both the light's mask and the camera's, which was stored in
    // lightParameters above: 0110 and 0011 leave 0010.
    test.cullingMask = light.cullingMask & lightParameters.cullingMask;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfPresent();
    // Lightmapped renderers are left out only if the light really is in the lightmaps and the
    // scene has some loaded.
    test.skipLightmapped = !light.area && light.actuallyLightmapped && light.lightmapping == 1 && lightmaps != nullptr
        && !lightmaps->GetLightmaps().empty();
    test.lightPosition = light.position;
    test.rangeSquared = light.range * light.range;
    if (light.type == kShadowLightSpot)
    {
        Matrix4x4f flip;
        // The projection looks down negative Z, so the light's Z axis is flipped before
        // projecting.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f view;
        MultiplyMatrices4x4(flip, light.worldToLocal, view);
        Matrix4x4f projection;
        projection.SetPerspectiveFromCotangent(light.spotCotangent, 0.0001f, light.range);
        MultiplyMatrices4x4(projection, view, test.spotWorldToClip);
        ExtractFrustumPlanes(test.spotWorldToClip, test.spotPlanes);
    }
    lightParameters.casterTest = &test;
    AllocateCullingIndexArrays(lightOutput, lightParameters);
}

// Returns true when the renderer should cast for this light. The inexpensive checks on flags and
// masks come first, the geometric ones last.
bool PassesShadowCasterTest(const ShadowCasterCullTest& test, const SceneNode& node, const AABB& bounds)
{
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetShadowCastingMode() == 0)
        return false;
    // 0xFFFE counts as lightmapped here.
    if (test.skipLightmapped && renderer->GetLightmapIndex() != kNoLightmapIndex)
        return false;
    // The mask keeps the layer within the 32 bits of the culling mask and the 32 entries of the
    // distance array.
    const int layer = node.layer & 31;
    if ((test.cullingMask & (1u << layer)) == 0)
        return false;
    if (const ShadowCullData* data = test.cullData)
    {
        const float distance = data->layerCullDistances[layer];
        // A distance of 0 means the layer has no limit of its own.
        if (distance != 0.0f)
        {
            if (data->layerCullSpherical)
            {
                // Compares the box's centre alone, so a large box that reaches into the range is
                // still rejected when its centre lies outside.
                if (SqrMagnitude(bounds.m_Center - data->cameraPosition) > distance * distance)
                    return false;
            }
            else
            {
                // The same form as the far plane in SetupShadowCullData, with the layer's distance
                // in place of the shadow distance.
                const Plane far(data->shadowPlanes[kPlaneFrustumFar].normal, distance + data->positionTerm);
                // The test works on groups of four planes, so the single plane is repeated to fill
                // the group.
                const CullingPlaneGroup group = {{far.normal.x, far.normal.x, far.normal.x, far.normal.x},
                    {far.normal.y, far.normal.y, far.normal.y, far.normal.y},
                    {far.normal.z, far.normal.z, far.normal.z, far.normal.z}, {far.d, far.d, far.d, far.d}};
                if (IsAABBOutsidePlaneGroups(bounds, &group, 1))
                    return false;
            }
        }
    }
    if (test.lightType == kShadowLightPoint)
        return SqrDistancePointAABB(test.lightPosition, bounds) < test.rangeSquared;
    if (test.lightType == kShadowLightSpot)
    {
        if (!IntersectAABBFrustum(bounds, test.spotPlanes))
            return false;
        // The world box of a rotated renderer is loose; its own box in its own space is not.
        Matrix4x4f localToClip;
        // Planes taken from a local-to-clip matrix come out in the renderer's local space, so the
        // local box can be tested without transforming it.
        MultiplyMatrices4x4(test.spotWorldToClip, renderer->GetWorldMatrix(), localToClip);
        Plane localPlanes[kPlaneFrustumCount];
        ExtractFrustumPlanes(localToClip, localPlanes);
        return IntersectAABBFrustum(renderer->GetCachedLocalAABB(), localPlanes);
    }
    // A directional light has no range or cone to test; its limits are the culling planes set up
    // before.
    return true;
}

// Gives each caster a byte in which bit c means that it may cast into cascade c. A bit is cleared
// only when a test proves the caster irrelevant, so doubtful cases stay in.
void CalculateCasterCascadeMasks(const AABB* casterBounds, int casterCount, uint8_t* masks,
    const ShadowCascadeInfo* cascades, int cascadeCount, const Vector3f (&lightAxes)[2], const Vector3f& lightDirection,
    const ShadowCullData& data)
{
    cascadeCount = std::clamp(cascadeCount, 0, kMaxShadowCascades);
    // Returns without writing masks, so the caller must have filled them beforehand.
    if (cascadeCount == 0 || (cascadeCount == 1 && !data.stableFit))
        return;
    const bool orthographic = data.camera != nullptr && data.camera->GetOrthographic();
    CullingPlaneGroup cascadePlanes[kMaxShadowCascades][kMaxCullingPlaneGroups];
    int cascadePlaneCount[kMaxShadowCascades] = {};
    float projectedCentres[kMaxShadowCascades][2] = {};
    for (int c = 0; c < cascadeCount; ++c)
    {
        const ShadowCascadeInfo& cascade = cascades[c];
        if (!cascade.enabled)
            continue;
        projectedCentres[c][0] = Dot(cascade.sphereCenter, lightAxes[0]);
        projectedCentres[c][1] = Dot(cascade.sphereCenter, lightAxes[1]);
        // A single cascade covers the whole shadow range, so the circle test is enough and no
        // planes are needed.
        if (cascadeCount == 1)
            continue;
        Plane frustum[6];
        std::copy(data.shadowPlanes, data.shadowPlanes + 6, frustum);
        // Cuts the shadow frustum down to this cascade's slice of view depth; the side planes stay
        // the same.
        frustum[kPlaneFrustumNear] = Plane(data.viewDirection, -(data.positionTerm + cascade.minViewDistance));
        frustum[kPlaneFrustumFar] = Plane(-data.viewDirection, data.positionTerm + cascade.maxViewDistance);
        // Leaves out the sides and the two outer ends, which are bounds of the whole shadow
        // frustum, and keeps the borders between neighbouring cascades.
        const bool skip[6] = {true, true, true, true, c == 0, c == cascadeCount - 1};
        // These move the frustum corners to the slice's depths. With near 0.5 and a slice starting
        // at 10 the near scale is 20; with far 1000 and a slice ending at 30 the far scale is
        // 0.03.
        const float nearScale = data.projectionNear != 0.0f ? cascade.minViewDistance / data.projectionNear : 0.0f;
        const float farScale = data.projectionFar != 0.0f ? cascade.maxViewDistance / data.projectionFar : 0.0f;
        Plane planes[kMaxShadowCasterPlanes];
        const int count = CalculateShadowCasterCullPlanes(orthographic, frustum, data.clipToWorld, data.cameraPosition,
            kShadowLightDirectional, lightDirection, skip, nearScale, farScale, planes);
        // Serves only to pack the planes into groups of four, which are then copied out.
        SceneCullingParameters grouped;
        SetCullingPlanes(grouped, planes, count);
        std::copy(grouped.planeGroups, grouped.planeGroups + kMaxCullingPlaneGroups, cascadePlanes[c]);
        cascadePlaneCount[c] = count;
    }

    // One bit for each cascade: 4 cascades give 15, 3 give 7.
    const uint8_t all = uint8_t((1u << cascadeCount) - 1u);
    for (int i = 0; i < casterCount; ++i)
    {
        const AABB& box = casterBounds[i];
        uint8_t mask = all;
        for (int c = 0; c < cascadeCount; ++c)
        {
            const uint8_t bit = uint8_t(1u << c);
            // A disabled cascade has no data to test against, so its bit stays set.
            if (!cascades[c].enabled)
                continue;
            if (data.stableFit)
            {
                // Measures the offset across the two light axes only. Depth along the light does
                // not count, since a caster can lie anywhere on that line and still cast into the
                // sphere.
                const float dx = Dot(box.m_Center, lightAxes[0]) - projectedCentres[c][0];
                const float dy = Dot(box.m_Center, lightAxes[1]) - projectedCentres[c][1];
                // The length of the extent is the radius of a sphere around the box. Extent (1, 2,
                // 2) gives 3, and with a cascade radius of 10 the reach is 13; a caster offset by
                // (5, 12) is exactly 13 away and stays.
                const float reach = Magnitude(box.m_Extent) + cascades[c].sphereRadius;
                if (dx * dx + dy * dy > reach * reach)
                    mask &= uint8_t(~bit);
            }
            // Skips the plane test when the circle test has already cleared the bit.
            if (cascadeCount > 1 && (mask & bit) != 0
                && IsAABBOutsidePlaneGroups(box, cascadePlanes[c], cascadePlaneCount[c]))
                mask &= uint8_t(~bit);
        }
        masks[i] = mask;
    }
}
