#include "Runtime/Cameras/Lights/ForwardObjectLights.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"

// The lists are grown by the jobs' completion on a worker and freed by the main thread.
ForwardObjectLights::ForwardObjectLights()
    : renderers(kMemTempJobAlloc)
    , lightList(kMemTempJobAlloc)
    , offsets(kMemTempJobAlloc)
{
}

ForwardObjectLights::~ForwardObjectLights()
{
    Wait();
}

void ForwardObjectLights::Wait()
{
    WaitForJobHandle(fence);
}

void ScheduleForwardObjectLights(CullingOutput& output)
{
    ForwardObjectLights& lists = output.objectLights;
    lists.Wait();
    // The records are the list job's input only: with no visible light every list is empty, and
    // a frame of unlit sprites would copy each renderer's matrix and bounds for nothing.
    lists.renderers.resize_initialized(output.visibleLights.lights.empty() ? 0 : output.visibleNodes.size());
    for (size_t i = 0; i < lists.renderers.size(); ++i)
    {
        const VisibleNode& node = output.visibleNodes[i];
        ObjectLightListRenderer& entry = lists.renderers[i];
        entry = ObjectLightListRenderer();
        entry.worldAABB = node.worldBounds;
        BaseRenderer* renderer = node.renderer;
        entry.renderer = renderer;
        if (renderer == nullptr)
            continue;
        entry.worldMatrix = renderer->GetWorldMatrix();
        entry.localAABB = renderer->GetLocalAABB();
        entry.transformType = renderer->GetTransformType();
        entry.layer = renderer->GetLayer();
        entry.lightmapIndex = renderer->GetLightmapIndex();
        entry.dynamicLightmapIndex = renderer->GetDynamicLightmapIndex();
        entry.lightProbeUsage = renderer->GetLightProbeUsage();
    }
    ScheduleObjectLightLists(lists.fence, output.renderingPath, lists.renderers.data(), lists.renderers.size(),
        output.visibleLights, lists.lightList, lists.offsets);
    lists.scheduled = true;
}
