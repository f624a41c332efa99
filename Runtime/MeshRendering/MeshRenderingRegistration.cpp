#include "Runtime/MeshRendering/MeshRenderingRegistration.h"

#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterMeshRenderingClasses()
{
    RegisterClassCallbacks(Renderer::kClassID, &Renderer::RegisterClass, &Renderer::InitializeClass,
        &Renderer::PostInitializeClass, &Renderer::CleanupClass);
}

void NotifyInvisibleRenderersOfFrame()
{
    GetRendererScene().NotifyInvisibleRenderers();
}

void ClearSceneIntermediateRenderers()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
}

void RegisterMeshRenderingModule()
{
    PlayerLoopServices services = GetPlayerLoopServices();
    services.notifyVisibilityChanges = &NotifyInvisibleRenderersOfFrame;
    services.updatePendingRenderers = &UpdateAllRenderers;
    services.clearIntermediateRenderers = &ClearSceneIntermediateRenderers;
    SetPlayerLoopServices(services);
}
} // namespace

void UpdateAllRenderers()
{
    Renderer::ProcessPendingSceneUpdates(true);
}

void RegisterMeshRendering()
{
    AddProgramClassRegistration(&RegisterMeshRenderingClasses);
    AddProgramModuleRegistration(&RegisterMeshRenderingModule);
}
