#pragma once

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Lights/LightCulling.h"

#include <cstdint>
#include <vector>

// Cull results of renderers lit by one main directional light: the light is the only visible one
// and every renderer is visible with it in its light list.
template<class Renderers>
void FillShadowedCullResults(
    CullingOutput& output, const VisibleLight& light, const std::vector<AABB>& bounds, const Renderers& renderers)
{
    output.visibleLights.lights.push_back(light);
    output.visibleLights.hasMainLight = true;
    output.visibleLights.directionalCount = 1;
    output.objectLights.offsets.push_back(0);
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        VisibleNode node;
        node.worldBounds = bounds[i];
        node.renderer = renderers[i].get();
        output.visibleNodes.push_back(node);
        output.objectLights.lightList.push_back(ObjectLightEntry {0, 1.0f});
        output.objectLights.offsets.push_back(int32_t(output.objectLights.lightList.size()));
    }
}
