/*
 * Carries a camera's cull from prepared parameters to the visible nodes and lights, and owns the
 * memory and fences of that cull. FinishCameraCulling drives it: node tests are scheduled, lights
 * are culled meanwhile on the calling thread, and the surviving indices are then expanded into one
 * array of visible nodes. Callbacks and will-render messages follow on the calling thread, and
 * stale bounds are refreshed last. The index arrays must be allocated from the final node lists
 * before that call, and they are freed only after the fences have been waited for.
 */
#include "Runtime/Cameras/Culling/CullingOutput.h"

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <algorithm>
#include <cstdio>

// The per-type loops below index the callback slots and the output's type lists with the same
// number.
static_assert(kRendererTypeCount == GlobalCallbacks::kRendererNodeTypeCount, "one callback slot per renderer type");

namespace
{
// Null until SetRendererGameObjectFunction is called; while it is null, no will-render message is
// sent.
RendererGameObjectFunction gRendererGameObject = nullptr;

constexpr int kMinimumNodesPerPreparationJob = 500;

// Each range of the preparation fills its own entries and notes, in its own list, the indices
// whose renderers want a message or a per-type callback.
struct PrepareRangeData
{
    CullingOutput* output;
    int listIndex;
    bool anyTypeCallbacks;
    JobRange ranges[kMaxJobRanges];
    // One list per range lets ranges append without a lock, and reading the lists in range order
    // gives the same sequence as a single thread would.
    dynamic_array<int32_t>* collected[kMaxJobRanges];
};

// Ranges count positions in the visible list, not node indices. If the list's offset is 40 and
// position 3 holds node 812, node 812 is read and entry 43 is written, so ranges never touch the
// same entry.
void PrepareVisibleRange(void* userData, unsigned index)
{
    auto& data = *static_cast<PrepareRangeData*>(userData);
    CullingOutput& output = *data.output;
    const CullingNodeList& list = output.sceneCullParameters.nodeLists[data.listIndex];
    const IndexList& visible = output.results.lists[data.listIndex];
    const JobRange& range = data.ranges[index];
    const int offset = output.visibleNodeOffsets[data.listIndex];
    for (uint64_t i = range.start; i < range.start + range.count; ++i)
    {
        const int32_t nodeIndex = visible.indices[i];
        const SceneNode& node = list.nodes[nodeIndex];
        // With any type callback registered, every visible node is noted; its type is looked up
        // later, when the lists are merged.
        if (node.needsWillRenderMessage != 0 || data.anyTypeCallbacks)
            data.collected[index]->push_back(nodeIndex);
        VisibleNode& entry = output.visibleNodes[offset + i];
        entry.worldBounds = list.bounds[nodeIndex];
        entry.renderer = node.renderer;
        entry.lodFade = GetSceneNodeLODFade(node, output.sceneCullParameters);
    }
}

void PrepareVisibleNodesJob(void* userData)
{
    CullingOutput& output = *static_cast<CullingOutput*>(userData);
    int total = 0;
    // Node lists lie one behind the other in the visible array: sizes 40, 0 and 7 give offsets 0,
    // 40 and 40 and a total of 47.
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        output.visibleNodeOffsets[i] = total;
        total += output.results.lists[i].size;
    }
    // Sized in full before any range runs, because ranges write by index and a growing array would
    // move under them.
    output.visibleNodes.resize_initialized(size_t(total));

    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Noted once, so that the merge below does not query the callback lists again for each node.
    bool typeHasCallbacks[kRendererTypeCount];
    bool anyTypeCallbacks = false;
    for (int t = 0; t < kRendererTypeCount; ++t)
    {
        typeHasCallbacks[t] = callbacks.rendererNodesCulled[t].GetCount() != 0;
        anyTypeCallbacks |= typeHasCallbacks[t];
    }

    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        const int count = output.results.lists[i].size;
        if (count == 0)
            continue;
        PrepareRangeData data {};
        data.output = &output;
        data.listIndex = i;
        data.anyTypeCallbacks = anyTypeCallbacks;
        // A set the culling would keep on its thread is prepared there too, in one range: handing
        // it out wakes workers that were idle since the last frame, and waiting for them costs
        // more than the copies they would share.
        const bool shared = GetJobQueue() != nullptr && total >= kMaximumNodesCulledInline;
        // Zero workers makes the split return a single range, which runs in the plain loop below.
        const int workers = shared ? GetJobQueueWorkerThreadCount() : 0;
        const int rangeCount = SplitCullingRanges(workers, uint64_t(count), kMinimumNodesPerPreparationJob, data.ranges);
        for (int r = 0; r < rangeCount; ++r)
            data.collected[r] = new dynamic_array<int32_t>(kMemTempJobAlloc);
        if (GetJobQueue() != nullptr && rangeCount > 1)
        {
            JobWaitHandle fence;
            ScheduleParallelJob(fence, &PrepareVisibleRange, &data, uint32_t(rangeCount), nullptr);
            // `data` lives on this stack frame and the merge reads the collected lists, so the
            // ranges must be finished before going on.
            WaitForJobHandle(fence);
        }
        else
        {
            for (int r = 0; r < rangeCount; ++r)
                PrepareVisibleRange(&data, unsigned(r));
        }
        const CullingNodeList& list = output.sceneCullParameters.nodeLists[i];
        // Merging is left to this one thread, since the output's renderer lists are shared by all
        // ranges and node lists.
        for (int r = 0; r < rangeCount; ++r)
        {
            for (int32_t nodeIndex : *data.collected[r])
            {
                const SceneNode& node = list.nodes[nodeIndex];
                if (node.needsWillRenderMessage != 0)
                    output.willRenderRenderers.push_back(node.renderer);
                if (anyTypeCallbacks)
                {
                    const int type = node.renderer->GetRendererType();
                    // Guards the array index: a type outside the known range gets no callback,
                    // though its node stays visible.
                    if (type >= 0 && type < kRendererTypeCount && typeHasCallbacks[type])
                        output.rendererTypeLists[type].push_back(RendererCullData {node.renderer});
                }
            }
            delete data.collected[r];
        }
    }
}

// The camera's side of light culling: its planes, view and shadow range.
void CullLightsForCamera(const Camera& camera, CullingOutput& output)
{
    // Runs while node jobs may still be reading the same parameters, so they are only read here.
    const SceneCullingParameters& parameters = output.sceneCullParameters;
    LightCullingCamera lightCamera;
    lightCamera.cullingMask = parameters.cullingMask;
    lightCamera.planes = parameters.planes;
    lightCamera.planeCount = parameters.planeCount;
    lightCamera.worldToClip = parameters.worldToClip;
    lightCamera.position = parameters.position;
    lightCamera.viewDirection = parameters.viewDirection;
    lightCamera.nearClip = camera.GetNear();
    lightCamera.farClip = camera.GetFar();
    lightCamera.shadowDistance = parameters.shadowDistance;
    lightCamera.shadowsAllowed = output.shadowCullData != nullptr;
    // The sphere is passed on only for a stable shadow fit; otherwise the light camera keeps its
    // default for it.
    if (output.shadowCullData != nullptr && output.shadowCullData->stableFit)
    {
        lightCamera.useShadowCullingSphere = true;
        lightCamera.shadowCullingSphereCenter = output.shadowCullData->sphereCenter;
        lightCamera.shadowCullingSphereRadius = output.shadowCullData->sphereRadius;
    }
    CullSceneLights(lightCamera, output.visibleLights);
}

// Warns at most once per cull, for the first list with a bad node, so a broken scene does not log
// a line for each renderer.
void ReportInvalidBounds(const CullResults& results)
{
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        if (results.firstInvalidNode[i] < 0)
            continue;
        char message[160];
        std::snprintf(message, sizeof(message),
            "Invalid AABB in renderer scene (list %d, node %d): a renderer with NaN or infinite bounds is not drawn", i,
            int(results.firstInvalidNode[i]));
        RADIR_LOG_WARNING(message);
        return;
    }
}
} // namespace

// The preparation job fills these on a worker and the main thread frees them: job memory, not
// the per-thread temporary stacks.
CullingOutput::CullingOutput()
    : visibleNodes(kMemTempJobAlloc)
    , willRenderRenderers(kMemTempJobAlloc)
{
    for (dynamic_array<RendererCullData>& list : rendererTypeLists)
        list.set_memory_label(kMemTempJobAlloc);
}

CullingOutput::~CullingOutput()
{
    // Jobs still in flight read the index arrays and write into this object, so every fence is
    // waited for before anything is freed.
    FinishRender();
    WaitForJobHandle(preparationFence);
    FreeCullingIndexArrays(results);
    DestroyShadowCullData(shadowCullData);
}

void CullingOutput::FinishRender()
{
    for (JobWaitHandle& fence : cullingFences)
        WaitForJobHandle(fence);
    for (JobWaitHandle& fence : renderLoopFences)
        WaitForJobHandle(fence);
}

void InitSceneCullingParameters(SceneCullingParameters& parameters)
{
    parameters.occlusionData = nullptr;
    parameters.occlusionVisibility = nullptr;
    parameters.staticIndices = nullptr;
}

void AllocateCullingIndexArrays(CullResults& results, const SceneCullingParameters& parameters)
{
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        IndexList& list = results.lists[i];
        // Room for every node, as each culling range writes from its own start index. An empty
        // list still gets one entry, so its pointer goes through the same allocation and release.
        // Existing pointers are overwritten, so earlier arrays must have been freed first.
        const size_t count = std::max<size_t>(parameters.nodeLists[i].count, 1);
        list.indices = static_cast<int32_t*>(RADIR_MALLOC(kMemTempAlloc, count * sizeof(int32_t)));
        list.size = 0;
        list.reserved = int32_t(count);
    }
}

void FreeCullingIndexArrays(CullResults& results)
{
    for (IndexList& list : results.lists)
    {
        if (list.indices != nullptr)
            RADIR_FREE(kMemTempAlloc, list.indices);
        // Clearing the pointer lets a second call find nothing to free.
        list = IndexList();
    }
}

void InvokeRendererTypeCallbacks(Camera& camera, const CullingOutput& output)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    for (int type = 0; type < kRendererTypeCount; ++type)
    {
        const dynamic_array<RendererCullData>& list = output.rendererTypeLists[type];
        // A list is filled only for types that had callbacks when the nodes were prepared, so one
        // registered after that is first called for a later cull.
        if (!list.empty())
            callbacks.rendererNodesCulled[type].Invoke(list.data(), int(list.size()), camera);
    }
}

void SetRendererGameObjectFunction(RendererGameObjectFunction function)
{
    gRendererGameObject = function;
}

void FinishCameraCulling(Camera& camera, CullingOutput& output)
{
    // cullingFences[0] is the occlusion query's; no occlusion module exists, so it stays empty.
    ScheduleSceneCullingJobs(output.cullingFences[1], output.cullingFences[0], output.sceneCullParameters,
        output.results, output.retainedCull);
    // The fence is empty if the cull already ran on this thread or had no nodes; preparation then
    // happens further down instead of as a job.
    if (GetJobQueue() != nullptr && !output.cullingFences[1].IsEmpty())
        ScheduleJobAfter(output.preparationFence, &PrepareVisibleNodesJob, &output, output.cullingFences[1]);
    if (output.cullLights)
        CullLightsForCamera(camera, output);
    // The index lists and invalid-node marks are complete only from here on.
    WaitForJobHandle(output.cullingFences[1]);
    ReportInvalidBounds(output.results);

    // Callbacks get finished index lists, but the visible nodes may still be being filled by the
    // preparation job.
    GetGlobalCallbacks().afterCulling.Invoke(output.results, output.sceneCullParameters);
    // Either way the visible nodes and renderer lists are complete after this, which the type
    // callbacks, messages and bounds update below depend on.
    if (GetJobQueue() != nullptr && !output.preparationFence.IsEmpty())
        WaitForJobHandle(output.preparationFence);
    else
        PrepareVisibleNodesJob(&output);

    InvokeRendererTypeCallbacks(camera, output);
    // Only renderer components ask for "OnWillRenderObject"; scripts run with the scene locked,
    // so node indices stay put (adds refused, removals deferred).
    if (!output.willRenderRenderers.empty() && gRendererGameObject != nullptr)
    {
        RendererScene* scene = GetRendererScenePtr();
        if (scene != nullptr)
            scene->SetLocked(true);
        for (BaseRenderer* renderer : output.willRenderRenderers)
        {
            // A renderer without a game object is passed over.
            if (Radir::GameObject* gameObject = gRendererGameObject(*renderer))
                gameObject->DispatchMessage(kWillRenderObject);
        }
        if (scene != nullptr)
            scene->SetLocked(false);
    }
    // Renderers moved since the scene last saw them bring their bounds up to date.
    for (VisibleNode& node : output.visibleNodes)
    {
        if (node.renderer->IsTransformDirty() || node.renderer->IsBoundsDirty())
            node.worldBounds = node.renderer->GetWorldAABB();
    }
}
