/*
 * Provides the depth and depth-normals textures that later shaders of a deferred camera read. The
 * depth step first draws the leftover objects into the camera's depth, then copies that depth, and
 * finally binds the result under global shader names; the order matters, as the copy would
 * otherwise lack the leftovers. Textures come from the render buffer pool and are handed to the
 * caller, since nothing here gives them back.
 */
#include "Runtime/RenderLoops/DeferredDepthTextures.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/RenderLoops/DepthPass.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
// By instance id: the material goes when its shader is unloaded or someone destroys it.
int32_t gCombineDepthNormals = 0;

// Looks only at the active subshader. The pass index that the call also delivers is not needed.
bool HasShadowCaster(const RenderObject& object)
{
    if (object.shader == nullptr)
        return false;
    int passIndex = 0;
    return object.shader->GetShadowCasterPass(object.shader->GetActiveSubShaderIndex(), passIndex) != nullptr;
}

} // namespace

// Returns null if there is no pool or it has no buffer to give, so callers must check. A texture
// that is returned stays taken from the pool until the caller releases it.
RenderTexture* TakeDeferredFrameTexture(
    int width, int height, int depthFormat, int colorFormat, int readWrite, const char* name)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* texture
        = pool != nullptr ? pool->GetTempBuffer(width, height, depthFormat, colorFormat, 0, readWrite, 1) : nullptr;
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    texture->Create();
    return texture;
}

void RenderDeferredDepthStep(RenderLoopContext& context, const dynamic_array<RenderObject>& leftovers,
    RenderTexture* colorTarget, RenderTexture* cameraTarget, const VisibleLights& lights, bool reactivateTarget,
    RenderTexture*& depthTarget, bool& depthCopied, ShaderPassContext& globals)
{
    GfxDevice& device = *GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Bit 0 of the mode is the request for a depth texture: mode 3 sets it, mode 2 does not.
    const bool depthRequested = (context.camera->GetDepthTextureMode() & 1) != 0;
    RenderSurfaceBase* depth
        = cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (caps.supportsDepthStencilTexture && DeferredDepthNeedsLeftovers(context, lights) && colorTarget != nullptr)
    {
        RenderLeftoverObjectsDepth(context, &leftovers, colorTarget->GetColorSurface(), depth, depthRequested, globals);
        // Drawing the leftovers changes the active render target, so a caller that goes on drawing
        // into the camera's target asks for it to be restored.
        if (reactivateTarget)
            RenderTexture::SetActive(cameraTarget);
    }
    // Starts as the id of the target's own depth texture, or 0 without a target. The copy step
    // overwrites it only when it succeeds, so this value is the fallback that gets bound.
    int32_t depthTextureID = cameraTarget != nullptr ? cameraTarget->GetDepthTextureID() : 0;
    RenderTexture* copy = nullptr;
    CopyDeferredDepthTexture(device, context, cameraTarget != nullptr ? cameraTarget->GetDepthFormat() : 2, copy,
        depthTextureID, depthCopied);
    // The caller's pointer is left alone if no copy was made.
    if (depthCopied)
        depthTarget = copy;
    if (caps.supportsDepthStencilTexture)
        BindDeferredCameraDepth(depthTextureID, globals);
}

bool DeferredDepthNeedsLeftovers(const RenderLoopContext& context, const VisibleLights& lights)
{
    // The main light is expected at index 0. The emptiness test comes before the access, so the
    // flag alone is not relied on.
    const bool mainShadows = lights.hasMainLight && !lights.lights.empty() && lights.lights[0].type == kLightDirectional
        && lights.lights[0].shadows;
    return mainShadows || (context.camera->GetDepthTextureMode() & 1) != 0;
}

void BindDeferredCameraDepth(int32_t textureID, ShaderPassContext& globals)
{
    for (const char* name : {"_CameraDepthTexture", "_LastCameraDepthTexture"})
    {
        int32_t id = FastPropertyName::kInvalid;
        FastPropertyName::Init(id, name);
        globals.properties.SetTextureID(id, textureID, 2);
    }
}

// If the camera asked for depth, all leftovers are drawn. Otherwise only those that receive
// shadows and have a shadow caster pass are, as they alone need depth for the main light's
// shadows. With nothing to draw it returns before the active target changes.
void RenderLeftoverObjectsDepth(RenderLoopContext& context, const dynamic_array<RenderObject>* leftovers,
    RenderSurfaceBase* color, RenderSurfaceBase* depth, bool cameraRequestsDepth, ShaderPassContext& globals)
{
    if (leftovers == nullptr || leftovers->empty() || context.cullResults == nullptr)
        return;
    const dynamic_array<RenderObject>* drawn = leftovers;
    // Declared outside the branch because drawn may point to it until the depth pass has been
    // issued.
    dynamic_array<RenderObject> receivers(kMemTempAlloc);
    if (!cameraRequestsDepth)
    {
        // A quarter is just a starting size: 40 leftovers reserve room for 10, and the array grows
        // if more qualify.
        receivers.reserve(leftovers->size() / 4);
        for (const RenderObject& object : *leftovers)
        {
            const BaseRenderer* renderer = object.node != nullptr ? object.node->renderer : nullptr;
            if (renderer != nullptr && renderer->GetReceiveShadows() && HasShadowCaster(object))
                receivers.push_back(object);
        }
        if (receivers.empty())
            return;
        drawn = &receivers;
    }
    RenderTexture::SetActiveMRT(1, &color, depth, nullptr, 0, -1, 0);
    if (GetGraphicsCaps().depthBiasFlag)
        GetGfxDevice()->SetGlobalDepthBias(1.0f, 0.0f);
    ScheduleDepthPass(*context.cullResults, *drawn, context.worldToCamera, nullptr, true, globals);
    // The bias is global device state, so it is cleared without a condition and cannot carry over
    // into later draws.
    GetGfxDevice()->SetGlobalDepthBias(0.0f, 0.0f);
}

// The three outputs are written together at the very end, so each early return leaves them as they
// were. The function never sets copied to false; the caller has to initialise it.
void CopyDeferredDepthTexture(GfxDevice& device, RenderLoopContext& context, int depthBufferFormat,
    RenderTexture*& texture, int32_t& textureID, bool& copied)
{
    const int renderer = device.GetRenderer();
    if (renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return;
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return;
    // The copy has the size of the camera's pixel rectangle, which may be smaller than the whole
    // target.
    const RectInt pixels = context.camera->GetPixelRectInt();
    RenderTexture* copy = pool->GetTempBuffer(pixels.width, pixels.height, depthBufferFormat, 1,
        RenderBufferManager::kRequestSampleOnlyDepth, RenderBufferManager::kReadWriteLinear, 1);
    if (copy == nullptr)
        return;
    copy->SetName("Deferred Depth");
    copy->SetFilterMode(0);
    copy->Create();
    SetBuiltinRenderTexture(context, 5, copy);
    device.ResolveDepthIntoTexture(copy->GetColorSurface(), copy->GetDepthSurface());
    texture = copy;
    textureID = copy->GetTextureID();
    copied = true;
}

// Returns null if the material or the texture is not available, and then the global names keep
// their earlier values. Otherwise the caller receives a pooled texture to release.
RenderTexture* RenderCombinedDepthNormals(RenderLoopContext& context, ShaderPassContext& globals)
{
    Radir::Material* combine = GetUtilityMaterial(gCombineDepthNormals, "Hidden/Internal-CombineDepthNormals");
    if (combine == nullptr)
        return nullptr;
    const RectInt pixels = context.camera->GetPixelRectInt();
    RenderTexture* texture = TakeDeferredFrameTexture(
        pixels.width, pixels.height, 0, 0, RenderBufferManager::kReadWriteLinear, "Camera DepthNormals");
    if (texture == nullptr)
        return nullptr;
    // The target is made active before the clear, which would otherwise wipe whatever was bound.
    RenderTexture::SetActive(texture);
    GetGfxDevice()->Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0, globals);
    BlitWithMaterial(nullptr, texture, *combine, 0, false);
    SetBuiltinRenderTexture(context, 4, texture);
    int32_t id = FastPropertyName::kInvalid;
    int32_t lastID = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, "_CameraDepthNormalsTexture");
    FastPropertyName::Init(lastID, "_LastCameraDepthNormalsTexture");
    // Both names refer to the same texture, so they are meaningful only until it goes back to the
    // pool.
    globals.properties.SetTextureID(id, texture->GetTextureID(), texture->GetDimension());
    globals.properties.SetTextureID(lastID, texture->GetTextureID(), texture->GetDimension());
    return texture;
}
