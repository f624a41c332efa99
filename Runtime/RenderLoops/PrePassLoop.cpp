/*
 * Renders a camera's opaque objects in the legacy deferred way: one geometry pass writes normals
 * and specular, the lights are summed into a light buffer from them, and a second geometry pass
 * shades the objects with that buffer. The steps share the camera target's depth surface and the
 * global pass context, whose keywords, properties and stencil switch carry over from one step to
 * the next. The first geometry pass also yields the leftovers and the receiver bounds that the
 * depth and shadow steps need, so the steps must run in the order the loop at the end gives them.
 */
#include "Runtime/RenderLoops/PrePassLoop.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/RenderLoops/DeferredDepthTextures.h"
#include "Runtime/RenderLoops/DeferredLightPasses.h"
#include "Runtime/RenderLoops/DeferredObjectDrawer.h"
#include "Runtime/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/ForwardShadows.h"
#include "Runtime/RenderLoops/LightLayerStencilTable.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/RenderLoops/RenderObjectSorting.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/RenderLoops/Shadows/LightShadowPreparation.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/Texture2D.h"

namespace
{
// Kept between frames and filled on demand by the lights step; it stays alive until
// ReleasePrePassMaterial destroys it.
Radir::Material* gLightingMaterial = nullptr;

// Sets one texture under both names, so shaders that read either name see the same normals. The 2
// is the texture dimension, the argument for which the final pass gives GetDimension().
void BindTexturePair(ShaderPassContext& globals, const char* name, const char* lastName, int32_t textureID)
{
    globals.properties.SetTextureID(DeferredPropertyID(name), textureID, 2);
    globals.properties.SetTextureID(DeferredPropertyID(lastName), textureID, 2);
}
// The object's pre-pass subshader and its renderer; null when it has none or no renderer.
const ShaderDef::SubShader* FindPrePassSubShader(const RenderObject& object, BaseRenderer*& renderer)
{
    // The renderer is written even when the answer is null. A non-null answer implies that
    // object.node is set, which lets callers read node->lodFade without a check of their own.
    const int subShader = ResolveRenderPathSubShader(object, ShaderDef::kRenderPathGroupPrePass);
    renderer = object.node != nullptr ? object.node->renderer : nullptr;
    const ShaderDef::RuntimeShader* runtime = DeferredObjectDrawer::FindSubShader(object, subShader);
    return renderer != nullptr && runtime != nullptr ? runtime->subShaders[size_t(subShader)].get() : nullptr;
}

// OpenGL ES 2's depth step: the base-pass depth is the depth target and texture, the leftovers'
// depth added into it when wanted.
void RenderPrePassBaseDepthStep(RenderLoopContext& context, const dynamic_array<RenderObject>& objects,
    const dynamic_array<RenderObject>& leftovers, const VisibleLights& lights, RenderTexture*& depthTarget,
    bool& depthCopied, ShaderPassContext& globals)
{
    // On failure the caller's depthTarget and depthCopied keep the values they came in with.
    RenderTexture* depth = RenderPrePassBaseDepth(context, objects, globals);
    if (depth == nullptr)
        return;
    depthTarget = depth;
    depthCopied = true;
    // Without depth-stencil textures the new texture is still handed back as the depth target, but
    // the leftovers are not added and it is not bound as the camera's depth texture.
    if (!GetGraphicsCaps().supportsDepthStencilTexture)
        return;
    // The leftovers go into the same surfaces before the texture is bound for reading.
    if (DeferredDepthNeedsLeftovers(context, lights))
        RenderLeftoverObjectsDepth(context, &leftovers, depth->GetColorSurface(), depth->GetDepthSurface(),
            (context.camera->GetDepthTextureMode() & 1) != 0, globals);
    BindDeferredCameraDepth(depth->GetTextureID(), globals);
}
} // namespace

void ReleasePrePassMaterial()
{
    // The pointer is cleared below so that a later frame asks for a new material instead of using
    // the destroyed one.
    if (gLightingMaterial != nullptr)
        DestroyObjectNow(gLightingMaterial);
    gLightingMaterial = nullptr;
}

RenderTexture* RenderPrePassNormalsSpec(RenderLoopContext& context, RenderTexture* cameraTarget,
    const LightLayerStencilTable& layers, dynamic_array<RenderObject>& objects, dynamic_array<RenderObject>& leftovers,
    bool& leftoverReceivers, MinMaxAABB& receiverBounds, ShaderPassContext& globals)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    device.SetNegativeScaleFrontFace(false);
    const RectInt pixels = camera.GetPixelRectInt();
    RenderTexture* normals = TakeDeferredFrameTexture(
        pixels.width, pixels.height, 0, 0, RenderBufferManager::kReadWriteLinear, "Deferred NormalsSpec");
    SetBuiltinRenderTexture(context, 7, normals);
    // The normals are drawn against the camera target's own depth surface, the same one the light
    // buffer is later activated with, so lights meet the depth and stencil that this pass leaves.
    ActivateDeferredTargets(&normals, 1, DeferredDepthSurface(cameraTarget));
    // A camera that clears nothing keeps the depth and stencil it finds. Colour is cleared either
    // way, because the normals texture is taken for this frame and holds nothing the camera wants
    // kept.
    const uint32_t clear = camera.GetClearFlags() == Camera::kClearNothing
        ? kGfxClearColor
        : kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    device.Clear(clear, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, globals);
    device.SetViewMatrix(context.worldToCamera);
    camera.GetCommandBuffers().Execute(kCameraEventBeforeGBuffer, globals);
    // Besides drawing, this call receives the leftovers list, the receiver flag and the receiver
    // bounds by reference; the caller uses them for depth, shadows and lights.
    DrawDeferredGeometryPass(
        context, layers, objects, leftovers, leftoverReceivers, receiverBounds, true, false, globals);
    camera.GetCommandBuffers().Execute(kCameraEventAfterGBuffer, globals);
    return normals;
}

void RenderPrePassLights(RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* normals,
    RenderTexture*& lightBuffer, const Vector4f& fade, const LightLayerStencilTable& layers, bool leftoverReceivers,
    const VisibleLights& lights, const PreparedLightShadows& shadows, bool hdr, ShaderPassContext& globals)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    // The call is also what fills gLightingMaterial, so the stage below may use that pointer only
    // when this condition held.
    const bool haveMaterial
        = settings != nullptr && GetBuiltinShaderMaterial(settings->m_LegacyDeferred, gLightingMaterial, 2) != nullptr;
    if (haveMaterial && normals != nullptr)
    {
        BindTexturePair(globals, "_CameraNormalsTexture", "_LastCameraNormalsTexture", normals->GetTextureID());
        // Entries whose data is null do not count; with none left, no full-size buffer is taken
        // and the small one further down serves instead.
        bool anyLight = false;
        for (const VisibleLight& light : lights.lights)
            anyLight |= light.data != nullptr;
        if (anyLight)
        {
            const int format = hdr ? device.GetDefaultHDRRenderTextureFormat() : 0;
            lightBuffer = TakeDeferredFrameTexture(normals->GetWidth(), normals->GetHeight(), 0, format,
                RenderBufferManager::kReadWriteLinear, "Light Buffer");
            ActivateDeferredTargets(&lightBuffer, 1, DeferredDepthSurface(cameraTarget));
            const float neutral = hdr ? 0.0f : 1.0f;
            device.Clear(kGfxClearColor, ColorRGBAf(neutral, neutral, neutral, neutral), 1.0f, 0, globals);
            // The stage only holds pointers to the layers and shadows, so both must outlive the
            // call that draws the lights.
            DeferredLightStage stage;
            stage.material = gLightingMaterial;
            stage.target = lightBuffer;
            stage.layers = &layers;
            stage.fade = fade;
            stage.hdr = hdr;
            stage.legacy = true;
            stage.forwardReceivers = leftoverReceivers;
            stage.targetDepth = DeferredDepthSurface(cameraTarget);
            stage.shadows = &shadows;
            RenderDeferredLights(context, lights, nullptr, stage, globals);
        }
    }
    // The keywords are shared, so any shadow keyword the lights left on would otherwise pick
    // shadow variants in the final pass.
    SetShadowsOffKeyword(globals.keywords);
    // Only x and y of the fade are kept; z and w become 1, replacing the full vector the loop set
    // at its start.
    SetDeferredBuiltinVector(device, "radir_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    // Nothing was lit, so a 16 by 16 texture cleared to the neutral value takes the buffer's
    // place. The built-in slot and the after-lighting command buffers then find a texture as they
    // do in a lit frame.
    if (lightBuffer == nullptr)
    {
        lightBuffer
            = TakeDeferredFrameTexture(16, 16, 0, 0, RenderBufferManager::kReadWriteLinear, "Fake Light Buffer");
        RenderTexture::SetActive(lightBuffer);
        const float neutral = hdr ? 0.0f : 1.0f;
        device.Clear(kGfxClearColor, ColorRGBAf(neutral, neutral, neutral, neutral), 1.0f, 0, globals);
    }
    SetBuiltinRenderTexture(context, 8, lightBuffer);
    camera.GetCommandBuffers().Execute(kCameraEventAfterLighting, globals);
}

// Draws the objects' base passes once more into a texture of its own, which gives a depth that
// does not depend on the camera target. Unlike the final pass it sends each draw straight to the
// renderer.
RenderTexture* RenderPrePassBaseDepth(
    RenderLoopContext& context, const dynamic_array<RenderObject>& objects, ShaderPassContext& globals)
{
    GfxDevice& device = *GetGfxDevice();
    const RectInt pixels = context.camera->GetPixelRectInt();
    RenderTexture* depth = TakeDeferredFrameTexture(
        pixels.width, pixels.height, 2, 1, RenderBufferManager::kReadWriteLinear, "Deferred BasePassDepth");
    RenderTexture::SetActive(depth);
    SetBuiltinRenderTexture(context, 6, depth);
    // All three parts are cleared whatever the camera's clear flags say, since the target is not
    // the camera's.
    device.Clear(
        kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, globals);
    device.SetViewMatrix(context.worldToCamera);
    for (const RenderObject& object : objects)
    {
        BaseRenderer* renderer = nullptr;
        const ShaderDef::SubShader* prePass = FindPrePassSubShader(object, renderer);
        if (prePass == nullptr)
            continue;
        SetLODFadeState(device, globals.keywords, object.node->lodFade);
        SetOddNegativeScaleParam(device, (renderer->GetTransformType() & 4) != 0);
        const auto& passes = prePass->passes;
        for (size_t j = 0; j < passes.size(); ++j)
        {
            if (passes[j]->GetLightMode() != ShaderDef::kLightModePrePassBase)
                continue;
            const VertexChannelBinding* channels
                = object.material->ApplyPass(*passes[j], globals, object.shader, int(j));
            // A null answer means there are no channels to draw with; only this pass is skipped
            // and the object's other passes still get their turn.
            if (channels == nullptr)
                continue;
            SetObjectMatrixOnDevice(renderer->GetWorldMatrix(), renderer->GetTransformType());
            renderer->Render(object.subsetIndex, *channels);
        }
    }
    return depth;
}

// Shades the objects into the camera target, reading the summed light from "_LightBuffer". Light
// must therefore be finished, and stencil use switched back on, before this runs.
void RenderPrePassFinal(RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* lightBuffer,
    dynamic_array<RenderObject>& objects, bool hdr, ShaderPassContext& globals)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    device.SetNegativeScaleFrontFace(false);
    RenderTexture::SetActive(cameraTarget);
    camera.ClearTarget(true);
    const int32_t lightBufferID = DeferredPropertyID("_LightBuffer");
    // With no buffer, the neutral texture makes the objects shade as if no light had reached them.
    if (lightBuffer != nullptr)
        globals.properties.SetTextureID(lightBufferID, lightBuffer->GetTextureID(), lightBuffer->GetDimension());
    else if (const Texture2D* neutral = hdr ? GetBlackTexture() : GetWhiteTexture())
        globals.properties.SetTextureID(lightBufferID, neutral->GetTextureID(), 2);
    // An identity scale and offset, so the buffer is sampled unshifted whatever was set under this
    // name before.
    globals.properties.SetTextureScaleOffset(lightBufferID, 1.0f, 1.0f, 0.0f, 0.0f);
    camera.GetCommandBuffers().Execute(kCameraEventBeforeFinalPass, globals);
    device.SetViewMatrix(context.worldToCamera);
    DeferredObjectDrawer drawer(device);
    for (const RenderObject& object : objects)
    {
        BaseRenderer* renderer = nullptr;
        const ShaderDef::SubShader* prePass = FindPrePassSubShader(object, renderer);
        if (prePass == nullptr)
            continue;
        drawer.BeginObject(object, globals);
        const auto& passes = prePass->passes;
        for (size_t j = 0; j < passes.size(); ++j)
        {
            // The index j counts all passes, not just the matching ones: in a subshader with a
            // base pass and then a final pass, the final one is applied and drawn as pass 1.
            if (passes[j]->GetLightMode() != ShaderDef::kLightModePrePassFinal)
                continue;
            drawer.BeginPass(int(j));
            if (const VertexChannelBinding* channels
                = object.material->ApplyPass(*passes[j], globals, object.shader, int(j)))
                drawer.Draw(object, *renderer, passes[j], *channels);
        }
    }
    // Draws the drawer still holds must go out before the after-final-pass command buffers, or
    // those would run ahead of them.
    drawer.Flush();
    camera.GetCommandBuffers().Execute(kCameraEventAfterFinalPass, globals);
}

// Runs the whole path for one camera. The three outputs are reset first, so the caller never sees
// values from an earlier call.
void RenderPrePassLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects,
    dynamic_array<RenderObject>& leftovers, RenderTexture*& depthTarget, RenderTexture*& depthNormals,
    const VisibleLights& lights, bool& depthCopied)
{
    depthTarget = nullptr;
    depthNormals = nullptr;
    depthCopied = false;
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext& globals = GetDefaultPassContext();
    InitDeferredPropertyNames();
    // The sort may still be running in jobs after this line, so nothing may read or change the
    // objects until the fence is waited on below. The set-up in between touches only camera,
    // device and light data.
    JobWaitHandle sortFence = ParallelSortPrePassObjects(objects, UseDistanceBuckets(0));
    const Vector4f fade = SetDeferredFrameValues(camera, device);
    SetDeferredBuiltinVector(device, "radir_LightmapFade", fade);
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    // The target must exist before the normals pass, which asks for its depth surface.
    if (cameraTarget != nullptr && !cameraTarget->IsCreated())
        cameraTarget->Create();
    const LightLayerStencilTable layers = BuildLightLayerStencilTable(GetLightExcludedLayerMask());
    // Stays off through the normals, depth and light steps and is turned on again before the final
    // pass. The context is the shared default one, so an early return in between would leave it
    // off for later users.
    globals.applyStencil = false;
    WaitForJobHandle(sortFence);

    MinMaxAABB receivers;
    bool leftoverReceivers = false;
    RenderTexture* normals = RenderPrePassNormalsSpec(
        context, cameraTarget, layers, objects, leftovers, leftoverReceivers, receivers, globals);
    PreparedLightShadows shadows;
    // Needs the receiver bounds that the normals pass has just gathered, and so cannot move ahead
    // of it.
    PrepareDeferredLightShadows(context, lights, receivers, shadows);
    // The normals texture is the starting value, which stands if the depth step below puts nothing
    // else there.
    depthTarget = normals;
    // OpenGL ES 2 gets its depth by drawing the base passes again; other devices go through the
    // shared deferred depth step.
    if (device.GetRenderer() == kGfxRendererOpenGLES20)
        RenderPrePassBaseDepthStep(context, objects, leftovers, lights, depthTarget, depthCopied, globals);
    else
        RenderDeferredDepthStep(
            context, leftovers, normals, cameraTarget, lights, false, depthTarget, depthCopied, globals);

    const bool hdr = camera.GetUsingHDR();
    RenderTexture* lightBuffer = nullptr;
    RenderPrePassLights(
        context, cameraTarget, normals, lightBuffer, fade, layers, leftoverReceivers, lights, shadows, hdr, globals);
    globals.applyStencil = true;
    RenderPrePassFinal(context, cameraTarget, lightBuffer, objects, hdr, globals);
    if ((camera.GetDepthTextureMode() & 2) != 0)
    {
        depthNormals = RenderCombinedDepthNormals(context, globals);
        // The combined depth and normals are rendered elsewhere, so the camera target is made
        // active again for whatever follows.
        RenderTexture::SetActive(cameraTarget);
    }
    // View matrix and front-face state are set again here, so that later rendering does not
    // inherit changes made by the steps or their command buffers.
    device.SetViewMatrix(context.worldToCamera);
    device.SetNegativeScaleFrontFace(false);
    // The jobs are released last, after the lights that were given these shadows have been drawn.
    ReleaseLightShadowJobs(shadows);
}
