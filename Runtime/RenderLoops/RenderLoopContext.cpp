/*
 * Draws one camera's culling output: it turns the visible renderers into render objects, then
 * draws the opaque objects, the skybox, the opaque-only image effects and the transparent objects,
 * in that order. DoRenderLoop drives this through the camera's RenderLoopContext, which carries
 * the object lists, the queue range and the built-in textures from step to step.
 * PrepareRenderLoopContext has to run before BuildRenderObjects, because depth and sort distance
 * come from the matrix, position and sort flag it stores. The final image effects are not part of
 * DoRenderLoop; they enter through RenderImageEffects with `opaqueOnly` false.
 */
#include "Runtime/RenderLoops/RenderLoopContext.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/ImageEffects/ImageFilters.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/BillboardProperties.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/RenderLoops/DepthPass.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/PrePassLoop.h"
#include "Runtime/RenderLoops/ReplacementPass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>

RenderTexture* GetBuiltinRenderTexture(Camera& camera, int type)
{
    if (type == 1)
        return RenderTexture::GetActive(0);
    if (type == 2)
        return camera.GetCurrentTargetTexture();
    // Types 1 and 2 have returned by now, so this turns away 0, negative types and anything from
    // 15 up before the table is indexed. A slot from 3 to 14 can still hold null.
    if (type < 3 || type >= kBuiltinRenderTextureCount)
        return nullptr;
    return camera.GetRenderLoopContext().builtinTextures[type];
}

void SetBuiltinRenderTexture(RenderLoopContext& context, int type, RenderTexture* texture)
{
    // Slots 0 to 2 are accepted although GetBuiltinRenderTexture does not read them from the
    // table; a texture put there still goes back to the pool with the others. Types out of range
    // are ignored.
    if (type >= 0 && type < kBuiltinRenderTextureCount)
        context.builtinTextures[type] = texture;
}

void ReleaseBuiltinRenderTextures(RenderLoopContext& context)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    // Taken by reference so that the null below reaches the slot itself. The slot is emptied even
    // when the pool is already gone, which makes a second call harmless.
    for (RenderTexture*& texture : context.builtinTextures)
    {
        if (texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(texture);
        texture = nullptr;
    }
}

RenderLoopContext* CreateRenderLoopContext(Camera& camera)
{
    return new RenderLoopContext(camera);
}

void DeleteRenderLoopContext(RenderLoopContext* context)
{
    delete context;
}

void PrepareRenderLoopContext(RenderLoopContext& context, bool renderSubset, bool hasReplacement)
{
    Camera& camera = *context.camera;
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetPosition();
    // An image-effect intermediate is drawn whole; any other target through the pixel rect.
    const RenderTexture* current = camera.GetCurrentTargetTexture();
    context.viewport = current != nullptr && current != camera.GetTargetTexture()
        ? Rectf(0.0f, 0.0f, float(current->GetWidth()), float(current->GetHeight()))
        : camera.GetPixelRect();
    // Cameras have no transparency sort mode setting yet: it starts at 0, the orthographic flag.
    context.orthographicSort = camera.GetOrthographic();
    context.renderSubset = renderSubset;
    context.hasReplacement = hasReplacement;
    context.opaqueObjects.clear();
    context.transparentObjects.clear();
    // The slots are only forgotten here, not given back to the pool. ReleaseBuiltinRenderTextures
    // must have run for the previous frame, or the table loses its pointers to textures that are
    // still taken.
    for (RenderTexture*& texture : context.builtinTextures)
        texture = nullptr;
}

namespace
{
Radir::Material* ResolveSlotMaterial(InstanceID id)
{
    // ID 0, an ID with no object and an object that is not a material all end at the hidden
    // default material, which is why Resolve uses the result without a null test.
    Radir::Material* material = id != 0 ? Object::DynamicCast<Radir::Material>(Object::IDToPointer(id)) : nullptr;
    return material != nullptr ? material : Radir::GetHiddenDefaultMaterial();
}

// A slot's material with its shader and queue. Neighbouring renderers mostly share a material
// (a field of sprites has one), so the last one looked up serves the run.
struct SlotMaterial
{
    InstanceID id = 0;
    Radir::Material* material = nullptr;
    Shader* shader = nullptr;
    int queue = 0;

    void Resolve(InstanceID slotID)
    {
        // The null test matters for the first slot: `id` starts at 0, so a first slot with ID 0
        // would otherwise count as already resolved and leave `material` null.
        if (material != nullptr && slotID == id)
            return;
        id = slotID;
        material = ResolveSlotMaterial(slotID);
        shader = material->GetShader();
        queue = material->GetActualRenderQueue();
    }
};
} // namespace

void BuildRenderObjects(RenderLoopContext& context, const CullingOutput& output)
{
    const Matrix4x4f& view = context.worldToCamera;
    // Lives for this call only, so a material whose shader or queue changes between frames is
    // looked up afresh.
    SlotMaterial last;
    const size_t nodeCount = output.visibleNodes.size();
    for (size_t n = 0; n < nodeCount; ++n)
    {
        const VisibleNode& node = output.visibleNodes[n];
        // The bound check keeps the look-ahead inside the node array; the last few nodes simply
        // prefetch nothing.
        if (n + kRendererPrefetchDistance < nodeCount)
            PrefetchRendererFields(output.visibleNodes[n + kRendererPrefetchDistance].renderer);
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || renderer->GetShadowCastingMode() == 3)
            continue;
        const Vector3f center = node.worldBounds.m_Center;
        // Only the third row of the view matrix is needed, as just the view-space z of the bounds'
        // centre is used. A centre at z = -10 is stored below with a depth of 10.
        const float z
            = view.Get(2, 0) * center.x + view.Get(2, 1) * center.y + view.Get(2, 2) * center.z + view.Get(2, 3);
        const Vector3f offset = center - context.cameraPosition;
        // Both forms fall as the object moves away. A centre offset by (3, 0, 4) from the camera
        // gives -25, one twice as far -100; the squared length orders objects like the length
        // itself, without a square root. A positive sort offset is subtracted and so makes the
        // object count as further away: 5 turns -25 into -30.
        const float base
            = context.orthographicSort ? z : -(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        const float sortDistance = base - renderer->GetSortDistanceOffset();
        const uint16_t oddNegative = (renderer->GetTransformType() & 4) != 0 ? RenderObject::kOddNegativeScaleBit : 0;
        const ShaderPropertySheet* sheet = renderer->GetCustomProperties();
        // A missing sheet and an empty one both give 0, so the two cannot be told apart by the
        // hash.
        const int32_t sheetHash = sheet != nullptr && sheet->GetPropertyCount() > 0 ? sheet->GetHash() : 0;
        const int count = renderer->GetMaterialCount();
        for (int slot = 0; slot < count; ++slot)
        {
            last.Resolve(renderer->GetMaterialInstanceID(slot));
            Radir::Material* material = last.material;
            Shader* shader = last.shader;
            uint16_t subshader = RenderObject::kSubShaderNotChosen;
            int queue;
            if (context.replacementShader != nullptr)
            {
                // Without a replacement tag the material is not asked, and -1 is passed on as the
                // tag value.
                const int32_t tagValue
                    = context.replacementTag >= 0 ? material->FindTagValue(context.replacementTag) : -1;
                const int index = shader != nullptr
                    ? GetReplacementSubShaderIndex(*shader, context.replacementShader, context.replacementTag, tagValue)
                    : -1;
                // With a replacement shader, a slot is left out altogether when its own shader is
                // missing or no replacement subshader is found for it; the renderer's other slots
                // are still tried.
                if (index < 0)
                    continue;
                subshader = uint16_t(index);
                shader = context.replacementShader;
                const ShaderDef::RuntimeShader* runtime = shader->GetRuntimeShader();
                // The queue now comes from the chosen replacement subshader, not from the
                // material's own shader, so replacement can move an object between the opaque and
                // transparent lists.
                queue = runtime != nullptr ? runtime->GetRenderQueue(index) : 2000;
            }
            else
            {
                queue = last.queue;
            }
            // A custom queue on the material wins over the replacement subshader's queue as well.
            // Zero is a valid custom queue; only negative values mean none.
            if (material->GetCustomRenderQueue() >= 0)
                queue = material->GetCustomRenderQueue();

            // Filled where it stays, every field once: a record assembled on the stack in narrow
            // stores and then copied in wide loads stalls on every object.
            RenderObject& object
                = (queue > 2500 ? context.transparentObjects : context.opaqueObjects).emplace_back_uninitialized();
            // The new record holds whatever was in memory before, so a field added to RenderObject
            // must be assigned here too. The reference is good only until the next append to the
            // same list, which may move the records.
            object.material = material;
            object.shader = shader;
            // Points into the culling output, so `visibleNodes` must neither be resized nor
            // destroyed until both lists have been drawn.
            object.node = &node;
            object.materialInstanceID = material->GetInstanceID();
            object.shaderInstanceID = shader != nullptr ? shader->GetInstanceID() : 0;
            // The lightmap index takes the low 16 bits and the dynamic one the high 16: indices 3
            // and 1 give 0x00010003. A lightmap index wider than 16 bits would spill into the
            // dynamic half.
            object.lightmapIndices
                = uint32_t(renderer->GetLightmapIndex()) | (uint32_t(renderer->GetDynamicLightmapIndex()) << 16);
            object.sortKey = renderer->GetSortKey();
            object.customPropertiesHash = sheetHash;
            object.staticBatchIndex = renderer->GetStaticBatchIndex();
            object.sortDistance = sortDistance;
            object.depth = -z;
            // Queue, subset and slot are narrowed to signed 16 bits, so each has to stay at or
            // below 32767.
            object.queue = int16_t(queue);
            object.subsetIndex = int16_t(renderer->GetSubsetIndex(slot));
            object.materialIndex = int16_t(slot);
            // The odd-negative-scale flag shares this field with the subshader index, so a reader
            // has to mask the flag off before using the index.
            object.subshader = uint16_t(subshader | oddNegative);
            object.sortingFudge = renderer->GetSortingFudge();
        }
    }
}

void RenderImageEffects(RenderLoopContext& context, RenderTexture* targetTexture, bool opaqueOnly)
{
    Camera& camera = *context.camera;
    ShaderPassContext& globals = GetDefaultPassContext();
    CommandBufferLists& buffers = camera.GetCommandBuffers();
    buffers.Execute(opaqueOnly ? kCameraEventBeforeImageEffectsOpaque : kCameraEventBeforeImageEffects, globals);

    ImageFilters& filters = camera.GetImageFilters();
    const bool intermediate = camera.UsesImageFilterTarget();
    // A grab is needed only when there are effects to feed and the camera did not already draw
    // into one of their textures.
    const bool grab = filters.HasFilters() && camera.RendersDirectly(intermediate);
    if (grab)
    {
        // In the opaque step a null source stands for no opaque effects, and the grab is then
        // skipped. The final step asks the filters for the camera's target instead.
        RenderTexture* source = opaqueOnly ? (filters.GetOpaqueFilters().empty() ? nullptr : filters.GetFirstTexture())
                                           : filters.GetCameraTarget(intermediate, true);
        if (source != nullptr)
        {
            const RectInt pixels = RectfToRectInt(camera.GetPixelRect());
            // The pixel rect is cut to the source texture: a rect at x = 100 with width 800 and a
            // source 640 wide grabs 540 pixels. A rect wholly beyond the source leaves a width or
            // height of zero or less, and nothing is grabbed.
            const int x = std::max(pixels.x, 0);
            const int y = std::max(pixels.y, 0);
            const int width = std::min(pixels.width, source->GetWidth() - x);
            const int height = std::min(pixels.height, source->GetHeight() - y);
            if (width > 0 && height > 0)
                source->GrabPixels(x, y, width, height);
            source->SetVerticalFlip(false);
        }
    }
    filters.DoRender(targetTexture, intermediate, opaqueOnly, grab, camera.GetUsingHDR());
    // Opaque effects that ran without a grab leave the picture in their last destination. The
    // camera's target moves there, so that the transparent objects are drawn over the filtered
    // image.
    if (opaqueOnly && !grab && !filters.GetOpaqueFilters().empty())
        camera.SetCurrentTargetTexture(filters.GetLastDestination());

    buffers.Execute(opaqueOnly ? kCameraEventAfterImageEffectsOpaque : kCameraEventAfterImageEffects, globals);
}

void RenderForwardIntoDepthTextures(RenderLoopContext& context, RenderTexture* depthTarget, RenderTexture* depthNormals,
    dynamic_array<RenderObject>& objects, bool depthCopied, bool skipDepth, bool renderToTexture)
{
    // On the forward path `depthTarget` stays null and the call ends here. The culling results are
    // set only while DoRenderLoop runs.
    if (depthTarget == nullptr || objects.empty() || context.cullResults == nullptr)
        return;
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext& globals = GetDefaultPassContext();
    const uint32_t restoreFlags
        = renderToTexture ? kRenderFlagSetTarget : kRenderFlagSetTarget | kRenderFlagSecondImageFilterTexture;
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    // Without a current target the camera draws to the back buffer, so that buffer's depth surface
    // is used.
    RenderSurfaceBase* cameraDepth
        = cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    const int mode = camera.GetDepthTextureMode();
    // Bit 1 of the mode asks for the depth texture and bit 2 for depth-normals; a mode of 3 runs
    // both halves.
    if (!skipDepth && GetGraphicsCaps().supportsDepthRenderTexture && (mode & 1) != 0)
    {
        // After a copy the depth target is bound with its own surfaces. Otherwise only its colour
        // surface is bound, together with the camera's depth surface, which already holds what was
        // drawn before.
        if (depthCopied)
            RenderTexture::SetActive(depthTarget);
        else
        {
            RenderSurfaceBase* color = depthTarget->GetColorSurface();
            RenderTexture::SetActiveMRT(1, &color, cameraDepth, nullptr, 0, -1, 0);
        }
        ScheduleDepthPass(
            *context.cullResults, objects, context.worldToCamera, context.replacementShader, false, globals);
        Camera::SetupRenderFromCurrent(camera, globals, restoreFlags);
    }
    if (depthNormals == nullptr || (mode & 2) == 0)
        return;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    if (shader == nullptr)
        return;
    RenderSurfaceBase* color = depthNormals->GetColorSurface();
    RenderTexture::SetActiveMRT(1, &color, cameraDepth, nullptr, 0, -1, 0);
    ScheduleReplacementPass(*context.cullResults, objects, context.worldToCamera, *shader, "RenderType", globals);
    Camera::SetupRenderFromCurrent(camera, globals, restoreFlags);
}

void RenderForwardLeftovers(int renderingPath, RenderLoopContext& context, bool depthCopied, RenderTexture* depthTarget,
    RenderTexture* depthNormals, dynamic_array<RenderObject>& leftovers)
{
    if (leftovers.empty())
        return;
    // The settings are fetched for path 3 only, so on path 2 `fog` stays false and the setting is
    // not touched.
    RenderSettings* settings = renderingPath == 3 ? GetRenderSettingsPtr() : nullptr;
    const bool fog = settings != nullptr && settings->GetUseFog();
    if (fog)
        settings->SetUseFog(false);
    RenderForwardLoop(context, leftovers, true, true, false, kRenderFlagDontCopyTarget);
    // The fog switch is shared by everything drawn later, so it has to be put back before the
    // transparent objects; it is turned on only if it was on before.
    if (fog)
        settings->SetUseFog(true);
    // `skipDepth` is true here, so the leftovers can reach only the depth-normals texture, and
    // `depthCopied` has no effect on this call.
    RenderForwardIntoDepthTextures(context, depthTarget, depthNormals, leftovers, depthCopied, true, true);
}

void DoRenderLoop(
    RenderLoopContext& context, int renderingPath, CullingOutput& output, void* shadowMapCache, bool renderSubset)
{
    GfxDevice& device = *GetGfxDevice();
    context.cullResults = &output;
    context.shadowCullData = output.shadowCullData;
    context.shadowMapCache = shadowMapCache;
    // The replacement shader and tag must be in place before BuildRenderObjects, which picks
    // subshaders and queues by them.
    context.replacementShader = output.replacementShader;
    context.replacementTag = output.replacementTag;
    PrepareRenderLoopContext(context, renderSubset, output.replacementShader != nullptr);
    // Billboards face this camera until a shadow view sets its own values for its casters.
    const QualitySettings* quality = GetQualitySettingsPtr();
    SetBillboardProperties(GetDefaultPassContext().keywords, device.GetBuiltinParams(),
        quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition,
        context.camera->GetWorldToCameraMatrix(), context.camera->GetPosition());
    BuildRenderObjects(context, output);
    device.SetSRGBWrite(IsLinearShaderColorSpace());

    // The ranges of the two passes meet at 2501, matching the split in BuildRenderObjects: queue
    // 2500 belongs to the first pass, 2501 to the second.
    context.queueBegin = 0;
    context.queueEnd = 2501;
    // The deferred and pre-pass paths' depth textures, which the transparent objects join too.
    RenderTexture* depthTarget = nullptr;
    RenderTexture* depthNormals = nullptr;
    bool depthCopied = false;
    if (renderingPath == 2 || renderingPath == 3)
    {
        dynamic_array<RenderObject> leftovers(kMemTempAlloc);
        if (renderingPath == 3)
            RenderDeferredLoop(context, context.opaqueObjects, leftovers, depthTarget, depthNormals,
                output.visibleLights, depthCopied);
        else
            RenderPrePassLoop(context, context.opaqueObjects, leftovers, depthTarget, depthNormals,
                output.visibleLights, depthCopied);
        // Has to follow the path's loop, which fills `leftovers` and sets the depth textures
        // passed on here.
        RenderForwardLeftovers(renderingPath, context, depthCopied, depthTarget, depthNormals, leftovers);
    }
    else
        RenderForwardLoop(context, context.opaqueObjects, true, false, true, 0);
    // The skybox comes after the opaque objects and before the transparent ones, which need it
    // behind them to blend with.
    context.camera->RenderSkybox();
    RenderImageEffects(context, context.camera->GetTargetTexture(), true);
    context.queueBegin = 2501;
    context.queueEnd = 5000;
    RenderForwardLoop(context, context.transparentObjects, false, false, false, 0);
    RenderForwardIntoDepthTextures(
        context, depthTarget, depthNormals, context.transparentObjects, depthCopied, false, false);

    // These pointers are borrowed from the caller for this call only. The context outlives the
    // frame, so it must not keep them.
    context.cullResults = nullptr;
    context.shadowCullData = nullptr;
    context.shadowMapCache = nullptr;
}

void RenderCameraLoop(int renderingPath, CullingOutput& output, Camera& camera)
{
    // Cameras drawn through the hook pass no shadow map cache and do not render a subset.
    DoRenderLoop(camera.GetRenderLoopContext(), renderingPath, output, nullptr, false);
}
