// A camera rendered on request, outside the render manager's camera pass (a script's
// Camera.Render): it culls and renders at once as the current camera and leaves the rendering
// state as it found it.
#include "Runtime/Cameras/Camera/Camera.h"

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/RenderingStateSnapshot.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <optional>

void Camera::StandaloneRender(Camera& camera, uint32_t flags, Shader* replacement, const char* replacementTag)
{
    // Renderers changed since the frame's update must be in the scene before this cull.
    if (void (*updateRenderers)() = GetPlayerLoopServices().updatePendingRenderers)
        updateRenderers();
    // Canvases before their camera: camera-mode ones placed, the will-render event raised and
    // batches rebuilt, then the listeners hand the camera its canvases.
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.CanvasTransformChanges != nullptr)
        hooks.CanvasTransformChanges();
    if (hooks.CanvasWillRender != nullptr)
        hooks.CanvasWillRender();
    GetGlobalCallbacks().cameraRenderedOnRequest.Invoke(camera);

    std::optional<RenderingStateSnapshot> snapshot;
    if ((flags & kRenderFlagDontRestoreState) == 0)
        snapshot.emplace();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(&camera);
    camera.UpdateImplicitAspect();

    CullingOutput output;
    CullWithReplacement(camera, replacement, replacementTag, output);

    const GfxDeviceFrameScope frame(*GetGfxDevice());
    if (!frame.IsValid())
        return;
    uint32_t renderFlags = flags | kRenderFlagStandalone;
    if (replacement != nullptr)
        renderFlags |= kRenderFlagReplacement;
    Render(camera, output, GetDefaultPassContext(), nullptr, renderFlags);

    if (snapshot)
        snapshot->Restore();
    output.FinishRender();
}
