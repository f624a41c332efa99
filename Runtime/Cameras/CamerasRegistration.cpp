/*
 * Connects cameras, lights, culling and GUI elements to the rest of the engine through function
 * pointers, so the player loop, render textures, grab passes and scripts can reach them without
 * calling them directly. RegisterCameras hands over the registration functions;
 * RegisterCamerasModule, when it runs, puts the small adapters defined above it into the hook
 * tables. The adapters keep no state of their own: those that need a manager look it up on each
 * call, and do nothing or answer false or null while there is none.
 */
#include "Runtime/Cameras/CamerasRegistration.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/CameraBindingCalls.h"
#include "Runtime/Cameras/Camera/CameraSuperSize.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingGroup.h"
#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Cameras/Effects/FlareLayer.h"
#include "Runtime/Cameras/Effects/FlareManager.h"
#include "Runtime/Cameras/Effects/Projector.h"
#include "Runtime/Cameras/Effects/ProjectorBindingCalls.h"
#include "Runtime/Cameras/GUI/GUIElement.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/Cameras/GUI/GUIManager.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SceneLightList.h"
#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Mono/EngineClassBindingCalls.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/RectTransformUtilityCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Texturing/RenderTextureHooks.h"

namespace
{
// The callbacks are told apart by position: the third argument is the class's InitializeClass, the
// fourth is left null here and the fifth is its CleanupClass. Light passes both, Camera and
// Projector only the first, LightProbes neither. A cleanup put in the fourth place would be taken
// for a different callback.
void RegisterCamerasClasses()
{
    RegisterClassCallbacks(Camera::kClassID, &Camera::RegisterClass, &Camera::InitializeClass);
    RegisterClassCallbacks(Light::kClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr, &Light::CleanupClass);
    RegisterClassCallbacks(GraphicsSettings::kClassID, &GraphicsSettings::RegisterClass,
        &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
    RegisterClassCallbacks(RenderSettings::kClassID, &RenderSettings::RegisterClass, &RenderSettings::InitializeClass,
        nullptr, &RenderSettings::CleanupClass);
    RegisterClassCallbacks(LightProbes::kClassID, &LightProbes::RegisterClass);
    RegisterClassCallbacks(GUIElement::kClassID, &GUIElement::RegisterClass);
    RegisterClassCallbacks(
        GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass);
    RegisterClassCallbacks(FlareLayer::kClassID, &FlareLayer::RegisterClass);
    RegisterClassCallbacks(Projector::kClassID, &Projector::RegisterClass, &Projector::InitializeClass);
    RegisterClassCallbacks(LightmapSettings::kClassID, &LightmapSettings::RegisterClass,
        &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass);
}

// Elements' queued changes are applied every frame, not only by a rendering GUI layer: without
// a layer on any camera they would otherwise pile up for the whole run.
void ApplyGUIElementChanges()
{
    // The manager may not exist; the queued changes then have nowhere to be applied and the call
    // does nothing.
    if (GUIManager* manager = GUIManager::Get())
        manager->ApplyPendingChanges();
}

// Stands in for the render services in a frame that draws nothing, and leaves GUI element changes
// queued.
void UpdateWithoutRenderingService()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->UpdateWithoutRendering();
}

void RenderOffscreenCamerasService()
{
    // Applied before the cameras, so a GUI layer rendering into a texture this frame already sees
    // the elements' new state.
    ApplyGUIElementChanges();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderOffscreenCameras();
}

// The batch-mode counterpart of the off-screen and display services together: one call applies the
// GUI changes and renders both camera lists, so it needs no display index.
void RenderCamerasBatchModeService()
{
    ApplyGUIElementChanges();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderAllCamerasBatch();
}

// Leaves the GUI element changes alone: the off-screen and batch services apply them, so calling
// this once for each display does not repeat that work.
void RenderDisplayCamerasService(int displayIndex)
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderCameras(displayIndex);
}

// Writes the current camera's pixel rectangle and returns true; on false the caller's rect is
// untouched and must not be read as a result. With `rendering` set, a camera that is merely
// current is not enough: it must also be in the middle of rendering.
bool CurrentCameraPixelRect(Rectf& rect, bool rendering)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr || (rendering && !camera->IsRendering()))
        return false;
    rect = camera->GetPixelRect();
    return true;
}

// What a grab pass copies: the rendering camera's current target rectangle, at its HDR setting.
bool CurrentGrabPassCamera(ShaderDef::GrabPassCamera& grab)
{
    // A current camera is the only condition here; unlike CurrentCameraPixelRect this does not ask
    // whether it is rendering. Without one, `grab` stays as the caller passed it.
    RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    grab.pixelRect = camera->GetPixelRect();
    grab.targetRect = camera->CurrentTargetRect();
    grab.hdr = camera->GetUsingHDR();
    return true;
}

void CameraTargetSurfaceDestroyed(RenderSurfaceBase* surface)
{
    // Surfaces can be destroyed while no render manager exists, and then no camera list is left to
    // tell.
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    // The texture has already left the owner map: cameras recognise their target's surfaces.
    manager->OnRenderTextureReleased(surface, nullptr);
}

// Every scene cull marks what it saw, so renderers hear "OnBecameVisible" once per change.
void NotifySceneOfVisibleRenderers(CullResults& results, const SceneCullingParameters&)
{
    RendererScene* scene = GetRendererScenePtr();
    if (scene == nullptr)
        return;
    // Static and dynamic renderers have separate index lists, and each is passed with its own
    // count. The indices point into the cull results, so the scene gets them without a copy.
    const IndexList& statics = results.lists[kCullingStaticNodes];
    const IndexList& dynamics = results.lists[kCullingDynamicNodes];
    scene->NotifyVisibleRenderers(statics.indices, size_t(statics.size), dynamics.indices, size_t(dynamics.size));
}

// A change of the halo strength or the flare settings reaches every enabled light's entries.
void RefreshLightHalosAndFlares()
{
    SceneLightList* lights = GetSceneLightListPtr();
    if (lights == nullptr)
        return;
    // The next node is read after both refreshes, so RefreshHalo and RefreshFlare must leave the
    // light linked in this list. Reaching End() stops the walk, which also covers an empty list.
    for (ListNode<Light>* node = lights->First(); node != lights->End(); node = node->GetNext())
    {
        node->GetOwner()->RefreshHalo();
        node->GetOwner()->RefreshFlare();
    }
}

// The render settings' sun when none is set: the brightest relevant directional light.
void SetSceneDefaultReflection(Cubemap* cubemap, float intensity)
{
    // Without reflection probes the cubemap and intensity are dropped, not kept for later.
    if (ReflectionProbes* probes = GetReflectionProbes())
        probes->SetDefaultReflection(cubemap, intensity);
}

// Searches again at each call and caches nothing, so a light that was added, removed or changed in
// brightness counts from the next request on.
Light* FindSceneSun()
{
    return FindBrightestDirectionalLight(true);
}

// Hands out the manager's own list, not a copy, so nodes linked through it take part in the next
// InvokeOnRenderObjectCallbacks. The pointer is valid only as long as the manager; callers must
// accept null.
List<MonoBehaviour>* OnRenderObjectReceivers()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? &manager->GetOnRenderObjectReceivers() : nullptr;
}

// Scripts hand over the component they found by exact class id, so it is a camera.
void AddCameraImageFilter(Radir::Component& camera, const ImageFilter& filter)
{
    static_cast<Camera&>(camera).AddImageFilter(filter);
}

// Uses the same unchecked cast as adding a filter, so the same precondition holds: a component of
// another class here would be undefined behaviour.
void RemoveCameraImageFilter(Radir::Component& camera, const ImageFilter& filter)
{
    static_cast<Camera&>(camera).RemoveImageFilter(filter);
}

// A rect transform's screen-point test through a camera: without this ray the test compares
// the screen point with world corners, and no element of a camera-plane canvas is ever touched.
bool CameraRayThroughScreenPoint(Object* object, const Vector2f& screenPoint, Ray& ray)
{
    // The object may be of another class, so the cast is checked, unlike in the image filter
    // hooks. On false `ray` is left unwritten.
    const Camera* camera = Object::DynamicCast<Camera>(object);
    if (camera == nullptr)
        return false;
    ray = camera->ScreenPointToRay(screenPoint.x, screenPoint.y);
    return true;
}

// After the shader layer's graphics start (the error shader): the project's always-included
// shaders are parsed before any frame needs them.
void PrepareAlwaysIncludedShadersAtGraphicsStart()
{
    // Needs both the settings object and a graphics device; with either absent, nothing is parsed.
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings != nullptr && HasGfxDevice())
        PrepareAlwaysIncludedShaders(*settings);
}

// Graphics start-up, once the GPU check passed: the project's preloaded variant collections.
void WarmUpPreloadedShadersAtGraphicsStart()
{
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmUpPreloadedShaders();
}

// Installs the adapters. Most tables are read, changed in a few fields and written back, so that
// entries set by other modules survive; building a fresh table instead would erase them.
void RegisterCamerasModule()
{
    // This table is built from scratch, so it replaces all render settings hooks at once. A hook
    // added to the structure has to be set here too, or it keeps its default.
    RenderSettingsHooks renderSettingsHooks;
    renderSettingsHooks.findBrightestDirectionalLight = &FindSceneSun;
    renderSettingsHooks.setDefaultReflection = &SetSceneDefaultReflection;
    renderSettingsHooks.refreshLightHalosAndFlares = &RefreshLightHalosAndFlares;
    SetRenderSettingsHooks(renderSettingsHooks);
    CallbackArray<void(CullResults&, const SceneCullingParameters&)>& afterCulling = GetGlobalCallbacks().afterCulling;
    // The check keeps a second run of this function from adding the callback twice, which would
    // notify the scene twice for one cull. The two registrations below are guarded in the same
    // way.
    if (!afterCulling.IsRegistered(&NotifySceneOfVisibleRenderers))
        afterCulling.Register(&NotifySceneOfVisibleRenderers);
    CallbackArray<void()>& graphicsStarted = GetGlobalCallbacks().graphicsInitialized;
    if (!graphicsStarted.IsRegistered(&PrepareAlwaysIncludedShadersAtGraphicsStart))
        graphicsStarted.Register(&PrepareAlwaysIncludedShadersAtGraphicsStart);
    // The flare manager is destroyed as engine cleanup starts, through this callback and not
    // through a class cleanup.
    CallbackArray<void()>& cleanup = GetGlobalCallbacks().engineCleanupStarted;
    if (!cleanup.IsRegistered(&DestroyFlareManager))
        cleanup.Register(&DestroyFlareManager);
    // Only these five services are replaced; the rest of the structure goes back as it was read.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.renderOffscreenCameras = &RenderOffscreenCamerasService;
    services.renderDisplayCameras = &RenderDisplayCamerasService;
    services.renderCamerasBatchMode = &RenderCamerasBatchModeService;
    services.updateWithoutRendering = &UpdateWithoutRenderingService;
    services.warmUpPreloadedShaders = &WarmUpPreloadedShadersAtGraphicsStart;
    SetPlayerLoopServices(services);
    RenderTextureHooks hooks = GetRenderTextureHooks();
    hooks.currentCameraPixelRect = &CurrentCameraPixelRect;
    hooks.surfaceDestroyed = &CameraTargetSurfaceDestroyed;
    SetRenderTextureHooks(hooks);
    ShaderDef::PassApplicationHooks grabHooks = ShaderDef::GetPassApplicationHooks();
    grabHooks.currentCamera = &CurrentGrabPassCamera;
    ShaderDef::SetPassApplicationHooks(grabHooks);
    MonoBehaviourModuleHooks scriptHooks = GetMonoBehaviourModuleHooks();
    scriptHooks.renderObjectReceivers = &OnRenderObjectReceivers;
    scriptHooks.addImageFilter = &AddCameraImageFilter;
    scriptHooks.removeImageFilter = &RemoveCameraImageFilter;
    SetMonoBehaviourModuleHooks(scriptHooks);
    InstallCameraSuperSizeServices();
    QualitySettingsAppliers appliers = GetQualitySettingsAppliers();
    appliers.setLODBias = &ApplyQualityLODBias;
    appliers.setMaximumLODLevel = &ApplyQualityMaximumLODLevel;
    SetQualitySettingsAppliers(appliers);
    // The script side holds a culling group as an untyped pointer, so it needs this function to
    // run the destructor and return the memory under the right label.
    SetCullingGroupRelease(&DestroyCullingGroup);
    SetCameraScreenPointRay(&CameraRayThroughScreenPoint);
}
} // namespace

// Only hands over function addresses; the classes, script calls and hooks take effect when the
// program later runs those lists.
void RegisterCameras()
{
    AddProgramClassRegistration(&RegisterCamerasClasses);
    AddEngineInternalCallRegistration(&RegisterCameraBindingCalls);
    AddEngineInternalCallRegistration(&RegisterProjectorBindingCalls);
    AddProgramModuleRegistration(&RegisterCamerasModule);
}
