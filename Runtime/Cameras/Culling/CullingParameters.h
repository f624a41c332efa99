#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

class Camera;
struct SceneNode;
struct ShadowCasterCullTest;

// The node lists a scene cull tests, in this order.
enum CullingNodeListKind : int
{
    kCullingStaticNodes = 0, // ordered by the occlusion data; empty without it
    kCullingDynamicNodes = 1,
    kCullingSceneIntermediateNodes = 2,
    kCullingCameraIntermediateNodes = 3,
    kCullingTerrainNodes = 4,
    kCullingNodeListCount = 5,
};

struct CullingNodeList
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    size_t count = 0;
};

// Indices of the nodes that passed, relative to their list, ascending.
struct IndexList
{
    int32_t* indices = nullptr;
    int32_t size = 0;
    int32_t reserved = 0;
};

enum LayerCullMode : int
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

// Planes tested four at a time: per group the x of four normals, then y, z and the distances.
struct CullingPlaneGroup
{
    float x[4];
    float y[4];
    float z[4];
    float d[4];
};
static_assert(sizeof(CullingPlaneGroup) == 64, "a group of four planes is four float4 rows");

constexpr int kMaxCullingPlanes = 10;
constexpr int kMaxCullingPlaneGroups = (kMaxCullingPlanes + 3) / 4;
constexpr int kMaxLODDataSets = 4;

// One set of level-of-detail groups: one active-LOD mask byte and one fade per group.
struct LODDataSet
{
    const uint8_t* activeLODMasks = nullptr;
    int32_t groupCount = 0;
    const float* lodFades = nullptr;
};

using CullingRangeFilter = void (*)(const SceneNode* nodes, const AABB* bounds, IndexList& list, void* userData);

// What the culling jobs read (a camera's or a light's copy); read-only while jobs run.
struct SceneCullingParameters
{
    Camera* camera = nullptr;
    Vector3f position {0.0f, 0.0f, 0.0f};
    Vector3f viewDirection {0.0f, 0.0f, 1.0f};
    float effectiveNear = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    int32_t pixelHeight = 0;
    bool orthographic = false;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Matrix4x4f worldToClip;

    int32_t planeCount = 0;
    Plane planes[kMaxCullingPlanes];
    CullingPlaneGroup planeGroups[kMaxCullingPlaneGroups];

    float layerCullDistances[32] = {};
    int32_t layerCullMode = kLayerCullNone;
    Vector3f layerCullPlaneNormal {0.0f, 0.0f, 0.0f};

    float shadowDistance = 0.0f;
    bool useShadowCullingSphere = false;
    Vector3f shadowCullingSphereCenter {0.0f, 0.0f, 0.0f};
    float shadowCullingSphereRadius = 0.0f;
    Vector3f lightDirectionForOcclusion {0.0f, 0.0f, 0.0f};

    CullingNodeList nodeLists[kCullingNodeListCount];
    LODDataSet lodDataSets[kMaxLODDataSets];
    int32_t lodDataSetCount = 0;

    // The occlusion module's bound data and visibility object; none is installed here.
    void* occlusionData = nullptr;
    void* occlusionVisibility = nullptr;
    int32_t* staticIndices = nullptr; // with occlusion data

    CullingRangeFilter rangeFilter = nullptr;
    void* rangeFilterUserData = nullptr;

    // A light's caster cull: what each node must also pass; null for a camera's cull.
    const ShadowCasterCullTest* casterTest = nullptr;
};

// The visible indices of one scene cull, one list per node list.
struct CullResults
{
    IndexList lists[kCullingNodeListCount];
    // Per list the first node whose bounds were NaN or infinite (never visible), -1 none.
    int32_t firstInvalidNode[kCullingNodeListCount] = {-1, -1, -1, -1, -1};
    bool useOcclusion = false;
    void* occlusionQueryContext = nullptr;
};

// Stores the planes and their four-wide groups; the last, incomplete group repeats the last plane.
void SetCullingPlanes(SceneCullingParameters& parameters, const Plane* planes, int count);
