/*
 * Connects the render loops to the rest of the program through callbacks. RegisterRenderLoops
 * hands over one function each for classes, script calls and the module, and registers the terrain
 * shader properties directly. The module function fills the hook table through which cameras reach
 * the loop, the skybox and command buffers, and adds the clean-up callbacks. The small functions
 * before it adapt member functions and longer parameter lists to the plain signatures the hooks
 * take.
 */
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"

#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/RenderLoops/DepthPass.h"
#include "Runtime/RenderLoops/GraphicsBindingCalls.h"
#include "Runtime/RenderLoops/PrePassLoop.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/RenderLoops/ReplacementPass.h"
#include "Runtime/RenderLoops/Skybox.h"
#include "Runtime/RenderLoops/SkyboxRendering.h"
#include "Runtime/RenderLoops/TerrainShaderProperties.h"

namespace
{
void RetainCommandBuffer(RenderingCommandBuffer& buffer)
{
    // Each reference taken here has to be given back through ReleaseCommandBufferReference.
    buffer.AddRef();
}

void ReleaseCommandBufferReference(RenderingCommandBuffer& buffer)
{
    // This may drop the last reference, so a caller must not touch the buffer afterwards unless it
    // holds another one.
    buffer.Release(RenderingCommandBuffer::kLabel);
}

void ExecuteCommandBuffer(RenderingCommandBuffer& buffer, ShaderPassContext& globals)
{
    buffer.Execute(globals);
}

void ReleaseCommandBufferTemporaries(RenderingCommandBuffer& buffer)
{
    buffer.ReleaseTemporaryRTs();
}

void RenderCameraDepthPass(
    const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader* replacement, ShaderPassContext& globals)
{
    // Passes no object list, unlike RenderForwardIntoDepthTextures, so the pass works from the
    // culling output alone.
    ScheduleDepthPass(output, worldToCamera, replacement, false, globals);
}

void RenderCameraReplacementPass(const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader& replacement,
    const char* tagName, ShaderPassContext& globals)
{
    ScheduleReplacementPass(output, worldToCamera, replacement, tagName, globals);
}

void RegisterRenderLoopsModule()
{
    // Filled completely before SetRenderLoopHooks receives it; a hook added to the struct needs
    // its assignment among these lines.
    RenderLoopHooks hooks;
    hooks.renderLoop = &RenderCameraLoop;
    hooks.createContext = &CreateRenderLoopContext;
    hooks.deleteContext = &DeleteRenderLoopContext;
    hooks.releaseBuiltinRenderTextures = &ReleaseBuiltinRenderTextures;
    hooks.renderImageEffects = &RenderImageEffects;
    hooks.getSkyboxMaterial = &GetCameraSkyboxMaterial;
    hooks.renderSkybox = &RenderSkybox;
    hooks.drawSkyboxFacePass = &DrawSkyboxFacePass;
    hooks.drawSkybox = &DrawSkybox;
    hooks.copyCommandBuffer = &RenderingCommandBuffer::CreateCopy;
    hooks.retainCommandBuffer = &RetainCommandBuffer;
    hooks.releaseCommandBuffer = &ReleaseCommandBufferReference;
    hooks.executeCommandBuffer = &ExecuteCommandBuffer;
    hooks.releaseCommandBufferTemporaries = &ReleaseCommandBufferTemporaries;
    hooks.renderDepthPass = &RenderCameraDepthPass;
    hooks.renderReplacementPass = &RenderCameraReplacementPass;
    SetRenderLoopHooks(hooks);
    // The skybox meshes and the lighting materials belong to no single camera, so deleting a
    // camera's context does not free them; they go when engine clean-up starts.
    GetGlobalCallbacks().engineCleanupStarted.Register(&ReleaseSkyboxMeshes);
    GetGlobalCallbacks().engineCleanupStarted.Register(&ReleaseDeferredMaterials);
    GetGlobalCallbacks().engineCleanupStarted.Register(&ReleasePrePassMaterial);
}

void RegisterRenderLoopsClasses()
{
    RegisterClassCallbacks(Skybox::kClassID, &Skybox::RegisterClass);
}
} // namespace

void RegisterRenderLoops()
{
    AddProgramClassRegistration(&RegisterRenderLoopsClasses);
    AddEngineInternalCallRegistration(&RegisterGraphicsBindingCalls);
    AddProgramModuleRegistration(&RegisterRenderLoopsModule);
    RegisterTerrainShaderProperties();
}
