/*
 * Connects the renderer classes and their per-frame work to the program through function pointers,
 * so that the player loop, device and camera code can call them without naming them.
 * RegisterMeshRendering only queues four callbacks; the classes, script calls and services are
 * installed when the program runs those callbacks. The remaining functions are the small adapters
 * and frame services that the installed pointers lead to.
 */
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Effects/EffectVertex.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/MeshRendering/GenericDynamicVBO.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshBindingCalls.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/RendererBindingCalls.h"
#include "Runtime/MeshRendering/RendererLightmapIndices.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/MeshRendering/TreeWind.h"
#include "Runtime/MeshRendering/WindZone.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/Modules/IParticleSystem.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Texturing/Texture.h"

namespace
{
// Main thread: only the player loop advances it.
int gFrameCounter = 0;

// The arguments after the class id are positional: register, initialize, post-initialize, cleanup.
// Trailing ones may be left out.
void RegisterMeshRenderingClasses()
{
    RegisterClassCallbacks(Renderer::kClassID, &Renderer::RegisterClass, &Renderer::InitializeClass,
        &Renderer::PostInitializeClass, &Renderer::CleanupClass);
    // The null holds the post-initialize place, so that CleanupClass lands in the cleanup
    // position.
    RegisterClassCallbacks(SpriteRenderer::kClassID, &SpriteRenderer::RegisterClass, &SpriteRenderer::InitializeClass,
        nullptr, &SpriteRenderer::CleanupClass);
    RegisterClassCallbacks(Sprite::kClassID, &Sprite::RegisterClass);
    RegisterClassCallbacks(Mesh::kClassID, &Mesh::RegisterClass);
    RegisterClassCallbacks(MeshFilter::kClassID, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass);
    RegisterClassCallbacks(MeshRenderer::kClassID, &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass);
    RegisterClassCallbacks(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass);
    RegisterClassCallbacks(WindZone::kClassID, &WindZone::RegisterClass);
}

// The service slot takes a plain function, so this one finds the scene at call time and forwards
// to its member.
void NotifyInvisibleRenderersOfFrame()
{
    GetRendererScene().NotifyInvisibleRenderers();
}

// Halos and flares take the vertex format of their channels like every other dynamic geometry.
VertexDeclaration* EffectVertexDeclaration(uint32_t channelMask)
{
    // Built on the first call and kept for later ones, so halos and flares don't look up their
    // format on each draw.
    static LazyMeshVertexFormat format {kEffectVertexChannels};
    MeshVertexFormat* vertexFormat = format.Get();
    return vertexFormat != nullptr ? vertexFormat->GetVertexDeclaration(channelMask) : nullptr;
}

// Only renderer components ask for "OnWillRenderObject".
Radir::GameObject* RendererGameObject(BaseRenderer& renderer)
{
    // The cast is unchecked: a BaseRenderer that is not a Renderer must not get here.
    return static_cast<Renderer&>(renderer).GetGameObjectPtr();
}

void RegisterMeshRenderingModule()
{
    // The table is copied, changed and set back as a whole, so entries that other modules have
    // filled in survive. Starting from an empty table would wipe them.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.notifyVisibilityChanges = &NotifyInvisibleRenderersOfFrame;
    services.updatePendingRenderers = &UpdateAllRenderers;
    services.updateSkinnedMeshes = &UpdateSkinnedMeshes;
    services.clearIntermediateRenderers = &ClearAllIntermediateRenderers;
    services.advanceFrameCounter = &AdvanceFrameCounter;
    SetPlayerLoopServices(services);
    // From here on these are single hooks handed to other subsystems, each set to the renderer
    // side's implementation.
    Texture::SetSpriteRefresh(&Sprite::MarkAllSpritesForUVRefresh);
    SetDynamicVBOCreator(&GenericDynamicVBO::Create);
    SetRendererGameObjectFunction(&RendererGameObject);
    SetEffectVertexDeclarationFunction(&EffectVertexDeclaration);
    SetLoadedRendererLightmapShiftFunction(&ShiftLoadedRendererLightmapIndices);
    InitializeTreeWind();
}
} // namespace

int AdvanceFrameCounter()
{
    // Post-increment answers the frame that is ending: the first call returns 0 and leaves 1 for
    // the next.
    return gFrameCounter++;
}

void UpdateAllRenderers()
{
    // Particle renderers join the scene by their systems, which the update jobs may still write.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    // Must come after the particle jobs are synced, since this walks pending renderers whose data
    // those jobs may be writing.
    Renderer::ProcessPendingSceneUpdates(true);
}

void RegisterMeshRendering()
{
    // Nothing is registered at this point; the functions are only stored for the program to call.
    AddProgramClassRegistration(&RegisterMeshRenderingClasses);
    AddEngineInternalCallRegistration(&RegisterRendererBindingCalls);
    AddEngineInternalCallRegistration(&RegisterMeshBindingCalls);
    AddProgramModuleRegistration(&RegisterMeshRenderingModule);
}
