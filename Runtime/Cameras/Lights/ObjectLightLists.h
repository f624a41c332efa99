#pragma once

#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <cstdint>

class BaseRenderer;
struct ShadowCullData;

// What the light lists read of one visible renderer; litByOffscreenLight is written here.
struct ObjectLightListRenderer
{
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    uint16_t lightmapIndex = 0xFFFF;
    uint16_t dynamicLightmapIndex = 0xFFFF;
    int32_t lightProbeUsage = 0;
    bool litByOffscreenLight = false;
};

// One light touching a renderer: the index into the camera's visible lights and its importance.
struct ObjectLightEntry
{
    int32_t lightIndex = 0;
    float importance = 0.0f;
};
static_assert(sizeof(ObjectLightEntry) == 8);

// Whether a renderer drawn by a deferred or light pre-pass path (2, 3) still needs forward lights;
// the render loops install it. Without one every renderer gets its lights.
using ObjectNeedsForwardLightsFunc = bool (*)(const BaseRenderer* renderer, int renderingPath);
void SetObjectNeedsForwardLights(ObjectNeedsForwardLightsFunc function);

// Starts the jobs that list, per visible renderer, the visible lights touching it most important
// first: the lights of renderer i are lightList[offsets[i] .. offsets[i + 1]). `renderers`,
// `lights`, `lightList` and `offsets` must stay alive until the fence completes. Returns at once
// with an empty fence when there is no renderer or no light.
void ScheduleObjectLightLists(JobWaitHandle& fence, int renderingPath, ObjectLightListRenderer* renderers,
    size_t rendererCount, const VisibleLights& lights, dynamic_array<ObjectLightEntry>& lightList,
    dynamic_array<int32_t>& offsets);

// Whether a shadow receiver's box lies in the light's shadow range.
bool IsInShadowRange(const ShadowCullData& cullData, const AABB& box);
