#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/RenderLoops/RenderObject.h"

#include <cstdint>

class GfxDevice;
struct VisibleLights;
class RenderTexture;
struct RenderLoopContext;
struct RenderSurfaceBase;
struct ShaderPassContext;

// The camera depth texture of the deferred paths comes from the depth their geometry pass wrote;
// these add what that pass did not draw, copy the depth where it cannot be sampled in place and
// build the depth-normals texture.

// A pooled texture for this frame of the given size and formats, named, point-filtered and
// created; null when none can be had.
RenderTexture* TakeDeferredFrameTexture(
    int width, int height, int depthFormat, int colorFormat, int readWrite, const char* name);
// The depth step of both deferred loops: with depth-texture support, the leftovers' depth when the
// camera asks for a depth texture or the main directional light casts shadows; the depth copy
// where one is needed; "_CameraDepthTexture" bound. `depthTarget` becomes the copy when one was
// made.
void RenderDeferredDepthStep(RenderLoopContext& context, const dynamic_array<RenderObject>& leftovers,
    RenderTexture* colorTarget, RenderTexture* cameraTarget, const VisibleLights& lights, bool reactivateTarget,
    RenderTexture*& depthTarget, bool& depthCopied, ShaderPassContext& globals);
// Whether the leftovers' depth is wanted: the camera asks for a depth texture or the main
// directional light casts shadows.
bool DeferredDepthNeedsLeftovers(const RenderLoopContext& context, const VisibleLights& lights);
// "_CameraDepthTexture" and "_LastCameraDepthTexture" in the global values.
void BindDeferredCameraDepth(int32_t textureID, ShaderPassContext& globals);
// The leftover objects' shadow-caster passes into `depth` (with `color`). Without a camera depth
// request only the shadows of the main light need them: then only objects that receive shadows
// and whose shader has a shadow caster are drawn.
void RenderLeftoverObjectsDepth(RenderLoopContext& context, const dynamic_array<RenderObject>* leftovers,
    RenderSurfaceBase* color, RenderSurfaceBase* depth, bool cameraRequestsDepth, ShaderPassContext& globals);
// Only on OpenGL ES 3 and OpenGL core (renderer ids 11 and 17): copies the current depth buffer
// into "Deferred Depth" (registered at index 5) and sets `copied`; elsewhere nothing changes.
void CopyDeferredDepthTexture(GfxDevice& device, RenderLoopContext& context, int depthBufferFormat,
    RenderTexture*& texture, int32_t& textureID, bool& copied);
// "Camera DepthNormals" (index 4) from the bound depth and normals textures by
// "Hidden/Internal-CombineDepthNormals"; null without that shader.
RenderTexture* RenderCombinedDepthNormals(RenderLoopContext& context, ShaderPassContext& globals);
