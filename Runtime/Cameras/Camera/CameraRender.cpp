// The camera's side of a frame: culling into a CullingOutput, then the render with its target,
// matrices, per-camera shader values, depth textures and the render loop.
#include "Runtime/Cameras/Camera/Camera.h"

#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingGroupManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Cameras/Drawing/DrawUtil.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Effects/FlareLayer.h"
#include "Runtime/Cameras/Effects/FlareManager.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Lights/ForwardObjectLights.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Each hook is tested for null before it is called here, so a missing one skips its step or, for
// the main loop, falls back to a plain clear.
RenderLoopHooks gRenderLoopHooks;
CameraGIUpdateFunction gCameraGIUpdate = nullptr;

// The index starts at -1, and the setters below skip negative indices, so a name the lookup leaves
// unresolved writes nothing into the device's parameter arrays.
int BuiltinVector(const char* name)
{
    int index = -1;
    FindBuiltinVector(name, index);
    return index;
}

int BuiltinMatrix(const char* name)
{
    int index = -1;
    FindBuiltinMatrix(name, index);
    return index;
}

void SetBuiltinVector(GfxDevice& device, int index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParams().vectors[index] = value;
}

// Like the vector setter, this writes straight into the device's builtin parameter block, and the
// index is checked only against negative values. Pass only indices that came from BuiltinMatrix.
void SetBuiltinMatrix(GfxDevice& device, int index, const Matrix4x4f& value)
{
    if (index >= 0)
        device.GetBuiltinParams().matrices[index] = value;
}

void SendToGameObject(Camera& camera, const NativeMessage& message)
{
    if (Radir::GameObject* gameObject = camera.GetGameObjectPtr())
        gameObject->DispatchMessage(message);
}

// The script side's static camera event ("FireOnPreCull" and the like); its method is only known
// while scripting runs.
void FireScriptCameraEvent(ScriptingMethodPtr method, Camera& camera)
{
    if (method != nullptr)
        InvokeStaticWithNativeObject(method, &camera);
}

bool HasEnabledFlareLayer(const Camera& camera)
{
    const Radir::GameObject* gameObject = camera.GetGameObjectPtr();
    const auto* layer = gameObject != nullptr
        ? static_cast<const FlareLayer*>(gameObject->GetComponentByClass(FlareLayer::kClassID))
        : nullptr;
    return layer != nullptr && layer->GetEnabled();
}

void RenderGUILayer(Camera& camera)
{
    Radir::GameObject* gameObject = camera.GetGameObjectPtr();
    auto* layer = gameObject != nullptr ? static_cast<GUILayer*>(gameObject->GetComponentExactClass(GUILayer::kClassID))
                                        : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}

bool IsCameraGameObjectActive(const Camera& camera)
{
    const Radir::GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// The six culling planes; while the view is implicit the near and far planes are exact planes at
// the clip distances along the camera's forward axis.
void FillCameraCullingPlanes(const Camera& camera, SceneCullingParameters& parameters)
{
    // The planes start as the ones extracted from the combined matrix, and near and far may then
    // be replaced. parameters.position must already be filled in, because the exact planes are
    // built from it.
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(camera.GetWorldToClipMatrix(), planes);
    const Vector3f forward = NormalizeSafe(-camera.GetCameraToWorldMatrix().GetAxisZ());
    parameters.viewDirection = forward;
    if (camera.IsImplicitWorldToCameraMatrix())
    {
        // `along` is the camera's position measured on its forward axis, and points inside give a
        // positive plane value. With along = 10, near = 1 and far = 100, the near plane is
        // (forward, -11) and the far plane is (-forward, 110), so a point at 50 on that axis gives
        // 39 and 60.
        const float along = Dot(forward, parameters.position);
        planes[kPlaneFrustumNear] = Plane(forward, -(along + camera.GetNear()));
        planes[kPlaneFrustumFar] = Plane(-forward, along + camera.GetFar());
    }
    SetCullingPlanes(parameters, planes, kPlaneFrustumCount);
}

// The renderer scene brings its dirty bounds up to date and lends its node arrays: static and
// dynamic nodes, the scene's one-frame renderers, then the camera's own.
void FillSceneNodeLists(Camera& camera, SceneCullingParameters& parameters)
{
    // Emptying the lists first means that a missing renderer scene leaves valid, empty lists
    // rather than those of an earlier cull.
    for (CullingNodeList& list : parameters.nodeLists)
        list = CullingNodeList();
    RendererScene* scene = GetRendererScenePtr();
    if (scene == nullptr)
        return;
    // The bounds must be current before their arrays are handed out, because the lists below refer
    // to the scene's arrays and culling reads them through these lists.
    scene->UpdateDirtyBounds();
    parameters.nodeLists[kCullingStaticNodes] = {scene->GetBounds(), scene->GetNodes(), scene->GetStaticNodeCount()};
    parameters.nodeLists[kCullingDynamicNodes]
        = {scene->GetDynamicBounds(), scene->GetDynamicNodes(), scene->GetDynamicNodeCount()};
    IntermediateRendererList& intermediate = scene->GetIntermediateRenderers();
    parameters.nodeLists[kCullingSceneIntermediateNodes]
        = {intermediate.GetBounds(), intermediate.GetNodes(), intermediate.GetCount()};
    IntermediateRendererList& own = camera.GetIntermediateRenderers();
    parameters.nodeLists[kCullingCameraIntermediateNodes] = {own.GetBounds(), own.GetNodes(), own.GetCount()};
}

// Turns the 32 per-layer distances into what the culling test needs. It must run after
// FillCameraCullingPlanes, because planar mode starts from the far plane stored there.
void FillLayerCulling(const Camera& camera, SceneCullingParameters& parameters)
{
    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        // In spherical mode the distances are copied as they are, so a layer set to 0 stays 0.
        // Only the planar branch replaces a zero with the far distance.
        std::copy(distances, distances + 32, parameters.layerCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    const Plane& far = parameters.planes[kPlaneFrustumFar];
    // Planar mode keeps the far plane's normal and gives each layer its own plane offset. If far.d
    // is 110 and the far distance 100, base is 10. A layer distance of 30 then gives offset 40, a
    // plane 30 units ahead of the camera, while a distance of 0 gives 110, the far plane itself.
    const float base = far.d - camera.GetFar();
    parameters.layerCullMode = kLayerCullPlanar;
    parameters.layerCullPlaneNormal = far.normal;
    for (int layer = 0; layer < 32; ++layer)
        parameters.layerCullDistances[layer] = base + (distances[layer] != 0.0f ? distances[layer] : camera.GetFar());
}

// Every LOD group manager selects this camera's levels; the node filter and the fades read them.
void FillLODDataSets(const Camera& camera, SceneCullingParameters& parameters)
{
    dynamic_array<LODGroupManager*> sets(kMemTempAlloc);
    SetupCullingLODData(camera, sets, false);
    CameraLODParameters lod;
    lod.position = parameters.position;
    lod.fieldOfView = parameters.fieldOfView;
    lod.orthographicSize = parameters.orthographicSize;
    lod.orthographic = parameters.orthographic;
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is zero, so no time is reported to the LOD managers for this
    // cull.
    const float step = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Managers beyond kMaxLODDataSets get no slot, which keeps the writes inside the fixed array.
    parameters.lodDataSetCount = int32_t(std::min<size_t>(sets.size(), kMaxLODDataSets));
    for (int i = 0; i < parameters.lodDataSetCount; ++i)
    {
        LODDataSet& set = parameters.lodDataSets[i];
        // A null manager still uses up its slot, left at its defaults, so the index of a data set
        // matches the index of its manager in `sets`.
        set = LODDataSet();
        if (sets[size_t(i)] == nullptr)
            continue;
        const LODCullResult result = sets[size_t(i)]->ComputeCameraLOD(lod, camera, step);
        // The masks and fades come from the manager's result as they are. The loop only records
        // them, along with the number of groups they cover.
        set.activeLODMasks = result.masks;
        set.groupCount = result.count;
        set.lodFades = result.fades;
    }
}
} // namespace

// Replaces the whole set at once, including a loop installed earlier through
// SetCameraRenderLoopFunction. When both are used, this call has to come first.
void SetRenderLoopHooks(const RenderLoopHooks& hooks)
{
    gRenderLoopHooks = hooks;
}

const RenderLoopHooks& GetRenderLoopHooks()
{
    return gRenderLoopHooks;
}

void SetCameraGIUpdateFunction(CameraGIUpdateFunction function)
{
    gCameraGIUpdate = function;
}

CameraGIUpdateFunction GetCameraGIUpdateFunction()
{
    return gCameraGIUpdate;
}

// Changes only the main loop and leaves the other hooks as they were.
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function)
{
    gRenderLoopHooks.renderLoop = function;
}

// Picks between the installed loop and the fallback. DoRender comes here only when the culling
// output carries no custom render function.
void DoRenderLoop(int renderingPath, CullingOutput& output, Camera& camera)
{
    if (gRenderLoopHooks.renderLoop != nullptr)
    {
        gRenderLoopHooks.renderLoop(renderingPath, output, camera);
        return;
    }
    // Without render loops the camera still clears its target, so the frame shows its background.
    camera.ClearTarget(false);
}

// The ordinary cull: lights are always wanted, occlusion follows the camera's setting, and a
// disabled camera is not forced. CustomCull does the work.
void Camera::Cull(Camera& camera, CullingOutput& output)
{
    CullRequest request;
    request.camera = &camera;
    request.cullFlags = kCullFlagNeedsLighting | (camera.GetUseOcclusionCulling() ? kCullFlagOcclusionCull : 0u);
    CustomCull(camera, request, output);
}

// Culls for drawing with another shader, and does so even for a disabled camera. A null or empty
// tag becomes -1, meaning no tag. With a null shader, CustomCull ignores the tag given here and
// uses the camera's own replacement shader and tag.
void Camera::CullWithReplacement(Camera& camera, Shader* replacement, const char* replacementTag, CullingOutput& output)
{
    CullRequest request;
    request.camera = &camera;
    request.replacementShader = replacement;
    request.replacementTag
        = replacementTag != nullptr && replacementTag[0] != '\0' ? ShaderDef::GetShaderTagID(replacementTag) : -1;
    request.cullFlags = kCullFlagForceEvenIfDisabled | kCullFlagNeedsLighting
        | (camera.GetUseOcclusionCulling() ? kCullFlagOcclusionCull : 0u);
    CustomCull(camera, request, output);
}

// Fills the output for one camera: parameters first, then node lists and LOD data, then shadows,
// visibility, culling groups and forward lights. An early return does not set output.culled, and
// Render does nothing unless that flag is true, so callers need no separate error check.
void Camera::CustomCull(Camera& camera, const CullRequest& request, CullingOutput& output)
{
    if (camera.m_IsCulling)
    {
        RADIR_LOG_ERROR_OBJECT("Recursive culling with the same camera is not possible.", camera.GetInstanceID());
        return;
    }
    if (!camera.CanRender())
        return;
    // Scripts may move the camera before it culls, even a disabled one.
    SendToGameObject(camera, kPreCull);
    FireScriptCameraEvent(GetCoreScriptingClasses().fireOnPreCull, camera);
    // Tested only after the pre-cull callbacks, so a script that enables, disables or deactivates
    // the camera there decides whether this very cull goes on. The force flag passes over both
    // conditions.
    if ((!IsCameraGameObjectActive(camera) || !camera.GetEnabled())
        && (request.cullFlags & kCullFlagForceEvenIfDisabled) == 0)
        return;
    camera.m_IsCulling = true;

    // The camera's state is read from here on, after the pre-cull callbacks, so a move made by a
    // script shows in this cull. The position and lens values must be stored before the plane,
    // layer and LOD helpers run, since those read them back from the parameters.
    SceneCullingParameters& parameters = output.sceneCullParameters;
    InitSceneCullingParameters(parameters);
    parameters.camera = &camera;
    parameters.position = camera.GetPosition();
    parameters.orthographic = camera.GetOrthographic();
    parameters.fieldOfView = camera.GetFov();
    parameters.orthographicSize = camera.GetOrthographicSize();
    parameters.pixelHeight = int32_t(camera.GetPixelRect().height);
    parameters.nearClip = camera.GetNear();
    parameters.farClip = camera.GetFar();
    parameters.effectiveNear = camera.EffectiveNear();
    parameters.cullingMask = camera.GetCullingMask();
    parameters.worldToClip = camera.GetWorldToClipMatrix();
    FillCameraCullingPlanes(camera, parameters);
    // Reads the far plane that the call above has just stored, so these two cannot be swapped.
    FillLayerCulling(camera, parameters);
    parameters.shadowDistance = camera.ShadowDistance();
    output.renderingPath = camera.GetRenderingPath();
    output.forwardPath = output.renderingPath == 1;
    output.cullLights = (request.cullFlags & kCullFlagNeedsLighting) != 0;
    output.hasOcclusionData = false; // no occlusion module exists here
    output.requestExtra[0] = request.extra[0];
    output.requestExtra[1] = request.extra[1];

    FillSceneNodeLists(camera, parameters);
    FillLODDataSets(camera, parameters);
    AllocateCullingIndexArrays(output.results, parameters);
    // The output keeps a pointer, not a copy, so the camera has to stay alive as long as the
    // output is in use.
    output.retainedCull = &camera.GetRetainedSceneCull();

    // A shader named by the request wins over the camera's own, and its tag comes along with it.
    // The camera's tag is looked up only when the camera has both a replacement shader and a
    // non-empty tag; otherwise the tag is -1.
    if (request.replacementShader != nullptr)
    {
        output.replacementShader = request.replacementShader;
        output.replacementTag = request.replacementTag;
    }
    else
    {
        output.replacementShader = camera.GetReplacementShader();
        output.replacementTag = output.replacementShader != nullptr && !camera.GetReplacementTag().empty()
            ? ShaderDef::GetShaderTagID(camera.GetReplacementTag().c_str())
            : -1;
    }
    // Shadow culling is set up only when lights are being culled, and it needs the replacement
    // shader and tag chosen just above.
    if (output.cullLights && AreShadowsEnabled(true))
    {
        output.shadowCullData = CreateShadowCullData();
        SetupShadowCullData(camera, parameters.position, output.replacementShader, output.replacementTag, parameters,
            *output.shadowCullData);
    }

    FinishCameraCulling(camera, output);
    // Culling groups are evaluated after the camera's own culling has finished, because they are
    // handed its output and results.
    if (CullingGroupManager* cullingGroups = GetCullingGroupManagerPtr())
        EvaluateCullingGroups(*cullingGroups, parameters, camera.GetInstanceID(), output, output.results);
    if (output.cullLights)
        ScheduleForwardObjectLights(output);
    // Set last, once all the parts are in place, because this flag is what lets Render use the
    // output.
    output.culled = true;
    camera.m_IsCulling = false;
}

// Draws one culled view. The order is: pre-render callbacks, matrices, depth textures, target
// setup, render loop, flares and script drawing, image effects, GUI layer, cleanup. A caller may
// pass its own matrices in `params`; null means the camera's own. The flags leave out steps for
// replacement renders and add the extras for standalone ones.
void Camera::Render(
    Camera& camera, CullingOutput& output, ShaderPassContext& context, const CameraRenderParams* params, uint32_t flags)
{
    if (!camera.CanRender() || !output.culled)
        return;
    // A callback during the render may try to render this same camera again. That call is refused
    // with a logged message, because both renders would share the camera's target, filter textures
    // and command buffers.
    if (camera.m_IsRendering)
    {
        WriteLogEntry("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                      "(Camera.CopyFrom) if you wish to do this.",
            0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, camera.GetInstanceID());
        return;
    }
    GfxDevice& device = *GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    camera.m_IsRendering = true;
    const Vector3f position = camera.GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Velocity is the distance moved since this camera last rendered, times the inverse frame
    // time. A move of 0.5 units at an inverse time of 60 gives 30 units per second. Without a time
    // manager it is zero.
    camera.m_Velocity = (position - camera.m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    camera.m_LastPosition = position;

    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(&camera);
    GetGlobalCallbacks().cameraRender.Invoke(camera);
    if ((flags & kRenderFlagReplacement) == 0)
    {
        SendToGameObject(camera, kPreRender);
        FireScriptCameraEvent(GetCoreScriptingClasses().fireOnPreRender, camera);
    }

    // The matrices are built after the pre-render callbacks, so a move made in them still counts.
    // Matrices supplied by the caller are used unchanged.
    CameraRenderParams ownParams;
    if (params == nullptr)
    {
        camera.BuildRenderParams(ownParams);
        params = &ownParams;
    }
    // The depth textures come first because drawing them makes another texture active and sets the
    // camera's matrices again. The SetupRender that follows chooses the main target and puts the
    // matrices from `params` back in place.
    camera.UpdateDepthTextures(context, output);
    SetupRender(camera, context, *params, flags | kRenderFlagPrepareImageFilters);
    DoRender(camera, output, output.customRender, flags);
    // A disabled camera draws the extras only when it is rendered on its own. Flares and script
    // drawing are also left out whenever a replacement shader is in use.
    const bool drawsExtras = (flags & kRenderFlagStandalone) != 0 || camera.GetEnabled();
    // Lens flares, then the scripts' drawing over them, both under the final image effects.
    if (drawsExtras && output.replacementShader == nullptr)
    {
        if (HasEnabledFlareLayer(camera))
            GetFlareManager().RenderFlares();
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->InvokeOnRenderObjectCallbacks();
    }

    if (drawsExtras && gRenderLoopHooks.renderImageEffects != nullptr && camera.m_RenderLoopContext != nullptr)
        gRenderLoopHooks.renderImageEffects(*camera.m_RenderLoopContext, camera.GetTargetTexture(), false);

    // Goes back from any intermediate texture to the camera's own target, so CurrentTargetRect
    // gives the camera's pixel rectangle again for what follows. The rendering mark is cleared
    // before the GUI layer and the last command buffers run.
    camera.m_CurrentTargetTexture = camera.GetTargetTexture();
    camera.m_IsRendering = false;
    if (drawsExtras)
    {
        if ((flags & kRenderFlagReplacement) == 0)
            RenderGUILayer(camera);
        camera.m_CommandBuffers.Execute(kCameraEventAfterEverything, context);
    }

    // The intermediate renderers are cleared only after the output has finished, because its node
    // lists refer to the arrays of that list. The keep flag leaves them in place for another
    // render of the same camera.
    output.FinishRender();
    if ((flags & kRenderFlagKeepIntermediateRenderers) == 0)
        camera.m_IntermediateRenderers.Clear(0);
    camera.CleanupAfterRender(&output);
}

void Camera::DoRender(Camera& camera, CullingOutput& output, CustomRenderFunction custom, uint32_t flags)
{
    if (!camera.CanRender())
        return;
    // A custom function carried by the output takes the place of the whole render loop. The
    // post-render steps below run either way.
    if (custom != nullptr)
        custom(camera, output, flags);
    else
        DoRenderLoop(output.renderingPath, output, camera);
    if ((flags & kRenderFlagReplacement) == 0)
    {
        SendToGameObject(camera, kPostRender);
        FireScriptCameraEvent(GetCoreScriptingClasses().fireOnPostRender, camera);
    }
    // The GI update follows the post-render callbacks and is held back for a disabled camera,
    // unless the render is a standalone one.
    if (gCameraGIUpdate != nullptr && ((flags & kRenderFlagStandalone) != 0 || camera.GetEnabled()))
        gCameraGIUpdate(camera);
    // Inverted culling left on by a callback or pass would otherwise turn the triangle facing of
    // the next camera around.
    if (HasGfxDevice())
        GetGfxDevice()->SetInvertCulling(false);
    // Shaders whose programs failed in this camera are mended before the next camera draws.
    Shader::ProcessPendingChanges();
}

void Camera::BuildRenderParams(CameraRenderParams& params) const
{
    params.worldToCamera = GetWorldToCameraMatrix();
    params.projection = GetProjectionMatrix();
    params.position = GetPosition();
}

// Sets up again from the camera's present state instead of the caller's matrices. The depth passes
// call it with flags 0, which neither prepares image filters nor binds a target, so the texture
// they have just made active stays bound.
void Camera::SetupRenderFromCurrent(Camera& camera, ShaderPassContext& context, uint32_t flags)
{
    CameraRenderParams params;
    camera.BuildRenderParams(params);
    SetupRender(camera, context, params, flags);
}

// Chooses the target the camera draws into, binds it if asked, and then sets the matrices and
// shader values. Prepare has to run before the filter textures are asked for, and the target has
// to be bound before the shader values, since the projection sign depends on the bound surface.
void Camera::SetupRender(Camera& camera, ShaderPassContext& context, const CameraRenderParams& params, uint32_t flags)
{
    camera.m_UsingHDR = camera.CalculateUsingHDR();
    context.keywords.Set(GetHDRKeyword(), camera.m_UsingHDR);
    context.keywords.Set(GetGammaKeyword(), !IsLinearShaderColorSpace());

    const bool usesIntermediate = camera.UsesImageFilterTarget();
    if ((flags & kRenderFlagPrepareImageFilters) != 0)
        camera.m_ImageFilters.Prepare(usesIntermediate, camera.m_UsingHDR, camera.TargetAntiAliasing());
    camera.m_CurrentTargetTexture = nullptr;
    RenderTexture* target = camera.GetTargetTexture();
    if (!camera.RendersDirectly(usesIntermediate))
    {
        RenderTexture* first = camera.m_ImageFilters.GetFirstTexture();
        camera.m_CurrentTargetTexture
            = (flags & kRenderFlagSecondImageFilterTexture) != 0 ? camera.m_ImageFilters.GetSecondTexture() : first;
        // A camera that does not clear colour draws over what its target already holds. When it
        // draws into an intermediate texture instead, that picture has to be copied in first, or
        // it would be missing from the result.
        if (first != nullptr && target != nullptr
            && (camera.m_ClearFlags == kClearDepthOnly || camera.m_ClearFlags == kClearNothing)
            && (flags & kRenderFlagDontCopyTarget) == 0)
            CopyTextureToTarget(target, first);
    }
    // Reached with null when the camera renders directly or the filters gave no texture. The
    // result may still be null, and ActivateTarget then uses the camera's target buffers or the
    // back buffer.
    if (camera.m_CurrentTargetTexture == nullptr)
        camera.m_CurrentTargetTexture = target;
    GfxDevice& device = *GetGfxDevice();
    if ((flags & kRenderFlagSetTarget) != 0)
    {
        if (camera.m_CurrentTargetTexture != nullptr && GetGraphicsCaps().supportsRenderTextures)
            RenderTexture::EnsureCreated(camera.m_CurrentTargetTexture);
        // Activation comes before the rectangle is chosen, because it can change
        // m_CurrentTargetTexture, which CurrentTargetRect reads.
        const bool backBuffer = camera.ActivateTarget();
        const Rectf rect = backBuffer ? camera.GetPixelRect() : camera.CurrentTargetRect();
        device.SetViewport(AdjustPixelRectForDevice(device, RectfToRectInt(rect)));
    }
    device.SetProjectionMatrix(params.projection);
    device.SetViewMatrix(params.worldToCamera);
    camera.SetCameraShaderProperties(context, params);
}

void Camera::SetCameraShaderProperties(ShaderPassContext& context, const CameraRenderParams& params)
{
    ShaderDef::SetBuiltinTimeValues(-1.0f);
    GfxDevice& device = *GetGfxDevice();
    SetBuiltinVector(device, BuiltinVector("_WorldSpaceCameraPos"), Vector4f(params.position, 0.0f));

    // The view matrix looks down negative z, while the shader's _WorldToCamera has positive z in
    // front. A point 5 units ahead has z = -5 in the view matrix and z = 5 after the flip. The
    // device itself gets the unflipped matrix in SetupRender.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f worldToCamera;
    MultiplyMatrices4x4(flip, params.worldToCamera, worldToCamera);
    Matrix4x4f cameraToWorld;
    InvertMatrixAffine(worldToCamera, cameraToWorld);
    SetBuiltinMatrix(device, BuiltinMatrix("_WorldToCamera"), worldToCamera);
    SetBuiltinMatrix(device, BuiltinMatrix("_CameraToWorld"), cameraToWorld);

    static int32_t reflectionID = -1;
    // The name is resolved once and the id kept in a static, with -1 marking it as not yet
    // resolved.
    if (reflectionID == -1)
        FastPropertyName::Init(reflectionID, "_Reflection");
    // Only the rotation is kept: the translation is zeroed because this matrix is for directions.
    // The mirror is the right-hand factor, so it acts first, and the world direction (0, 1, 0) is
    // turned as if it were (0, -1, 0).
    Matrix4x4f reflection = worldToCamera;
    reflection.Get(0, 3) = reflection.Get(1, 3) = reflection.Get(2, 3) = 0.0f;
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    Matrix4x4f reflected;
    MultiplyMatrices4x4(reflection, mirror, reflected);
    context.properties.SetMatrix(reflectionID, reflected);

    UpdateCameraClipPlanes(device);

    const float nearPlane = EffectiveNear();
    const float farPlane = EffectiveFar();
    const float inverseFar = farPlane != 0.0f ? 1.0f / farPlane : 1.0f;
    const RenderSurfaceBase* bound = device.GetActiveRenderColorSurface(0);
    // The sign in x is -1 only when the device inverts the projection and the bound colour surface
    // is not the back buffer. Having no bound surface counts as not being the back buffer.
    const bool flipped = device.GetInvertProjectionMatrix() && !(bound != nullptr && bound->isBackBuffer);
    SetBuiltinVector(
        device, BuiltinVector("_ProjectionParams"), Vector4f(flipped ? -1.0f : 1.0f, nearPlane, farPlane, inverseFar));

    const Rectf pixels = GetPixelRect();
    // The last two components are one plus the size of a pixel: 1920 by 1080 gives about 1.00052
    // and 1.00093.
    SetBuiltinVector(device, BuiltinVector("_ScreenParams"),
        Vector4f(pixels.width, pixels.height, 1.0f + 1.0f / pixels.width, 1.0f + 1.0f / pixels.height));

    // r = far / near; a zero near (orthographic) uses far itself.
    const float ratio = nearPlane != 0.0f ? farPlane / nearPlane : farPlane;
    // Lets a shader turn a depth value d into a linear one. With near 0.5 and far 1000, the ratio
    // is 2000 and the vector is (-1999, 2000, -1.999, 2). Then 1 / (x * d + y) runs from 0.0005 to
    // 1, and 1 / (z * d + w) from 0.5 at d = 0 to 1000 at d = 1.
    SetBuiltinVector(device, BuiltinVector("_ZBufferParams"),
        Vector4f(1.0f - ratio, ratio, (1.0f - ratio) * inverseFar, ratio * inverseFar));

    const Matrix4x4f& p = params.projection;
    // Judged by the bottom row of the projection really in use, (0, 0, 0, 1), and not by the
    // camera's own setting, so matrices passed in by a caller are classed correctly.
    const bool orthographic = p.Get(3, 0) == 0.0f && p.Get(3, 1) == 0.0f && p.Get(3, 2) == 0.0f && p.Get(3, 3) == 1.0f;
    SetBuiltinVector(device, BuiltinVector("radir_OrthoParams"),
        Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f, orthographic ? 1.0f : 0.0f));
    SetBuiltinMatrix(device, BuiltinMatrix("radir_CameraProjection"), p);
    Matrix4x4f inverseProjection;
    // A perspective projection is not affine, so it needs the general inverse, unlike the view
    // matrix above.
    InvertMatrixGeneral(p, inverseProjection);
    SetBuiltinMatrix(device, BuiltinMatrix("radir_CameraInvProjection"), inverseProjection);
}

// Clears what the camera's clear flags ask for. Every setting other than depth-only and nothing
// clears colour, depth and stencil, so a skybox camera also gets its background colour first. With
// colorOnly, a depth-only camera ends up with an empty mask and nothing is done.
void Camera::ClearTarget(bool colorOnly)
{
    uint32_t mask;
    switch (m_ClearFlags)
    {
    case kClearDepthOnly:
        mask = kGfxClearDepth | kGfxClearStencil;
        break;
    case kClearNothing:
        mask = 0;
        break;
    default:
        mask = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
        break;
    }
    if (colorOnly)
        mask &= kGfxClearColor;
    if (mask == 0)
        return;
    ColorRGBAf color = m_BackgroundColor;
    if (IsLinearShaderColorSpace())
    {
        // Only red, green and blue are converted; alpha is not a colour intensity and stays as it
        // is.
        for (int i = 0; i < 3; ++i)
            color[i] = GammaToLinearSpace(color[i]);
    }
    GfxDevice& device = *GetGfxDevice();
    // The scissor holds the clear to the camera's rectangle. It has to be switched off afterwards,
    // or later draws would be clipped to it as well.
    device.SetScissorRect(AdjustPixelRectForDevice(device, RectfToRectInt(CurrentTargetRect())));
    ClearViewport(mask, color, 1.0f, 0, GetDefaultPassContext());
    device.DisableScissor();
}

// Binds the camera's target and returns whether its first colour surface is the back buffer, which
// SetupRender uses to choose the viewport. A current target texture wins over the separate target
// surfaces, and an unset first colour or depth surface falls back to the back buffer's.
bool Camera::ActivateTarget()
{
    GfxDevice& device = *GetGfxDevice();
    RenderSurfaceBase* color
        = m_TargetColorSurfaces[0] != nullptr ? m_TargetColorSurfaces[0] : device.GetBackBufferColorSurface();
    RenderSurfaceBase* depth
        = m_TargetDepthSurface != nullptr ? m_TargetDepthSurface : device.GetBackBufferDepthSurface();
    if (m_CurrentTargetTexture != nullptr)
    {
        RenderSurfaceBase* surface = m_CurrentTargetTexture->GetColorSurface();
        RenderTexture* textures[1] = {m_CurrentTargetTexture};
        RenderTexture::SetActiveMRT(
            1, &surface, m_CurrentTargetTexture->GetDepthSurface(), textures, 0, m_TargetCubeFace, 1);
        return surface != nullptr && surface->isBackBuffer;
    }
    RenderSurfaceBase* colors[kMaxColorSurfaces];
    for (int i = 0; i < kMaxColorSurfaces; ++i)
        colors[i] = m_TargetColorSurfaces[i];
    // Only the first slot has the back buffer as a fallback; the others are passed on as they are,
    // null included.
    colors[0] = color;
    RenderTexture::SetActiveMRT(m_TargetColorSurfaceCount, colors, depth, m_TargetBuffersOriginatingTextures, 0, -1, 1);
    // Records the texture behind the first colour buffer as the current target, so later size
    // questions are answered for what is really bound.
    m_CurrentTargetTexture = m_TargetBuffersOriginatingTextures[0];
    return color != nullptr && color->isBackBuffer;
}

// An intermediate texture is filled from its corner at its full size, and the camera's offset
// applies only to the real target. A camera at (960, 0) drawing into a 960 by 540 filter texture
// gets (0, 0, 960, 540).
Rectf Camera::CurrentTargetRect() const
{
    if (m_CurrentTargetTexture == nullptr || m_CurrentTargetTexture == GetTargetTexture())
        return GetPixelRect();
    return Rectf(0.0f, 0.0f, float(m_CurrentTargetTexture->GetWidth()), float(m_CurrentTargetTexture->GetHeight()));
}

void Camera::UpdateDepthTextures(ShaderPassContext& context, const CullingOutput& output)
{
    // The keyword belongs to the shared context, so it is switched off first in case an earlier
    // camera left it on.
    context.keywords.Disable(GetSoftParticlesKeyword());
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool softParticles = !m_Orthographic && quality != nullptr && quality->GetCurrent().softParticles;
    // Bit 1 asks for the depth texture and bit 2 for the depth-normals texture. The code below
    // adds and removes bits in this local copy, so the camera's own setting is not changed.
    int mode = m_DepthTextureMode;
    const int path = output.renderingPath;
    const bool deferred = path == 2 || path == 3;
    // On the deferred paths, soft particles are switched on without asking for a depth texture
    // here. On the other paths they have to wait until the depth bit is known to be set.
    if (softParticles && deferred)
        context.keywords.Enable(GetSoftParticlesKeyword());
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.supportsDepthStencilTexture && deferred)
        mode |= 1;
    if (!deferred)
    {
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        const Shader* replacement = output.replacementShader;
        const bool replacementDrawsMainPaths = replacement == nullptr
            || (replacement->GetRuntimeShader() != nullptr
                && replacement->GetRuntimeShader()->anySubShaderCoversMainPaths);
        // Screen-space shadows need the depth texture even if nobody asked for it, but only when
        // the culling found a need for it and any replacement shader covers the main paths.
        if (settings != nullptr && settings->m_UseScreenSpaceShadows && replacementDrawsMainPaths
            && output.shadowDepthTextureNeeded && NeedsShadowDepthTexture())
            mode |= 1;
    }
    else
    {
        // Deferred paths drop the depth bit when the device can use a depth-stencil texture, and
        // always drop the depth-normals bit. A mode of 3 therefore becomes 0 with that support and
        // 1 without it.
        if (caps.supportsDepthStencilTexture)
            mode &= ~1;
        mode &= ~2;
    }
    // Format 1 is the one RenderDepthTexture requests from the pool. Without support for it
    // neither texture is drawn.
    if (mode == 0 || !caps.supportsRenderTextureFormat[1] || !CanRender() || !caps.supportsRenderTextures)
        return;
    if ((mode & 1) != 0 && softParticles)
        context.keywords.Enable(GetSoftParticlesKeyword());
    bool rendered = false;
    if ((mode & 1) != 0)
        rendered |= RenderDepthTexture(context, output);
    if ((mode & 2) != 0)
        rendered |= RenderDepthNormalsTexture(context, output);
    const GfxDevice* device = GetGfxDevice();
    const bool gles = device != nullptr
        && (device->GetRenderer() == kGfxRendererOpenGLES20 || device->GetRenderer() == kGfxRendererOpenGLES3x);
    // Only on the two GLES renderers is the camera's target made active again here. The texture to
    // go back to was chosen by the SetupRender call inside the depth pass.
    if (rendered && gles)
        RenderTexture::SetActive(m_CurrentTargetTexture, 0, -1);
}

namespace
{
// A pooled frame texture of the camera's pixel size, named, point-filtered and made active.
RenderTexture* TakeCameraFrameTexture(
    RenderTexture*& texture, const RectInt& pixels, int depthBits, int format, const char* name)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    // A texture still held from an earlier render goes back to the pool first, otherwise the
    // assignment below would lose it. `texture` refers to the camera's member, so a failed request
    // leaves that member null.
    if (texture != nullptr)
        pool->ReleaseTempBuffer(texture);
    texture = pool->GetTempBuffer(
        pixels.width, pixels.height, depthBits, format, 0, RenderBufferManager::kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    // Made active here so that the caller's clear and draws go into it; the callers bind no target
    // themselves.
    RenderTexture::SetActive(texture);
    return texture;
}

// Puts the same texture under both names, so shaders that read either one find it.
void PublishCameraFrameTexture(
    ShaderPassContext& context, const char* name, const char* lastName, const RenderTexture& texture)
{
    int32_t id = -1;
    int32_t lastID = -1;
    FastPropertyName::Init(id, name);
    FastPropertyName::Init(lastID, lastName);
    context.properties.SetTextureID(id, texture.GetTextureID(), texture.GetDimension());
    context.properties.SetTextureID(lastID, texture.GetTextureID(), texture.GetDimension());
}
} // namespace

// Drawn by the render loops' depth pass, from the camera's own view.
bool Camera::RenderDepthTexture(ShaderPassContext& context, const CullingOutput& output)
{
    RenderTexture* texture = TakeCameraFrameTexture(m_DepthTexture, GetPixelRectInt(), 2, 1, "Camera DepthTexture");
    if (texture == nullptr)
        return false;
    GfxDevice& device = *GetGfxDevice();
    // Depth is cleared to 1 and colour to white, so pixels that nothing covers read as the largest
    // depth.
    device.Clear(
        kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0, context);
    SetupRenderFromCurrent(*this, context, 0);
    m_CommandBuffers.Execute(kCameraEventBeforeDepthTexture, context);
    // Without this hook the texture still gets published, holding only the clear value and
    // whatever the command buffers drew.
    if (gRenderLoopHooks.renderDepthPass != nullptr)
        gRenderLoopHooks.renderDepthPass(output, GetWorldToCameraMatrix(), output.replacementShader, context);
    device.SetNegativeScaleFrontFace(false);
    // Published before the after-event runs, so command buffers attached to that event can already
    // read the texture by name.
    PublishCameraFrameTexture(context, "_CameraDepthTexture", "_LastCameraDepthTexture", *texture);
    m_CommandBuffers.Execute(kCameraEventAfterDepthTexture, context);
    return true;
}

// The visible renderers drawn by the depth-normals shader's subshader of their "RenderType".
bool Camera::RenderDepthNormalsTexture(ShaderPassContext& context, const CullingOutput& output)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    // Checked before a texture is taken, so a missing or unsupported shader costs nothing from the
    // pool and leaves the published textures alone.
    if (shader == nullptr || !shader->IsSupported())
        return false;
    RenderTexture* texture
        = TakeCameraFrameTexture(m_DepthNormalsTexture, GetPixelRectInt(), 1, 0, "Camera DepthNormalsTexture");
    if (texture == nullptr)
        return false;
    GfxDevice& device = *GetGfxDevice();
    device.Clear(
        kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0, context);
    SetupRenderFromCurrent(*this, context, 0);
    m_CommandBuffers.Execute(kCameraEventBeforeDepthNormalsTexture, context);
    if (gRenderLoopHooks.renderReplacementPass != nullptr)
        gRenderLoopHooks.renderReplacementPass(output, GetWorldToCameraMatrix(), *shader, "RenderType", context);
    device.SetNegativeScaleFrontFace(false);
    PublishCameraFrameTexture(context, "_CameraDepthNormalsTexture", "_LastCameraDepthNormalsTexture", *texture);
    m_CommandBuffers.Execute(kCameraEventAfterDepthNormalsTexture, context);
    return true;
}

// Hands both frame textures back to the pool. The pointers are cleared even when the pool is gone,
// so a later render cannot pick up an old one.
void Camera::ReleaseFrameTextures()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (RenderTexture** texture : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(*texture);
        *texture = nullptr;
    }
}

// Returns whatever the render borrowed: temporary textures of the lights' and the camera's command
// buffers, filter textures, the loop's builtin textures, the depth textures and the cached shadow
// maps. A null output skips only the lights. It must run after the last command buffers, which may
// still use these textures.
void Camera::CleanupAfterRender(CullingOutput* output)
{
    if (output != nullptr)
    {
        for (const VisibleLight& light : output->visibleLights.lights)
        {
            if (light.data != nullptr)
                light.data->m_CommandBuffers.ReleaseTemporaryRTs();
        }
    }
    m_CommandBuffers.ReleaseTemporaryRTs();
    // A render that ended before its final image effects still returns their textures.
    m_ImageFilters.ReleaseTextures();
    if (gRenderLoopHooks.releaseBuiltinRenderTextures != nullptr && m_RenderLoopContext != nullptr)
        gRenderLoopHooks.releaseBuiltinRenderTextures(*m_RenderLoopContext);
    ReleaseFrameTextures();
    m_ShadowMapCache->Clear();
    // Named grabs are taken once per camera.
    ShaderDef::ReleaseGrabTextures();
}

// Draws the skybox between its two command buffer events. Both hooks and a material are required,
// and if anything is missing the events do not run either, so command buffers attached to them
// depend on a skybox really being drawn.
void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox || gRenderLoopHooks.getSkyboxMaterial == nullptr
        || gRenderLoopHooks.renderSkybox == nullptr)
        return;
    Radir::Material* material = gRenderLoopHooks.getSkyboxMaterial(*this);
    if (material == nullptr)
        return;
    ShaderPassContext& context = GetDefaultPassContext();
    m_CommandBuffers.Execute(kCameraEventBeforeSkybox, context);
    gRenderLoopHooks.renderSkybox(material, *this);
    m_CommandBuffers.Execute(kCameraEventAfterSkybox, context);
}
