/*
 * Runs the deferred path for one camera: sort, G-buffer, light shadows, depth step, optional
 * reflections, lights and the final pass. Objects that have no sub-shader for the path are handed
 * back as leftovers, and the geometry pass also collects the bounds of shadow receivers for the
 * shadow step. The steps are tied together by the shared pass context and by the camera's depth
 * surface, whose stencil bits, written with the G-buffer, are tested later. Their order therefore
 * matters, and a step in between must not clear that surface.
 */
#include "Runtime/RenderLoops/DeferredShadingLoop.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/DeferredDepthTextures.h"
#include "Runtime/RenderLoops/DeferredLightPasses.h"
#include "Runtime/RenderLoops/DeferredObjectDrawer.h"
#include "Runtime/RenderLoops/DeferredReflections.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/LightLayerStencilTable.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/RenderLoops/RenderObjectSorting.h"
#include "Runtime/RenderLoops/Shadows/LightShadowPreparation.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cmath>
#include <limits>

namespace
{
// Both materials are fetched on demand through GetBuiltinShaderMaterial and kept between frames
// until ReleaseDeferredMaterials destroys them.
Radir::Material* gDeferredMaterial = nullptr;
Radir::Material* gReflectionsMaterial = nullptr;

// The position in this table is the G-buffer index; index 3 is the emission buffer.
const char* const kGBufferNames[4]
    = {"_CameraGBufferTexture0", "_CameraGBufferTexture1", "_CameraGBufferTexture2", "_CameraGBufferTexture3"};

void BindTexture(ShaderPassContext& globals, const char* name, const RenderTexture* texture)
{
    if (texture != nullptr)
        globals.properties.SetTextureID(DeferredPropertyID(name), texture->GetTextureID(), texture->GetDimension());
}

// Two opposite corners are enough to grow an axis-aligned box around another one.
void EncapsulateBounds(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.m_Center - box.m_Extent);
    bounds.Encapsulate(box.m_Center + box.m_Extent);
}

// Whether any part of the object's bounds lies within the shadow distance along the view axis.
bool WithinShadowDistance(const RenderObject& object, const Matrix4x4f& view, float shadowDistance)
{
    const Vector3f& e = object.node->worldBounds.m_Extent;
    // Projects the extents onto the view's depth axis. For an axis of (0, 0, -1) and extents (1,
    // 2, 3) the reach is 3. With a shadow distance of 40, an object at depth 42 starts at 39 and
    // is within, while one at depth 44 starts at 41 and is not.
    const float reach
        = std::fabs(view.Get(2, 0)) * e.x + std::fabs(view.Get(2, 1)) * e.y + std::fabs(view.Get(2, 2)) * e.z;
    // Written as a negated "greater than" so that a NaN depth counts as within and the object
    // keeps its shadows.
    return !(object.depth - reach > shadowDistance);
}

// Capped by the far plane, and 0 when there are no quality settings.
float CameraShadowDistance(const Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float distance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    return std::min(camera.GetFar(), distance);
}

} // namespace

// A sub-shader already chosen for the object wins over the shader's choice for the path. The
// result is negative when there is no runtime shader, and callers treat any negative value as "not
// drawn by this path".
int ResolveRenderPathSubShader(const RenderObject& object, int pathGroup)
{
    const int own = object.GetSubShaderIndex();
    if (own != RenderObject::kSubShaderNotChosen)
        return own;
    const ShaderDef::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->renderPathSubShader[pathGroup] : -1;
}

// Draws the objects with a sub-shader for the path and copies the others to `leftovers`. Receiver
// bounds are only ever grown and the leftover flag only ever set, so the caller must initialise
// both.
void DrawDeferredGeometryPass(RenderLoopContext& context, const LightLayerStencilTable& layers,
    dynamic_array<RenderObject>& objects, dynamic_array<RenderObject>& leftovers, bool& leftoverReceivers,
    MinMaxAABB& receiverBounds, bool prePass, bool reflectionsPass, ShaderPassContext& globals)
{
    const int pathGroup = prePass ? ShaderDef::kRenderPathGroupPrePass : ShaderDef::kRenderPathGroupDeferred;
    const int lightMode = prePass ? ShaderDef::kLightModePrePassBase : ShaderDef::kLightModeDeferred;
    GfxDevice& device = *GetGfxDevice();
    const DeviceStencilState* stencil = device.CreateStencilState(MakeGBufferStencilState());
    const float shadowDistance = CameraShadowDistance(*context.camera);
    DeferredObjectDrawer drawer(device);
    const LightmapSettings* lightmaps = prePass ? nullptr : GetLightmapSettingsIfPresent();
    if (lightmaps != nullptr)
        SetLightmapDecodeValues(*lightmaps, globals.properties);
    drawer.BeginObjectValues(!prePass, reflectionsPass);
    // A starting guess of one leftover in sixteen: 1000 objects reserve room for 62, and the array
    // grows if there are more.
    leftovers.reserve(objects.size() / 16);
    for (const RenderObject& object : objects)
    {
        const int subShader = ResolveRenderPathSubShader(object, pathGroup);
        // A missing node also gives a null renderer, so the one check below covers both and the
        // node can be used freely after it.
        BaseRenderer* renderer = object.node != nullptr ? object.node->renderer : nullptr;
        if (renderer == nullptr)
            continue;
        const bool within = WithinShadowDistance(object, context.worldToCamera, shadowDistance);
        const bool receiver = within && renderer->GetReceiveShadows();
        if (subShader < 0)
        {
            leftovers.push_back(object);
            if (receiver)
            {
                // Leftovers miss the G-buffer but may still receive shadows, so their bounds count
                // too, and the flag tells the light stage about them.
                leftoverReceivers = true;
                EncapsulateBounds(receiverBounds, object.node->worldBounds);
            }
            continue;
        }
        drawer.BeginObject(object, globals);
        const ShaderDef::RuntimeShader* runtime = DeferredObjectDrawer::FindSubShader(object, subShader);
        if (runtime == nullptr)
            continue;
        drawer.BindObjectValues(object, *renderer);
        const uint16_t staticIndex = uint16_t(object.lightmapIndices & 0xFFFFu);
        const bool baked = staticIndex < kFirstReservedLightmapIndex || RendererUsesLightProbes(*renderer, 1, 1);
        const int layerBit = layers.bitOfLayer[renderer->GetLayer() & 31];
        // Bit 128 is set for every object drawn, 64 is added when it has neither a baked lightmap
        // nor light probes, 32 when it lies beyond the shadow distance, and a low bit when its
        // layer has one. A baked object out of shadow range with layer bit 2 gets 128 + 32 + 4 =
        // 164, and an unbaked one in range without a layer bit gets 192.
        const int reference = (baked ? 128 : 192) | (within ? 0 : 32) | (layerBit >= 0 ? 1 << layerBit : 0);
        const auto& passes = runtime->subShaders[size_t(subShader)]->passes;
        for (size_t j = 0; j < passes.size(); ++j)
        {
            if (passes[j]->GetLightMode() != lightMode)
                continue;
            drawer.BeginPass(int(j), reference);
            // The two lightmap indices are packed into one value: 0x00030001 holds static index 1
            // in the low half and 3 in the high half. They go into the globals before ApplyPass,
            // which is given those globals.
            if (lightmaps != nullptr)
                SetLightmapTexturesAndKeywords(
                    *lightmaps, staticIndex, uint16_t(object.lightmapIndices >> 16), globals.keywords);
            const VertexChannelBinding* channels
                = object.material->ApplyPass(*passes[j], globals, object.shader, int(j));
            // Set after ApplyPass, so this stencil state is the one in force when the object is
            // drawn.
            device.SetStencilState(stencil, reference | device.GetStencilRefBits());
            if (receiver)
                EncapsulateBounds(receiverBounds, object.node->worldBounds);
            if (channels != nullptr)
                drawer.Draw(object, *renderer, passes[j], *channels);
        }
    }
    // The last batch is still pending when the loop ends and must be drawn before the drawer goes
    // out of scope.
    drawer.Flush();
}

// The pointers are nulled after destruction, so a second call does nothing and a later frame can
// fetch the materials again.
void ReleaseDeferredMaterials()
{
    for (Radir::Material** material : {&gDeferredMaterial, &gReflectionsMaterial})
    {
        if (*material != nullptr)
            DestroyObjectNow(*material);
        *material = nullptr;
    }
}

// A null target stands for the back buffer, here and in DeferredColorSurface.
RenderSurfaceBase* DeferredDepthSurface(RenderTexture* target)
{
    return target != nullptr ? target->GetDepthSurface() : GetGfxDevice()->GetBackBufferDepthSurface();
}

RenderSurfaceBase* DeferredColorSurface(RenderTexture* target)
{
    return target != nullptr ? target->GetColorSurface() : GetGfxDevice()->GetBackBufferColorSurface();
}

// `count` may be at most 4, the size of the local array. A null entry in `textures` selects the
// back buffer's colour surface.
void ActivateDeferredTargets(RenderTexture* const* textures, int count, RenderSurfaceBase* depth)
{
    RenderSurfaceBase* colors[4] = {};
    for (int i = 0; i < count; ++i)
        colors[i] = DeferredColorSurface(textures[i]);
    RenderTexture::SetActiveMRT(count, colors, depth, textures, 0, -1, 0);
}

StencilStateDesc MakeGBufferStencilState()
{
    StencilStateDesc desc;
    desc.enabled = 1;
    desc.readMask = 255;
    // 239 is 255 - 16, so geometry never writes bit 16. That bit is kept for the volume marks that
    // the reflections pass tests and clears.
    desc.writeMask = 239;
    desc.frontPass = desc.backPass = kDeferredStencilReplace;
    return desc;
}

// Sets the shadow fade centre and the ambient colour for the frame, and returns the fade vector
// for the caller to apply when each stage needs it.
Vector4f SetDeferredFrameValues(Camera& camera, GfxDevice& device)
{
    const float shadowDistance = CameraShadowDistance(camera);
    float fadeRadius = 0.0f;
    const Vector4f fadeCentre = CalculateShadowFadeCenter(camera, shadowDistance, fadeRadius);
    SetDeferredBuiltinVector(device, "radir_ShadowFadeCenterAndType", fadeCentre);
    const Vector4f fade = DeferredShadowFadeVector(camera.GetFar(), shadowDistance, fadeRadius);
    if (const RenderSettings* renderSettings = GetRenderSettingsPtr())
    {
        ColorRGBAf ambient = renderSettings->GetAmbientSkyColorScaled();
        // The three colour channels are converted for linear shading; alpha is not a colour and
        // passes through unchanged.
        if (IsLinearShaderColorSpace())
            ambient = ColorRGBAf(
                GammaToLinearSpace(ambient.r), GammaToLinearSpace(ambient.g), GammaToLinearSpace(ambient.b), ambient.a);
        SetDeferredBuiltinVector(device, "radir_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
    }
    return fade;
}

void InitDeferredPropertyNames()
{
    for (const char* name : {"_LightPos", "_LightDir", "_LightColor", "_LightTexture0", "_LightBuffer", "_LightAsQuad",
             "_StencilNonBackground", "_ShadowMapTexture", "_CameraDepthTexture", "_CameraNormalsTexture",
             "_LastCameraDepthTexture", "_LastCameraNormalsTexture", "_CameraReflectionsTexture",
             "_CameraGBufferTexture0", "_CameraGBufferTexture1", "_CameraGBufferTexture2", "_CameraGBufferTexture3",
             "_SrcBlend", "_DstBlend"})
        DeferredPropertyID(name);
}

// Packs a linear fade over the last fifth of the shadow distance, used as z * distance + w. With
// far 1000 and both distances 50, the band is 10 and the result (0, 20, 0.1, -4): the sum is 0 at
// distance 40 and 1 at 50. If either distance is zero or less, z = 0 and w = 1 give 1 at every
// distance, which also avoids dividing by zero.
Vector4f DeferredShadowFadeVector(float cameraFar, float shadowDistance, float fadeDistance)
{
    if (fadeDistance <= 0.0f || shadowDistance <= 0.0f)
        return Vector4f(0.0f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    const float band = 0.2f * shadowDistance;
    return Vector4f(0.0f, cameraFar / shadowDistance, 1.0f / band, -(fadeDistance - band) / band);
}

void RenderDeferredGBuffer(RenderLoopContext& context, RenderTexture* emissionTarget,
    const LightLayerStencilTable& layers, dynamic_array<RenderObject>& objects, dynamic_array<RenderObject>& leftovers,
    bool& leftoverReceivers, MinMaxAABB& receiverBounds, RenderTexture* (&gbuffer)[4], bool hdr, bool reflections,
    ShaderPassContext& globals)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    device.SetNegativeScaleFrontFace(false);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The third and fourth buffers use format 8 when it is supported and fall back to 0.
    const int packedFormat = caps.supportsRenderTextureFormat[8] ? 8 : 0;
    const int formats[4] = {0, 0, packedFormat, packedFormat};
    const int albedoMode = caps.gbufferFlag ? RenderBufferManager::kReadWriteLinear : RenderBufferManager::kReadWriteDefault;
    const int modes[4]
        = {albedoMode, albedoMode, RenderBufferManager::kReadWriteLinear, RenderBufferManager::kReadWriteLinear};
    const RectInt pixels = camera.GetPixelRectInt();
    // In HDR the camera's target itself serves as the emission buffer, so three temporary textures
    // are enough; otherwise emission gets a fourth.
    const int temporary = hdr ? 3 : 4;
    for (int i = 0; i < 4; ++i)
    {
        gbuffer[i] = i < temporary
            ? TakeDeferredFrameTexture(pixels.width, pixels.height, 0, formats[i], modes[i], "Deferred GBuffer")
            : nullptr;
        if (gbuffer[i] != nullptr)
            SetBuiltinRenderTexture(context, 10 + i, gbuffer[i]);
    }
    // Taken from the camera's target in both modes, so that later passes and leftovers test
    // against the same depth and stencil.
    RenderSurfaceBase* depth = DeferredDepthSurface(emissionTarget);
    if (hdr)
    {
        gbuffer[3] = emissionTarget;
        // Lighting is added straight onto this target in HDR, so it first gets the camera's own
        // clear.
        RenderTexture::SetActive(emissionTarget);
        camera.ClearTarget(true);
    }
    // The fourth target stays unbound here in HDR, because the zero clear below would wipe out
    // what the camera's clear just put there. It is attached again right after.
    ActivateDeferredTargets(gbuffer, temporary, depth);
    // A camera that clears nothing keeps the depth and stencil already in its target; the G-buffer
    // colours are zeroed regardless.
    const uint32_t clear = camera.GetClearFlags() == Camera::kClearNothing
        ? kGfxClearColor
        : kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    device.Clear(clear, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, globals);
    if (hdr)
        ActivateDeferredTargets(gbuffer, 4, depth);
    device.SetViewMatrix(context.worldToCamera);
    camera.GetCommandBuffers().Execute(kCameraEventBeforeGBuffer, globals);
    DrawDeferredGeometryPass(
        context, layers, objects, leftovers, leftoverReceivers, receiverBounds, false, reflections, globals);
    camera.GetCommandBuffers().Execute(kCameraEventAfterGBuffer, globals);
}

void RenderDeferredFinalPass(
    RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* emission, ShaderPassContext& globals)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    device.SetNegativeScaleFrontFace(false);
    RenderTexture::SetActive(cameraTarget);
    // The render-state override is switched off for this pass and put back at the end, so the
    // caller's setting survives.
    const int32_t renderStateOverride = device.GetRenderStateOverride();
    device.SetRenderStateOverride(0);
    // Bit 128 is in every stencil reference of the geometry pass, so it separates drawn pixels
    // from background.
    globals.properties.SetFloat(DeferredPropertyID("_StencilNonBackground"), false, 128.0f);
    camera.ClearTarget(true);
    const int32_t lightBufferID = DeferredPropertyID("_LightBuffer");
    if (emission != nullptr)
        globals.properties.SetTextureID(lightBufferID, emission->GetTextureID(), emission->GetDimension());
    else if (const Texture2D* white = GetWhiteTexture())
        globals.properties.SetTextureID(lightBufferID, white->GetTextureID(), 2);
    // Resets the scale to 1 and the offset to 0, so that the light buffer is sampled unshifted
    // whichever texture was bound above.
    globals.properties.SetTextureScaleOffset(lightBufferID, 1.0f, 1.0f, 0.0f, 0.0f);
    camera.GetCommandBuffers().Execute(kCameraEventBeforeFinalPass, globals);
    if (gDeferredMaterial != nullptr)
        BlitWithMaterial(nullptr, cameraTarget, *gDeferredMaterial, 1, false);
    camera.GetCommandBuffers().Execute(kCameraEventAfterFinalPass, globals);
    device.SetRenderStateOverride(renderStateOverride);
}

// Runs the whole sequence for the context's camera. `leftovers` receives what the caller still has
// to draw, and the other reference arguments report the depth textures produced.
void RenderDeferredLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects,
    dynamic_array<RenderObject>& leftovers, RenderTexture*& depthTarget, RenderTexture*& depthNormals,
    const VisibleLights& lights, bool& depthCopied)
{
    // The outputs are reset before the first possible return, so a caller never reads stale
    // pointers when the deferred material can't be had.
    depthTarget = nullptr;
    depthNormals = nullptr;
    depthCopied = false;
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr || GetBuiltinShaderMaterial(settings->m_Deferred, gDeferredMaterial, 2) == nullptr)
        return;
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext& globals = GetDefaultPassContext();
    InitDeferredPropertyNames();

    // Cameras have no opaque sort mode yet (0).
    JobWaitHandle sortFence = ParallelSortRenderObjects(objects, UseDistanceBuckets(0));

    // The frame values are computed while the sort jobs are still running, so nothing here may
    // touch `objects` before the wait below.
    const Vector4f fade = SetDeferredFrameValues(camera, device);
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    // The target must exist before its depth and colour surfaces are asked for.
    if (cameraTarget != nullptr && !cameraTarget->IsCreated())
        cameraTarget->Create();
    const LightLayerStencilTable layers = BuildLightLayerStencilTable(GetLightExcludedLayerMask());
    // This one flag decides both whether the reflections pass runs and whether the G-buffer binds
    // black reflections, so a reflection is not counted twice. With mode 0 the material isn't even
    // requested.
    const bool reflections = settings->m_DeferredReflections.m_Mode != 0
        && GetBuiltinShaderMaterial(settings->m_DeferredReflections, gReflectionsMaterial, 1) != nullptr;
    // The loop sets its own stencil states and references, so stencil from the materials' passes
    // is held off until the lights are done.
    globals.applyStencil = false;
    // The z and w of 1 make z * distance + w at least 1 at every distance, the fully faded value.
    // The true fade replaces them before the lights are drawn.
    SetDeferredBuiltinVector(device, "radir_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));

    // The geometry pass depends on the sorted order, so the jobs must finish first.
    WaitForJobHandle(sortFence);
    MinMaxAABB receivers;
    bool leftoverReceivers = false;
    RenderTexture* gbuffer[4] = {};
    const bool hdr = camera.GetUsingHDR();
    RenderDeferredGBuffer(context, cameraTarget, layers, objects, leftovers, leftoverReceivers, receivers, gbuffer, hdr,
        reflections, globals);

    PreparedLightShadows shadows;
    // Must follow the G-buffer pass, which is what fills the receiver bounds.
    PrepareDeferredLightShadows(context, lights, receivers, shadows);
    // The first G-buffer texture is the default; the depth step gets the same variable by
    // reference and may replace it.
    depthTarget = gbuffer[0];
    RenderDeferredDepthStep(
        context, leftovers, gbuffer[0], cameraTarget, lights, hdr, depthTarget, depthCopied, globals);
    // In HDR the fourth texture is the camera's target. If that is the back buffer the pointer is
    // null and BindTexture skips it.
    for (int i = 0; i < 4; ++i)
        BindTexture(globals, kGBufferNames[i], gbuffer[i]);

    RenderTexture* emission = gbuffer[3];
    if (reflections)
    {
        RenderTexture* buffer = nullptr;
        RenderDeferredReflections(context, *gReflectionsMaterial, cameraTarget, buffer, hdr, globals);
        BlendDeferredReflections(context, *gReflectionsMaterial, buffer, emission, hdr, globals);
    }
    SetDeferredBuiltinVector(device, "radir_LightmapFade", fade);
    RenderTexture* lightTarget[1] = {emission};
    // The reflections pass may have left another target bound, so emission is bound again together
    // with the camera's depth, whose stencil bits the lights need.
    ActivateDeferredTargets(lightTarget, 1, DeferredDepthSurface(cameraTarget));
    // The stage points at the local layer table and shadows, so it must not be kept beyond this
    // function.
    DeferredLightStage stage;
    stage.material = gDeferredMaterial;
    stage.target = emission;
    stage.layers = &layers;
    stage.fade = fade;
    stage.hdr = hdr;
    stage.forwardReceivers = leftoverReceivers;
    stage.targetDepth = DeferredDepthSurface(cameraTarget);
    stage.shadows = &shadows;
    RenderDeferredLights(context, lights, gbuffer[2], stage, globals);
    globals.applyStencil = true;

    // In HDR the lights have already gone into the camera's target and there is nothing to
    // compose. Both events still fire, so command buffers attached to them run in either mode.
    if (hdr)
    {
        camera.GetCommandBuffers().Execute(kCameraEventBeforeFinalPass, globals);
        camera.GetCommandBuffers().Execute(kCameraEventAfterFinalPass, globals);
    }
    else
        RenderDeferredFinalPass(context, cameraTarget, emission, globals);
    if ((camera.GetDepthTextureMode() & 2) != 0)
        depthNormals = RenderCombinedDepthNormals(context, globals);
    // Puts back the target, view matrix, winding and scale sign, so that whatever draws next
    // doesn't inherit the state of the last pass.
    RenderTexture::SetActive(cameraTarget);
    device.SetViewMatrix(context.worldToCamera);
    device.SetNegativeScaleFrontFace(false);
    SetOddNegativeScaleParam(device, false);
    // Released last, because the light stage uses the prepared shadows through its pointer.
    ReleaseLightShadowJobs(shadows);
}
