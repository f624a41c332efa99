#pragma once

#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstdint>

class RenderTexture;
class Shader;
class SharedMaterialData;
struct VisibleLight;

// One caster renderer with at least one shadow pass. visibleMask bit i: drawn into cascade or
// cube face i.
struct ShadowCasterData
{
    const AABB* worldBounds = nullptr;
    float lodFade = 0.0f;
    int32_t nodeIndex = 0;
    int32_t visibleMask = 1;
    int64_t firstPart = 0;
    int64_t endPart = 0;
};

// One material of a caster that draws into the map.
struct ShadowCasterPartData
{
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    const SharedMaterialData* material = nullptr;
};

// The casters a light's culling found, one index list per scene-node list, and the fence of the
// job that fills them.
struct ShadowCasterCullResult
{
    CullResults results;
    JobWaitHandle fence;
};

// The quality values the shadow work reads, copied when a job is created.
struct ShadowQuality
{
    int shadowProjection = 1; // 0 close fit, 1 stable fit, others fit the slice corners
    int shadowCascades = 1;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split {0.06666667f, 0.2f, 0.46666667f};
    bool useScreenSpaceShadows = true;
};

// One light's shadow work for one camera render: created by PrepareShadowMap, filled by the
// CullShadowCasters job, drawn by RenderShadowMap (the device's asynchronous argument) and read
// by the receivers. Job-temporary memory; released through GfxDevice::ReleaseAsyncCommandArg.
// The cull job owns the record until cullFence completes; the main thread reads it after.
class ShadowMapJobHeader : public ThreadSharedObject
{
public:
    ShadowMapJobHeader();
    ~ShadowMapJobHeader() override;

    const VisibleLight* activeLight = nullptr;
    ShadowCullData cullData;
    const MinMaxAABB* receiverBounds = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool isCube = false;
    int32_t resolutionShift = 0;
    int32_t format = 3;
    MinMaxAABB casterBounds;
    dynamic_array<ShadowCasterData> casters {kMemTempJobAlloc};
    dynamic_array<ShadowCasterPartData> parts {kMemTempJobAlloc};
    int32_t lightType = kShadowLightDirectional;
    float range = 0.0f;
    int32_t shadowType = 0; // 1 hard, 2 soft
    float bias = 0.0f;
    float normalBias = 0.0f;
    float shadowNearPlane = 0.2f;
    Vector3f lightPosition {0.0f, 0.0f, 0.0f};
    Vector3f lightDirection {0.0f, 0.0f, 1.0f};
    Vector3f lightAxes[2] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}; // right and up
    RenderNodeQueue renderNodes {kMemTempJobAlloc};
    Matrix4x4f worldToShadow[kMaxShadowCascades];
    RenderTexture* shadowMap = nullptr;
    ShaderKeywordSet savedKeywords;
    ShaderPropertySheet savedProperties {kMemTempJobAlloc};
    JobWaitHandle cullFence;
    ShadowQuality quality;
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    Vector4f splitSpheres[kMaxShadowCascades];
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitPercentages[kMaxShadowCascades + 1] = {};
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t cascadeCounter = 0;
    int32_t cascadeCount = 1;
    Matrix4x4f faceView[6];
    Matrix4x4f faceProjection[6];
    Vector3f faceDirection[6];
    Matrix4x4f spotView = Matrix4x4f::identity;
    Matrix4x4f spotProjection = Matrix4x4f::identity;
    float cameraFov = 60.0f;
    float cameraAspect = 1.0f;
    bool cameraOrthographic = false;
    Matrix4x4f cameraToWorld = Matrix4x4f::identity;
};

ShadowMapJobHeader* CreateShadowMapJob();
void ReleaseShadowMapJob(ShadowMapJobHeader*& job);

// Null when the receivers are empty, the light found no caster or no map can be had for it.
// Schedules CullShadowCasters; `casterCull` may be null (no caster).
ShadowMapJobHeader* PrepareShadowMap(const ShadowCullData& cullData, const VisibleLight& light,
    ShadowCasterCullResult* casterCull, const MinMaxAABB& receiverBounds);
// The caster lists to the per-renderer-type callbacks, with the render manager's current camera.
void InvokeShadowCasterTypeCallbacks(const CullResults& casters, const SceneCullingParameters& parameters);
// The cull job's body; exposed so tests can run it on the calling thread.
void CullShadowCasters(void* job);
// PrepareShadowMap with the light's casters culled here first: the camera's scene through the
// light's caster planes.
ShadowMapJobHeader* CullCastersAndPrepareShadowMap(
    const ShadowCullData& cullData, const VisibleLight& light, const MinMaxAABB& receiverBounds);
// The light's shadow resolution, the quality level's when the light holds -1.
int GetLightShadowResolution(const VisibleLight& light);
