#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/RenderLoops/RenderObject.h"

class Camera;
class GfxDevice;
class RenderTexture;
struct RenderSurfaceBase;
struct LightLayerStencilTable;
struct RenderLoopContext;
struct ShaderPassContext;
struct VisibleLights;

// Destroys the loop's shader materials (engine shut-down).
void ReleaseDeferredMaterials();
// Interns the property names the deferred loops and their light and reflection passes set.
void InitDeferredPropertyNames();

// The opaque objects of a deferred-shading camera (path 3): their surfaces into a four-target
// G-buffer with the camera's depth and stencil, reflections and every light into the emission
// buffer (target 3), and in LDR the final pass into the camera target. Objects without a deferred
// pass go to `leftovers` for the forward loop. Without the deferred shading material nothing is
// drawn and the outputs stay null, null and false. On return `depthTarget` is the texture through
// which more objects reach the camera depth texture: the "Deferred Depth" copy when one was made
// (`depthCopied`), else G-buffer target 0, which shares the camera's depth surface.
void RenderDeferredLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects,
    dynamic_array<RenderObject>& leftovers, RenderTexture*& depthTarget, RenderTexture*& depthNormals,
    const VisibleLights& lights, bool& depthCopied);
// The G-buffer pass: allocates and clears the targets and draws the objects' DEFERRED passes with
// the stencil layout of the lights; objects without one are appended to `leftovers`, receivers of
// shadows among them raising `leftoverReceivers`.
void RenderDeferredGBuffer(RenderLoopContext& context, RenderTexture* emissionTarget,
    const LightLayerStencilTable& layers, dynamic_array<RenderObject>& objects, dynamic_array<RenderObject>& leftovers,
    bool& leftoverReceivers, MinMaxAABB& receiverBounds, RenderTexture* (&gbuffer)[4], bool hdr, bool reflections,
    ShaderPassContext& globals);
// The camera target's surfaces (the back buffer's for a null target).
RenderSurfaceBase* DeferredDepthSurface(RenderTexture* target);
RenderSurfaceBase* DeferredColorSurface(RenderTexture* target);
void ActivateDeferredTargets(RenderTexture* const* textures, int count, RenderSurfaceBase* depth);
// "radir_ShadowFadeCenterAndType" and "radir_Ambient" of the camera; answers the fade vector.
Vector4f SetDeferredFrameValues(Camera& camera, GfxDevice& device);
// Replaces the reference on every face, keeping bit 4 (write mask 239): the lights' marking bit.
StencilStateDesc MakeGBufferStencilState();
// The object's own subshader, else its shader's subshader of the render-path group.
int ResolveRenderPathSubShader(const RenderObject& object, int pathGroup);
// The geometry pass of both deferred loops: each object's DEFERRED passes (PREPASSBASE passes with
// `prePass`) with the G-buffer stencil (write mask 239: bit 4 stays the lights' marking bit);
// objects without such a subshader go to `leftovers`. `reflectionsPass`: the G-buffer's
// reflections are drawn by the deferred reflections pass, not per object.
void DrawDeferredGeometryPass(RenderLoopContext& context, const LightLayerStencilTable& layers,
    dynamic_array<RenderObject>& objects, dynamic_array<RenderObject>& leftovers, bool& leftoverReceivers,
    MinMaxAABB& receiverBounds, bool prePass, bool reflectionsPass, ShaderPassContext& globals);
// The LDR resolve of the emission buffer into the camera target, where the stencil marks a
// deferred object.
void RenderDeferredFinalPass(
    RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* emission, ShaderPassContext& globals);
// The fade vector the light passes read: (0, far / d, 1 / (0.2 d), -(f - 0.2 d) / (0.2 d)) for a
// shadow distance d and fade distance f > 0, else (0, +infinity, 0, 1).
Vector4f DeferredShadowFadeVector(float cameraFar, float shadowDistance, float fadeDistance);
