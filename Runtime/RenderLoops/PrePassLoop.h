#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/RenderLoops/RenderObject.h"

#include <cstdint>

class RenderTexture;
struct LightLayerStencilTable;
struct PreparedLightShadows;
struct RenderLoopContext;
struct ShaderPassContext;
struct VisibleLights;

// Destroys the lighting material (engine shut-down).
void ReleasePrePassMaterial();

// The opaque objects of a legacy deferred-lighting camera (path 2): their PREPASSBASE passes into
// "Deferred NormalsSpec", every light into a "Light Buffer", then their PREPASSFINAL passes reading
// it. Objects without a pre-pass subshader go to `leftovers`. Outputs as RenderDeferredLoop's.
void RenderPrePassLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects,
    dynamic_array<RenderObject>& leftovers, RenderTexture*& depthTarget, RenderTexture*& depthNormals,
    const VisibleLights& lights, bool& depthCopied);
RenderTexture* RenderPrePassNormalsSpec(RenderLoopContext& context, RenderTexture* cameraTarget,
    const LightLayerStencilTable& layers, dynamic_array<RenderObject>& objects, dynamic_array<RenderObject>& leftovers,
    bool& leftoverReceivers, MinMaxAABB& receiverBounds, ShaderPassContext& globals);
// The lights into a "Light Buffer" made at the first light; without any light drawn a 16 x 16
// "Fake Light Buffer" of the neutral value (0 in HDR, 1 in LDR). Either is registered at index 8.
void RenderPrePassLights(RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* normals,
    RenderTexture*& lightBuffer, const Vector4f& fade, const LightLayerStencilTable& layers, bool leftoverReceivers,
    const VisibleLights& lights, const PreparedLightShadows& shadows, bool hdr, ShaderPassContext& globals);
// OpenGL ES 2 cannot sample the depth the normals pass wrote: the objects' PREPASSBASE passes
// again, one draw each, into "Deferred BasePassDepth" (registered at index 6). Objects without a
// pre-pass subshader are not in it.
RenderTexture* RenderPrePassBaseDepth(
    RenderLoopContext& context, const dynamic_array<RenderObject>& objects, ShaderPassContext& globals);
void RenderPrePassFinal(RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* lightBuffer,
    dynamic_array<RenderObject>& objects, bool hdr, ShaderPassContext& globals);
