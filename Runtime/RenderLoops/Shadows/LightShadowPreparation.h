#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

class ShadowMapCache;
class ShadowMapJobHeader;
struct CachedShadowData;
struct MinMaxAABB;
struct ShadowCullData;
struct VisibleLight;
struct VisibleLights;

// One light's shadow work for a loop: a job started now, or the data another loop of the camera
// render left in its cache (then no job).
struct LightShadowJob
{
    const VisibleLight* light = nullptr;
    ShadowMapJobHeader* job = nullptr;
    const CachedShadowData* cached = nullptr;
};

// The shadow work of every shadowed light of a loop; the main light has a slot of its own, with
// a null light when the list has none.
struct PreparedLightShadows
{
    int count = 0;
    dynamic_array<LightShadowJob> additional {kMemTempAlloc};
    LightShadowJob main;
};

void PrepareLightShadowMap(LightShadowJob& out, const VisibleLight& light, const ShadowCullData& data,
    const ShadowMapCache* cache, const MinMaxAABB& receivers);
// Additional lights in list order, then the main light.
void PrepareLightShadowMaps(PreparedLightShadows& out, const VisibleLights& lights, const ShadowCullData& data,
    const ShadowMapCache* cache, const MinMaxAABB& receivers);
void ReleaseLightShadowJobs(PreparedLightShadows& prepared);
