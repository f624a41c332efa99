/*
 * Creates, fills and releases the job that carries one light's shadow map from culling to drawing.
 * PrepareShadowMap snapshots the camera and quality settings, waits for caster culling, runs
 * callbacks, gathers render nodes and chooses the map's size, then starts CullShadowCasters on a
 * worker. CullCastersAndPrepareShadowMap wraps this for callers without caster results of their
 * own. Once the worker has started, it owns the job's contents until cullFence completes, and
 * ReleaseShadowMapJob waits for that fence before giving the memory up.
 */
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Culling/RendererCullData.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/Shadows/ShadowCascades.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapSize.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <new>

// Starts with no usable cascade: matrices map everything to zero, and a squared radius of minus
// infinity contains no point.
ShadowMapJobHeader::ShadowMapJobHeader()
{
    for (Matrix4x4f& matrix : worldToShadow)
        matrix.SetZero();
    for (Vector4f& sphere : splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    renderNodes.Cleanup();
}

// Raw memory plus placement new, so the job must end through ReleaseShadowMapJob and not through
// delete. The label matches the one passed to Release there.
ShadowMapJobHeader* CreateShadowMapJob()
{
    void* memory = MallocLabeled(sizeof(ShadowMapJobHeader), 16, kMemTempJobAlloc, 0, __FILE__, __LINE__);
    return new (memory) ShadowMapJobHeader();
}

void ReleaseShadowMapJob(ShadowMapJobHeader*& job)
{
    if (job == nullptr)
        return;
    // A job whose map was never drawn may still be culling on a worker.
    if (!job->cullFence.IsEmpty())
        WaitForJobHandle(job->cullFence);
    // With a device, the job is handed to it for release, as commands already queued may still
    // refer to it. Without one it is released at once. Either way the caller's pointer is cleared.
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        device->ReleaseAsyncCommandArg(job);
    else
        job->Release(kMemTempJobAlloc);
    job = nullptr;
}

int GetLightShadowResolution(const VisibleLight& light)
{
    return light.data != nullptr ? light.data->GetLightShadowResolution() : 0;
}

namespace
{
// Copies the settings by value, so the worker reads the job and not the managers. Missing quality
// settings leave the defaults, and missing graphics settings turn screen-space shadows off.
ShadowQuality ReadShadowQuality()
{
    ShadowQuality quality;
    if (const QualitySettings* settings = GetQualitySettingsPtr())
    {
        const QualitySetting& level = settings->GetCurrent();
        quality.shadowProjection = level.shadowProjection;
        quality.shadowCascades = level.shadowCascades;
        quality.shadowNearPlaneOffset = level.shadowNearPlaneOffset;
        quality.shadowCascade2Split = level.shadowCascade2Split;
        quality.shadowCascade4Split = level.shadowCascade4Split;
    }
    const GraphicsSettings* graphics = GetGraphicsSettingsPtr();
    quality.useScreenSpaceShadows = graphics != nullptr && graphics->m_UseScreenSpaceShadows;
    return quality;
}

int CountCasters(const CullResults& casters)
{
    int count = 0;
    for (const IndexList& list : casters.lists)
        count += list.size;
    return count;
}

void AddCasterRenderNodes(ShadowMapJobHeader& job, const CullResults& casters, const SceneCullingParameters& scene)
{
    for (int k = 0; k < kCullingNodeListCount; ++k)
    {
        const IndexList& list = casters.lists[k];
        for (int i = 0; i < list.size; ++i)
        {
            const int nodeIndex = list.indices[i];
            BaseRenderer* renderer = scene.nodeLists[k].nodes[nodeIndex].renderer;
            // The list number and node index passed here must be the renderer's own, since
            // CullShadowCasters uses them to find its bounds and LOD fade.
            if (renderer != nullptr)
                renderer->AddAsRenderNode(job.renderNodes, k, nodeIndex, job.cullData.replacementTag);
        }
    }
}

// Picks the map's shape for the light and then fits it to the memory budget. The job's size and
// format are written only when both steps succeed. The cascade count must already be set, because
// it is part of the request.
bool ChooseJobShadowMap(ShadowMapJobHeader& job, const VisibleLight& light)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    ShadowMapSizeRequest request;
    request.lightType = job.lightType;
    request.viewportWidth = job.cullData.pixelWidth;
    request.viewportHeight = job.cullData.pixelHeight;
    request.extentX = light.screenRect.width;
    request.extentY = light.screenRect.height;
    request.resolutionShift = job.resolutionShift;
    request.cascadeCount = job.cascadeCount;
    ShadowMapShape shape;
    if (!ChooseShadowMapShape(request, caps, shape))
        return false;
    // Without a device there are no statistics, and the budget is checked as if nothing were in
    // use.
    int64_t usedBytes = 0;
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        usedBytes = device->GetFrameStats().renderTextureBytes + device->GetFrameStats().screenBytes;
    if (!FitShadowMapToMemoryBudget(shape, caps, usedBytes))
        return false;
    job.width = shape.width;
    job.height = shape.height;
    job.isCube = shape.isCube;
    job.format = shape.format;
    return true;
}
} // namespace

// Culls the casters for one light and prepares its map in a single call. The result is null when
// there is nothing to draw; otherwise the caller has to release the job.
ShadowMapJobHeader* CullCastersAndPrepareShadowMap(
    const ShadowCullData& cullData, const VisibleLight& light, const MinMaxAABB& receiverBounds)
{
    if (light.data == nullptr)
        return nullptr;
    ShadowCasterLight caster;
    caster.type = light.type;
    caster.position = light.data->m_LocalToWorld.GetPosition();
    caster.direction = NormalizeSafe(light.data->m_LocalToWorld.GetAxisZ(), Vector3f(0.0f, 0.0f, 1.0f));
    caster.cullingMask = light.data->m_CullingMask;
    caster.range = light.data->m_Range;
    caster.spotCotangent = light.data->m_SpotCotangent;
    caster.worldToLocal = light.data->m_WorldToLocal;
    caster.area = light.data->m_Type == kLightArea;
    caster.actuallyLightmapped = light.data->m_ActuallyLightmapped;
    caster.lightmapping = light.data->m_Lightmapping;
    SceneCullingParameters parameters;
    ShadowCasterCullTest test;
    ShadowCasterCullResult casters;
    SetupLightCasterCulling(caster, cullData, test, parameters, casters.results);
    ScheduleSceneCullingJobs(casters.fence, JobWaitHandle(), parameters, casters.results);
    ShadowMapJobHeader* job = PrepareShadowMap(cullData, light, &casters, receiverBounds);
    // PrepareShadowMap can return before it waits, for example with invalid receiver bounds. The
    // culling jobs use index arrays and locals of this function, so they must finish before the
    // arrays are freed and the function returns.
    WaitForJobHandle(casters.fence);
    // The new job no longer needs these arrays, because its render nodes were already gathered on
    // this thread.
    FreeCullingIndexArrays(casters.results);
    return job;
}

// Hands listeners the culled renderers of the type they registered for. It does nothing without a
// current camera, and types without listeners are skipped before the lists are scanned.
void InvokeShadowCasterTypeCallbacks(const CullResults& casters, const SceneCullingParameters& parameters)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    for (int type = 0; type < GlobalCallbacks::kRendererNodeTypeCount; ++type)
    {
        if (callbacks.rendererNodesCulled[type].GetCount() == 0)
            continue;
        dynamic_array<RendererCullData> collected(kMemTempAlloc);
        for (int k = 0; k < kCullingNodeListCount; ++k)
        {
            const IndexList& list = casters.lists[k];
            for (int i = 0; i < list.size; ++i)
            {
                BaseRenderer* renderer = parameters.nodeLists[k].nodes[list.indices[i]].renderer;
                if (renderer != nullptr && renderer->GetRendererType() == type)
                    collected.push_back(RendererCullData {renderer});
            }
        }
        // The array lives for one loop pass, so a listener must not keep the pointer. Types with
        // no culled renderer cause no call.
        if (!collected.empty())
            callbacks.rendererNodesCulled[type].Invoke(collected.data(), int(collected.size()), *camera);
    }
}

// Returns a job whose culling is running or done, or null when the light has no data, receivers,
// casters or fitting map. The fence in the result must be waited on before the job's casters are
// read.
ShadowMapJobHeader* PrepareShadowMap(const ShadowCullData& cullData, const VisibleLight& light,
    ShadowCasterCullResult* casterCull, const MinMaxAABB& receiverBounds)
{
    if (!receiverBounds.IsValid() || light.data == nullptr || cullData.sceneCullParameters == nullptr)
        return nullptr;
    ShadowMapJobHeader* job = CreateShadowMapJob();
    // The job keeps the addresses of the light and the receiver bounds, so both must outlive it.
    job->activeLight = &light;
    job->cullData = cullData;
    job->receiverBounds = &receiverBounds;
    job->lightType = light.data->m_Type;
    // A higher resolution level gives a smaller shift: level 3 gives 0 and level 0 gives 3.
    job->resolutionShift = 3 - GetLightShadowResolution(light);
    job->quality = ReadShadowQuality();
    if (const Camera* camera = cullData.camera)
    {
        job->cameraFov = camera->GetFov();
        job->cameraAspect = camera->GetAspect();
        job->cameraOrthographic = camera->GetOrthographic();
        job->cameraToWorld = camera->GetCameraToWorldMatrix();
    }
    // Needs the light type, quality and orthographic flag set above, and must precede the size
    // choice, which reads the cascade count.
    SetupShadowCascadeSplits(*job);

    // The caster lists are still being written until this fence completes, so neither the
    // callbacks nor the count may come earlier.
    if (casterCull != nullptr && !casterCull->fence.IsEmpty())
        WaitForJobHandle(casterCull->fence);
    // Runs before the count, so listeners are told even when the light has no casters.
    if (casterCull != nullptr)
        GetGlobalCallbacks().afterCulling.Invoke(casterCull->results, *cullData.sceneCullParameters);
    if (casterCull == nullptr || CountCasters(casterCull->results) == 0)
    {
        ReleaseShadowMapJob(job);
        return nullptr;
    }
    AddCasterRenderNodes(*job, casterCull->results, *cullData.sceneCullParameters);
    InvokeShadowCasterTypeCallbacks(casterCull->results, *cullData.sceneCullParameters);
    if (!ChooseJobShadowMap(*job, light))
    {
        ReleaseShadowMapJob(job);
        return nullptr;
    }
    // The worker uses the job without a lock, so its render nodes, size and splits must be
    // complete by now. Without a job queue the culling runs here and the fence stays empty.
    if (GetJobQueue() != nullptr)
        ScheduleJob(job->cullFence, &CullShadowCasters, job);
    else
        CullShadowCasters(job);
    return job;
}
