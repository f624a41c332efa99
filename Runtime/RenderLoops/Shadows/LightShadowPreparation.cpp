/*
 * Decides for a loop's lights whether shadow data comes from the cache or from a newly started
 * job. The list version fills the additional lights first and the main light last, using the
 * single-light function for both. The results point into the caller's light list, which must
 * outlive them, and started jobs are given back through ReleaseLightShadowJobs.
 */
#include "Runtime/RenderLoops/Shadows/LightShadowPreparation.h"

#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"

#include <algorithm>

void PrepareLightShadowMap(LightShadowJob& out, const VisibleLight& light, const ShadowCullData& data,
    const ShadowMapCache* cache, const MinMaxAABB& receivers)
{
    // Resetting first means that an early return leaves both job and cached null.
    out = LightShadowJob();
    out.light = &light;
    if (light.data == nullptr)
        return;
    out.cached = cache != nullptr ? cache->Find(light.data->m_OwnerID) : nullptr;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (out.cached != nullptr || !light.shadows || quality == nullptr || quality->GetCurrent().shadows == 0)
        return;
    out.job = CullCastersAndPrepareShadowMap(data, light, receivers);
}

void PrepareLightShadowMaps(PreparedLightShadows& out, const VisibleLights& lights, const ShadowCullData& data,
    const ShadowMapCache* cache, const MinMaxAABB& receivers)
{
    const size_t count = lights.lights.size();
    const size_t first = lights.hasMainLight ? 1 : 0;
    out.additional.clear();
    // The min keeps the unsigned subtraction from wrapping: 4 lights with a main one reserve 3,
    // while an empty list flagged with a main light reserves 0.
    out.additional.reserve(count - std::min(count, first));
    for (size_t i = first; i < count; ++i)
    {
        if (lights.lights[i].data == nullptr)
            continue;
        out.additional.emplace_back();
        PrepareLightShadowMap(out.additional.back(), lights.lights[i], data, cache, receivers);
    }
    out.count = int(out.additional.size());
    out.main = LightShadowJob();
    if (first == 1 && count > 0)
        PrepareLightShadowMap(out.main, lights.lights[0], data, cache, receivers);
}

void ReleaseLightShadowJobs(PreparedLightShadows& prepared)
{
    // Jobs can be null here, for lights served from the cache or without shadows.
    for (LightShadowJob& light : prepared.additional)
        ReleaseShadowMapJob(light.job);
    ReleaseShadowMapJob(prepared.main.job);
    prepared.additional.clear();
    prepared.count = 0;
}
