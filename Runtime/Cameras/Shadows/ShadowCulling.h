#pragma once

#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>

class Camera;
class Shader;
struct ShaderKeywordSet;

// The camera's view turned into shadow-culling geometry, one per cull that wants shadows.
// Planes are in the order left, right, bottom, top, near, far with inward normals.
struct ShadowCullData
{
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f shadowWorldToClip;
    Matrix4x4f cameraWorldToClip;
    // The camera's view and projection when it culled; a stereo eye renders its maps with them.
    Matrix4x4f cullingWorldToCamera;
    Matrix4x4f cullingProjection;
    Vector3f cameraPosition {0.0f, 0.0f, 0.0f};
    Vector3f viewDirection {0.0f, 0.0f, 0.0f};
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float positionTerm = 0.0f;
    Plane cameraPlanes[6];
    Plane shadowPlanes[6];
    Vector3f sphereCenter {0.0f, 0.0f, 0.0f};
    float sphereRadius = 1e15f;
    float sphereRadiusSquared = 1e30f;
    bool stableFit = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowDistanceRatio = 0.0f;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
};

constexpr int kMaxShadowCasterPlanes = 10;

// Light types as the shadow code sees them.
enum ShadowLightType : int
{
    kShadowLightSpot = 0,
    kShadowLightDirectional = 1,
    kShadowLightPoint = 2,
};

void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
    int32_t replacementTag, const SceneCullingParameters& parameters, ShadowCullData& data);
// A ShadowCullData in temporary memory, and its release (null is fine).
ShadowCullData* CreateShadowCullData();
void DestroyShadowCullData(ShadowCullData*& data);

// The fraction of the shadow distance the stable-fit sphere's centre lies ahead of the camera.
float GetShadowSphereOffsetFraction(bool orthographic, float fieldOfView);
// Only under stable fit: fills centre and radius and returns true; otherwise leaves them.
bool CalculateShadowCullingSphere(const Camera& camera, float shadowDistance, Vector3f& centre, float& radius);
bool CalculateShadowCullingSphere(bool orthographic, float fieldOfView, const Vector3f& position,
    const Vector3f& viewDirection, float shadowDistance, Vector3f& centre, float& radius);
// {centre, stable fit as 1 or 0}, and the radius (the shadow distance under close fit).
Vector4f CalculateShadowFadeCenter(const Camera& camera, float shadowDistance, float& radius);
Vector4f CalculateShadowFadeParameters(float cameraFar, float strength, float shadowDistance, float fadeEnd);

// The caster planes of a light from six frustum planes; returns the plane count (at most 10).
int CalculateShadowCasterCullPlanes(bool orthographic, const Plane (&frustum)[6], const Matrix4x4f& clipToWorld,
    const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector, const bool (&skip)[6], float nearScale,
    float farScale, Plane (&out)[kMaxShadowCasterPlanes]);
// The plane through the frustum edge shared by planes a and b (c closes the edge); false when the
// light runs along the edge.
bool CalculateShadowCasterEdgePlane(bool orthographic, int a, int b, int c, const Matrix4x4f& clipToWorld,
    const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector, float nearScale, float farScale,
    Plane& out);

bool GraphicsCapsSupportShadows();
bool AreShadowsEnabled(bool requirePositiveDistance);
bool AreSoftShadowsEnabled();
// Light shadow type 2 is soft.
void SetShadowKeywords(
    ShaderKeywordSet& keywords, int lightType, int lightShadowType, bool screenSpace, bool softAllowed);

// What caster culling needs of a shadowed light.
struct ShadowCasterLight
{
    int type = kShadowLightDirectional;
    Vector3f position {0.0f, 0.0f, 0.0f};
    Vector3f direction {0.0f, 0.0f, 1.0f}; // the way the light shines
    uint32_t cullingMask = 0xFFFFFFFFu;
    float range = 10.0f;
    float spotCotangent = 1.0f; // of half the spot angle
    Matrix4x4f worldToLocal = Matrix4x4f::identity;
    // Baked lights leave the lightmapped renderers' shadows to the lightmaps.
    bool area = false;
    bool actuallyLightmapped = false;
    int lightmapping = 4;
};

// What a light's caster cull tests on each node beyond its planes: the renderer casts shadows, is
// not left to the lightmaps, is in the light's and the camera's mask, lies within its layer's
// shadow distance and, for a point or spot light, within the light's reach. Read by the culling
// jobs; lives until the light's fence is waited on.
struct ShadowCasterCullTest
{
    const ShadowCullData* cullData = nullptr;
    int lightType = kShadowLightDirectional;
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool skipLightmapped = false;
    Vector3f lightPosition {0.0f, 0.0f, 0.0f};
    float rangeSquared = 0.0f;
    Matrix4x4f spotWorldToClip = Matrix4x4f::identity;
    Plane spotPlanes[6];
};

bool PassesShadowCasterTest(const ShadowCasterCullTest& test, const SceneNode& node, const AABB& bounds);

// The light's copy of the camera's culling parameters with its caster planes (from the shadow
// planes, far scale shadowDistanceRatio), no layer distances, the caster test (filled here; it
// must outlive the cull) and the light's output lists.
void SetupLightCasterCulling(const ShadowCasterLight& light, const ShadowCullData& data, ShadowCasterCullTest& test,
    SceneCullingParameters& lightParameters, CullResults& lightOutput);

// One directional shadow cascade: its view-distance split, bounding sphere and light view. The
// view is the inverse of lightToWorld with the forward column negated; worldToShadow maps into
// 0..1 before the cascade is placed in the atlas.
struct ShadowCascadeInfo
{
    bool enabled = true;
    Matrix4x4f lightToWorld = Matrix4x4f::identity;
    Matrix4x4f worldToView = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    Matrix4x4f viewProjection = Matrix4x4f::identity;
    Matrix4x4f worldToShadow = Matrix4x4f::identity;
    Vector3f sphereCenter {0.0f, 0.0f, 0.0f};
    float sphereRadius = 0.0f;
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    float minViewDistance = 0.0f; // the view depths the cascade covers
    float maxViewDistance = 0.0f;
    float lightNear = 0.0f;
    float lightFar = 0.0f;
};

constexpr int kMaxShadowCascades = 4;

// Per caster the cascades it may cast into (bit i: cascade i). `lightAxes` are the light's x and
// y axes, on which stable fit compares the projected caster and cascade centres. With one cascade
// and close fit the masks are left as they are.
void CalculateCasterCascadeMasks(const AABB* casterBounds, int casterCount, uint8_t* masks,
    const ShadowCascadeInfo* cascades, int cascadeCount, const Vector3f (&lightAxes)[2], const Vector3f& lightDirection,
    const ShadowCullData& data);
