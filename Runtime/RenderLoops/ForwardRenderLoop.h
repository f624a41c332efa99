#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/RenderLoops/RenderObject.h"

#include <cstdint>

struct RenderLoopContext;

// Draws a list of render objects with the forward passes of their shaders, in the forward sort
// order, through a batcher. The main opaque pass clears the camera target first. Without lights
// the base passes draw with ambient light only.
void RenderForwardLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque, bool leftover,
    bool mainPass);

// Whether a pass of light mode `lightMode` draws for an object; the only required option a pass
// can have is soft vegetation.
bool IsForwardPassEligible(bool softVegetation, bool passNeedsSoftVegetation, int lightMode, bool lightmapped,
    bool rgbmLightmaps, bool vertexLit, bool hasAdditionalPixelLights);

// What must match between consecutive objects for the applied pass to be kept.
struct PassStateKey
{
    const void* material = nullptr;
    const void* shader = nullptr;
    const void* customProperties = nullptr;
    uint16_t subshader = 0;
    uint32_t lightmapIndices = 0;
    float lodFade = 0.0f;
};
PassStateKey MakePassStateKey(const RenderObject& object);
bool PassStateKeyChanged(const PassStateKey& a, const PassStateKey& b);

// Appends the eligible forward pass entries of one object (object index `index`), choosing its
// subshader first when none is chosen; false when the shader has no subshader it can draw with.
bool AppendForwardPassEntries(RenderObject& object, int index, bool vertexLitPath, bool softVegetation,
    bool rgbmLightmaps, bool hasAdditionalPixelLights, dynamic_array<RenderPassEntry>& entries);
