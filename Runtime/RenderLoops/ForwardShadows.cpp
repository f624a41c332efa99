/*
 * Gathers, per shadowed light, the bounds of the objects that receive its shadow, then finds or
 * renders a shadow map for it and hands the map to the forward passes. The shared state is one
 * ForwardShadows, holding a record for the main light and a list for the others. Receivers must be
 * collected first, since the boxes they build up are what the casters are culled against.
 * Preparing then gives a record cached data, a job or neither, and rendering turns a job into a
 * texture. Jobs and textures are released by separate calls, and only textures the camera's cache
 * does not look after are flagged for release.
 */
#include "Runtime/RenderLoops/ForwardShadows.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/Shadows/ScreenSpaceShadows.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapRendering.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/TexEnvData.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>

// The box only ever grows. On one axis, a stored range of 0 to 4 joined with a center of 5 and an
// extent of 2 (3 to 7) becomes 0 to 7.
void ForwardShadowLight::GrowReceivers(const AABB& bounds)
{
    const Vector3f low = bounds.m_Center - bounds.m_Extent;
    const Vector3f high = bounds.m_Center + bounds.m_Extent;
    receiverMin
        = Vector3f(std::min(receiverMin.x, low.x), std::min(receiverMin.y, low.y), std::min(receiverMin.z, low.z));
    receiverMax
        = Vector3f(std::max(receiverMax.x, high.x), std::max(receiverMax.y, high.y), std::max(receiverMax.z, high.z));
}

ForwardShadowLight* ForwardShadows::Find(const VisibleLight* light)
{
    // An unused main record has a null light, so without this test a null argument would match it.
    if (light == nullptr)
        return nullptr;
    // Lights are matched by address, so the same VisibleLight object must be passed for every
    // object that it lights.
    if (main.light == light)
        return &main;
    for (ForwardShadowLight& record : additional)
        if (record.light == light)
            return &record;
    return nullptr;
}

bool LightHasShadows(const VisibleLight& light)
{
    // Callers rely on the data test here: once this returns true they read light.data without
    // checking it again.
    return light.data != nullptr && light.data->m_Shadows.m_Type != 0;
}

void AddShadowReceiverBounds(ForwardShadows& shadows, const AABB& bounds, const VisibleLight& light)
{
    // A light that already has a record skips the distance test below, which it passed when the
    // record was made.
    if (ForwardShadowLight* record = shadows.Find(&light))
    {
        record->GrowReceivers(bounds);
        return;
    }
    // The test needs a position and a range, so directional lights go straight to a new record.
    if (light.type != kLightDirectional)
    {
        // A light whose sphere starts beyond the shadow distance casts nothing here.
        const Vector3f position = light.data->m_LocalToWorld.GetPosition();
        // The third row of the view matrix gives view-space z, which is negative in front of the
        // camera, hence the minus sign. With a light 60 units ahead, a range of 10 and a shadow
        // distance of 40, the sphere starts at 50 and the light is dropped.
        const Matrix4x4f& view = shadows.worldToCamera;
        const float inFront = -(
            view.Get(2, 0) * position.x + view.Get(2, 1) * position.y + view.Get(2, 2) * position.z + view.Get(2, 3));
        if (shadows.shadowDistance < inFront - light.data->m_Range)
            return;
    }
    ForwardShadowLight record;
    record.light = &light;
    record.GrowReceivers(bounds);
    shadows.additional.push_back(record);
}

void CollectForwardShadowReceivers(
    ForwardShadows& shadows, const AABB& bounds, const ForwardLightBlock& block, bool additivePassesWantShadows)
{
    if (block.mainLight != nullptr && LightHasShadows(*block.mainLight))
    {
        // The first shadowed main light met takes the main record for the whole loop. An object
        // whose own main light is a different one puts it among the additional records, even when
        // additionalAllowed is false.
        if (shadows.main.light == nullptr)
            shadows.main.light = block.mainLight;
        if (shadows.main.light == block.mainLight)
            shadows.main.GrowReceivers(bounds);
        else
            AddShadowReceiverBounds(shadows, bounds, *block.mainLight);
    }
    // From here on only the extra per-pixel lights are left, and they matter only if the additive
    // passes can sample shadows.
    if (!shadows.additionalAllowed || !additivePassesWantShadows)
        return;
    const VisibleLight* const* lights = block.GetLights();
    for (int i = 0; i < block.pixelLightCount; ++i)
    {
        const VisibleLight& light = *lights[i];
        if (LightHasShadows(light) && &light != shadows.main.light && light.shadows)
            AddShadowReceiverBounds(shadows, bounds, light);
    }
}

namespace
{
bool QualityShadowsOff()
{
    // Missing quality settings count as shadows off.
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality == nullptr || quality->GetCurrent().shadows == 0;
}

ShadowMapCache* CameraShadowCache(const ForwardShadows& shadows)
{
    Camera* camera = shadows.cullData != nullptr ? shadows.cullData->camera : nullptr;
    return camera != nullptr ? &camera->GetShadowMapCache() : nullptr;
}

bool UsesScreenSpaceShadows()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->m_UseScreenSpaceShadows;
}

void SetRecordMap(ForwardShadowLight& record, RenderTexture* map)
{
    // Texture, ID and size change together, because the receiver set-up reads the ID and size and
    // not the texture. The map held before is not released here, so its owner must see to that.
    record.shadowMap = map;
    record.shadowMapTexture = map != nullptr ? map->GetTextureID() : 0;
    record.shadowMapWidth = map != nullptr ? map->GetWidth() : 0;
    record.shadowMapHeight = map != nullptr ? map->GetHeight() : 0;
}

// Later loops of this camera render (the forward leftovers, other paths) draw with the same
// map; the cache returns the texture to the pool when the camera's render ends.
void CacheRecordMap(const ForwardShadows& shadows, const ForwardShadowLight& record, const ShadowMapJobHeader& job)
{
    // The job's matrices and split data are stored with the texture, so that a later loop can use
    // the map without a job of its own.
    const CachedShadowData data = MakeCachedShadowData(job, record.shadowMap);
    ShadowMapCache* cache = CameraShadowCache(shadows);
    // With no cache, or one that declines the entry, the map goes back to the pool here:
    // releaseAfterUse is false on this path, so ReleaseForwardShadowTextures would pass it by.
    if (cache == nullptr || !cache->Store(data, record.light->data->m_OwnerID))
        if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
            pool->ReleaseTempBuffer(record.shadowMap);
}
} // namespace

CachedShadowData MakeCachedShadowData(const ShadowMapJobHeader& job, RenderTexture* texture)
{
    CachedShadowData data;
    data.shadowMap = texture;
    for (int k = 0; k < CachedShadowData::kMaxCascades; ++k)
    {
        data.worldToShadow[k] = job.worldToShadow[k];
        data.splitSpheres[k] = job.splitSpheres[k];
    }
    // Gathers the w of the four split spheres in one vector: w values of 4, 16, 64 and 256 give
    // (4, 16, 64, 256).
    data.splitSqRadii
        = Vector4f(job.splitSpheres[0].w, job.splitSpheres[1].w, job.splitSpheres[2].w, job.splitSpheres[3].w);
    data.cascadeCount = job.cascadeCount;
    std::copy(std::begin(job.splitDistances), std::end(job.splitDistances), data.splitDistances);
    return data;
}

// A stereo camera renders with its eye's matrices; the map is fitted to the camera it culled as.
RenderTexture* RenderShadowMapAsCullingCamera(
    Camera& camera, const ShadowCullData& cullData, ShadowMapJobHeader& job, ShaderPassContext& context)
{
    CameraMatrixState eye;
    // The eye matrices must be saved before the two setters and put back after the map is drawn,
    // or the rest of the eye's rendering would use the culling camera.
    camera.SaveMatrices(eye);
    camera.SetWorldToCameraMatrix(cullData.cullingWorldToCamera);
    camera.SetProjectionMatrix(cullData.cullingProjection);
    RenderTexture* map = RenderShadowMap(job, context);
    camera.RestoreMatrices(eye);
    return map;
}

// Leaves the record in one of three states: cached data with its map set, a job still to be
// rendered, or neither, in which case the light has no map.
void PrepareForwardLightShadowMap(ForwardShadows& shadows, ForwardShadowLight& record)
{
    if (record.light == nullptr || record.light->data == nullptr || shadows.cullData == nullptr)
        return;
    if (const ShadowMapCache* cache = CameraShadowCache(shadows))
        record.cachedData = cache->Find(record.light->data->m_OwnerID);
    // A hit needs no caster culling. The cache keeps the texture, so releaseAfterUse is not set
    // for it.
    if (record.cachedData != nullptr)
    {
        SetRecordMap(record, record.cachedData->shadowMap);
        record.worldToShadow = record.cachedData->worldToShadow[0];
        return;
    }
    // Padding keeps a flat receiver box from having no thickness: a ground plane with y from 0 to
    // 0 becomes -0.01 to 0.01.
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    record.jobReceivers = MinMaxAABB(record.receiverMin - grow, record.receiverMax + grow);
    record.job = CullCastersAndPrepareShadowMap(*shadows.cullData, *record.light, record.jobReceivers);
}

// The result speaks for the main light alone; it is false when only additional lights have maps or
// jobs.
bool PrepareForwardShadowMaps(ForwardShadows& shadows)
{
    // The main light goes last: its screen-space collection is the last use of the target.
    for (ForwardShadowLight& record : shadows.additional)
        PrepareForwardLightShadowMap(shadows, record);
    if (shadows.main.light == nullptr)
        return false;
    PrepareForwardLightShadowMap(shadows, shadows.main);
    return shadows.main.cachedData != nullptr || shadows.main.job != nullptr;
}

void RenderForwardShadowMap(ForwardShadows& shadows, ForwardShadowLight& record, ShaderPassContext& context)
{
    const VisibleLight& light = *record.light;
    const int shadowType = light.data->m_Shadows.m_Type;
    SetShadowKeywords(context.keywords, light.type, shadowType, false, AreSoftShadowsEnabled());
    GfxDevice& device = *GetGfxDevice();
    device.SetViewMatrix(shadows.worldToCamera);
    // A cached record already has its map and matrix from the prepare step, and one without a job
    // has nothing to draw.
    if (record.cachedData != nullptr || record.job == nullptr)
        return;
    ShadowMapJobHeader& job = *record.job;
    Camera* camera = shadows.cullData->camera;
    const bool stereo = camera != nullptr && camera->IsRenderingStereo();
    RenderTexture* map = stereo ? RenderShadowMapAsCullingCamera(*camera, *shadows.cullData, job, context)
                                : RenderShadowMap(job, context);
    // Map and matrix must be in the record before the screen-space collection below, which reads
    // both from it.
    SetRecordMap(record, map);
    record.worldToShadow = job.worldToShadow[0];
    record.releaseAfterUse = false;
    if (map == nullptr)
        return;
    // The collected screen-space texture replaces the light's own map in the record, so the passes
    // and the cache get the collected one, with its size.
    if (UsesScreenSpaceShadows() && light.type == kLightDirectional && camera != nullptr)
        SetRecordMap(record, CollectForwardScreenSpaceShadows(shadows, record, job, context));
    else
        SetShadowsOffKeyword(context.keywords);
    // Either step can end without a texture, and then there is nothing to cache or release.
    if (record.shadowMap == nullptr)
        return;
    // The cache outlives the loop, and an eye's textures must not: the next eye renders its own.
    if (stereo)
        record.releaseAfterUse = true;
    else
        CacheRecordMap(shadows, record, job);
}

RenderTexture* CollectForwardScreenSpaceShadows(const ForwardShadows& shadows, const ForwardShadowLight& record,
    const ShadowMapJobHeader& job, ShaderPassContext& context)
{
    // Needs cull data with a camera; RenderForwardShadowMap checks the camera before it calls
    // this.
    Camera& camera = *shadows.cullData->camera;
    const SharedLightData& light = *record.light->data;
    SetupForwardShadowReceiver(record, context, camera.GetFar(), shadows.shadowDistance, shadows.fadeDistance);
    SetShadowReceiverParams(
        job.worldToShadow, job.cascadeCount, job.splitDistances, job.splitSpheres, context.keywords);
    return CollectScreenSpaceShadows(camera, light, record.shadowMap, light.m_Shadows.m_Type, context);
}

// Belongs after rendering, since drawing the map, collecting it and filling the cache entry all
// read the job.
void ReleaseForwardShadowJobs(ForwardShadows& shadows)
{
    ReleaseShadowMapJob(shadows.main.job);
    for (ForwardShadowLight& record : shadows.additional)
        ReleaseShadowMapJob(record.job);
}

void ReleaseForwardShadowTextures(ForwardShadows& shadows)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    const auto release = [pool](ForwardShadowLight& record)
    {
        // Maps found in or offered to the cache are not flagged. Returning one here would give the
        // pool a texture that the cache still hands out.
        if (!record.releaseAfterUse)
            return;
        if (pool != nullptr)
            pool->ReleaseTempBuffer(record.shadowMap);
        // Clearing the map and the flag makes a second call harmless and stops later set-up from
        // binding a texture that went back to the pool.
        SetRecordMap(record, nullptr);
        record.releaseAfterUse = false;
    };
    release(shadows.main);
    for (ForwardShadowLight& record : shadows.additional)
        release(record);
}

bool PrepareAndRenderForwardShadowMaps(ForwardShadows& shadows, ShaderPassContext& context)
{
    if (!shadows.enabled || !shadows.AnyLights() || QualityShadowsOff())
        return false;
    // The result is ignored because additional lights may need rendering even when the main light
    // does not.
    PrepareForwardShadowMaps(shadows);
    bool rendered = false;
    for (ForwardShadowLight& record : shadows.additional)
    {
        // Counts jobs, not maps: if every light is served from the cache, the function returns
        // false although shadows are available.
        rendered |= record.job != nullptr;
        RenderForwardShadowMap(shadows, record, context);
    }
    if (shadows.main.light != nullptr)
    {
        rendered |= shadows.main.job != nullptr;
        RenderForwardShadowMap(shadows, shadows.main, context);
    }
    // Each pass sets the keywords of the light it draws with.
    SetShadowsOffKeyword(context.keywords);
    return rendered;
}

// Loads one light's matrix, map, fade and filter offsets into the shader state, overwriting those
// of the light before, so it has to run again whenever the light changes.
void SetupForwardShadowReceiver(const ForwardShadowLight& record, ShaderPassContext& context, float cameraFar,
    float shadowDistance, float fadeDistance)
{
    if (!HasGfxDevice() || record.light == nullptr)
        return;
    // Names are looked up once, on the first call, and kept in the static below. An index that
    // stays -1 marks a parameter that was not found, and its write is skipped.
    struct ReceiverIndices
    {
        int worldToShadow = -1;
        int lightShadowData = -1;
        int lightmapFade = -1;
        int offsets[4] = {-1, -1, -1, -1};
        int32_t shadowMapTexture = FastPropertyName::kInvalid;
        int32_t lightPositionRange = FastPropertyName::kInvalid;
        ReceiverIndices()
        {
            FindBuiltinMatrix("_World2Shadow", worldToShadow);
            FindBuiltinVector("_LightShadowData", lightShadowData);
            FindBuiltinVector("radir_LightmapFade", lightmapFade);
            FindBuiltinVector("_ShadowOffsets0", offsets[0]);
            FindBuiltinVector("_ShadowOffsets1", offsets[1]);
            FindBuiltinVector("_ShadowOffsets2", offsets[2]);
            FindBuiltinVector("_ShadowOffsets3", offsets[3]);
            FastPropertyName::Init(shadowMapTexture, "_ShadowMapTexture");
            FastPropertyName::Init(lightPositionRange, "_LightPositionRange");
        }
    };
    static const ReceiverIndices indices;
    BuiltinShaderParams& params = GetGfxDevice()->GetBuiltinParams();
    const auto setVector = [&](int index, const Vector4f& value)
    {
        if (index >= 0)
            params.vectors[index] = value;
    };
    if (indices.worldToShadow >= 0)
        params.matrices[indices.worldToShadow] = record.worldToShadow;
    ShaderTextureInfo texture;
    texture.textureID = record.shadowMapTexture;
    texture.dimension = kTexDim2D;
    context.properties.SetTexture(indices.shadowMapTexture, &texture);
    const SharedLightData& light = *record.light->data;
    // Packs the position with the reciprocal of the range, so a shader can scale distance by a
    // multiply: a range of 20 stores 0.05 in w.
    if (light.m_Type == kLightPoint)
        context.properties.SetVector(
            indices.lightPositionRange, Vector4f(light.m_LocalToWorld.GetPosition(), 1.0f / light.m_Range), false);
    const Vector4f fade
        = CalculateShadowFadeParameters(cameraFar, light.m_Shadows.m_Strength, shadowDistance, fadeDistance);
    setVector(indices.lightmapFade, fade);
    setVector(indices.lightShadowData, fade);
    // Half a texel in texture coordinates: a width of 1024 gives about 0.00049. The four offsets
    // then reach the corners of a texel around the sample point. Without a map the size is 0, and
    // the test avoids dividing by it.
    const float w = record.shadowMapWidth > 0 ? 0.5f / float(record.shadowMapWidth) : 0.0f;
    const float h = record.shadowMapHeight > 0 ? 0.5f / float(record.shadowMapHeight) : 0.0f;
    setVector(indices.offsets[0], Vector4f(-w, -h, 0.0f, 0.0f));
    setVector(indices.offsets[1], Vector4f(w, -h, 0.0f, 0.0f));
    setVector(indices.offsets[2], Vector4f(-w, h, 0.0f, 0.0f));
    setVector(indices.offsets[3], Vector4f(w, h, 0.0f, 0.0f));
}

void SetShadowsOffKeyword(ShaderKeywordSet& keywords)
{
    // A shadow keyword missing from this list would stay enabled beside SHADOWS_OFF, so new ones
    // have to be added here.
    static const char* const kShadowKeywords[] = {"SHADOWS_SCREEN", "SHADOWS_DEPTH", "SHADOWS_CUBE", "SHADOWS_SOFT",
        "SHADOWS_NATIVE", "SHADOWS_SPLIT_SPHERES", "SHADOWS_SINGLE_CASCADE"};
    for (const char* name : kShadowKeywords)
        keywords.Disable(ShaderKeywordRegistry::GetOrCreate(name));
    keywords.Enable(ShaderKeywordRegistry::GetOrCreate("SHADOWS_OFF"));
}
