#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/RenderLoops/RenderObject.h"

#include <cstdint>

class ShaderPropertySheet;
struct ForwardLightBlock;
struct RenderLoopContext;
namespace ShaderDef
{
class SubShader;
}

// Draws a list of render objects with the forward passes of their shaders, in the forward sort
// order, through a batcher: per object its forward lights (base pass with the main light, one
// additive draw per extra per-pixel light, or the vertex-lit lights), lightmaps, probes and shadow
// receiving. The main opaque pass clears the camera target first. `cameraSetupFlags` join the
// camera's target set-up after the shadow maps: the leftovers pass kRenderFlagDontCopyTarget, since
// their target already holds the deferred image.
void RenderForwardLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque, bool leftover,
    bool mainPass, uint32_t cameraSetupFlags);

// Whether a pass of light mode `lightMode` draws for an object; the only required option a pass
// can have is soft vegetation.
bool IsForwardPassEligible(bool softVegetation, bool passNeedsSoftVegetation, int lightMode, bool lightmapped,
    bool rgbmLightmaps, bool vertexLit, bool hasAdditionalPixelLights);

// What must match between consecutive objects for the applied pass to be kept. Renderers whose
// custom property sheets hold equal values match, so that sprites of one texture share a pass.
struct PassStateKey
{
    const void* material = nullptr;
    const void* shader = nullptr;
    const ShaderPropertySheet* customProperties = nullptr; // null: no values of its own
    int32_t customPropertiesHash = 0; // the sheet's content hash, 0 without values
    uint16_t subshader = 0;
    uint32_t lightmapIndices = 0;
    float lodFade = 0.0f;
};
PassStateKey MakePassStateKey(const RenderObject& object);
bool PassStateKeyChanged(const PassStateKey& a, const PassStateKey& b);

// Chooses the object's subshader when none is chosen: the forward one, or on the vertex-lit path
// (or without a forward one) the vertex-lit one that fits, which sets `vertexLit`. -1 when the
// shader has none it can draw with.
int ChooseForwardSubShader(RenderObject& object, bool vertexLitPath, bool& vertexLit);
void AppendEligiblePassEntries(const ShaderDef::SubShader& subShader, const RenderObject& object, int index,
    bool vertexLit, bool softVegetation, bool rgbmLightmaps, bool hasAdditionalPixelLights,
    dynamic_array<RenderPassEntry>& entries);

// One drawn entry with its pass state key and light block.
struct ForwardPassState
{
    const RenderPassEntry* entry = nullptr;
    PassStateKey key;
    const ForwardLightBlock* lights = nullptr;
};
// Whether two consecutive entries can share the applied pass: the same entry, or equal keys and
// passes with the same lights and fades.
bool ForwardPassStateEquals(const ForwardPassState& a, const ForwardPassState& b);

// Appends the eligible forward pass entries of one object (object index `index`), choosing its
// subshader first when none is chosen; false when the shader has no subshader it can draw with.
bool AppendForwardPassEntries(RenderObject& object, int index, bool vertexLitPath, bool softVegetation,
    bool rgbmLightmaps, bool hasAdditionalPixelLights, dynamic_array<RenderPassEntry>& entries);
