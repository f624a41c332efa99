/*
 * Keeps the cameras in two depth-sorted lists, those with a target texture and those without, and
 * culls and renders each list in order. Cameras are held by instance ID and resolved at each use,
 * so a destroyed one shows up as null and is passed over. While a list is being rendered
 * m_InsideRender is set, and additions and removals wait in two queues that
 * AddRemoveCamerasDelayed applies afterwards. The file also owns the global manager and calls the
 * behaviours that draw after a camera.
 */
#include "Runtime/Cameras/Camera/RenderManager.h"

#include "Runtime/Cameras/Effects/HaloManager.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <algorithm>

namespace
{
RenderManager* gRenderManager = nullptr;

// Null for 0, which stands for no camera, and for an ID whose object is gone or is not a camera.
Camera* ResolveCamera(int32_t id)
{
    return id != 0 ? Object::DynamicCast<Camera>(Object::IDToPointer(id)) : nullptr;
}

void RemoveAllOf(RenderManager::CameraList& list, int32_t id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}
} // namespace

RenderManager::RenderManager()
    : m_Cameras(kMemRenderer)
    , m_OffscreenCameras(kMemRenderer)
    , m_CamerasToAdd(kMemRenderer)
    , m_CamerasToRemove(kMemRenderer)
{
}

void RenderManager::AddCamera(Camera* camera)
{
    const int32_t id = camera->GetInstanceID();
    if (m_InsideRender)
    {
        // The later call wins: adding cancels a waiting removal, and RemoveCamera cancels a
        // waiting addition. An ID queued twice does no harm, since the real insertion first takes
        // out earlier entries.
        RemoveAllOf(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    RemoveAllOf(m_CamerasToAdd, id);
    RemoveAllOf(m_CamerasToRemove, id);
    // Taken out of both lists first, so adding a listed camera again re-sorts it after a change of
    // depth, or moves it to the other list after a change of target.
    RemoveAllOf(m_Cameras, id);
    RemoveAllOf(m_OffscreenCameras, id);

    CameraList& list = camera->GetTargetTexture() != nullptr ? m_OffscreenCameras : m_Cameras;
    // Before the first live camera of strictly greater depth: equal depths keep their order of
    // addition, and ids of destroyed cameras are passed over.
    const float depth = camera->GetDepth();
    // With listed depths 0, 1, 1, 2, a new camera of depth 1 goes in just before the 2.
    auto at = std::find_if(list.begin(), list.end(), [depth](int32_t other) {
        const Camera* listed = ResolveCamera(other);
        return listed != nullptr && listed->GetDepth() > depth;
    });
    list.insert(at, id);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int32_t id = camera->GetInstanceID();
    RemoveAllOf(m_CamerasToAdd, id);
    RemoveAllOf(m_CamerasToRemove, id);
    if (m_InsideRender)
        m_CamerasToRemove.push_back(id);
    else
    {
        RemoveAllOf(m_Cameras, id);
        RemoveAllOf(m_OffscreenCameras, id);
    }
    // The current camera must not stay on a removed one, so it falls back to the first on-screen
    // camera, or to none.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras[0];
}

void RenderManager::AddRemoveCamerasDelayed()
{
    // Removals first, so a camera removed and added again in one pass ends up listed.
    CameraList toRemove(kMemTempAlloc);
    // Swapped out before the walk, because AddCamera below edits both queues itself.
    toRemove.swap(m_CamerasToRemove);
    for (int32_t id : toRemove)
    {
        RemoveAllOf(m_Cameras, id);
        RemoveAllOf(m_OffscreenCameras, id);
    }
    CameraList toAdd(kMemTempAlloc);
    toAdd.swap(m_CamerasToAdd);
    for (int32_t id : toAdd)
    {
        // Callers clear m_InsideRender first; with it still set, AddCamera would only queue the
        // camera again.
        if (Camera* camera = ResolveCamera(id))
            AddCamera(camera);
    }
}

void RenderManager::RenderOneCamera(Camera& camera)
{
    CullingOutput output;
    if (camera.GetEnabled())
        Camera::Cull(camera, output);
    // Scripts run during culling may have switched the camera off.
    if (camera.GetEnabled())
        Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    // Runs even when the render was skipped, so the culling output is finished on every path.
    output.FinishRender();
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRender = true;
    // The lists do not change while inside a render, so walking a copy is only a guard against
    // a camera destroyed in a callback shifting the walk.
    CameraList walk(kMemTempAlloc);
    walk.assign(m_OffscreenCameras.begin(), m_OffscreenCameras.end());
    for (int32_t id : walk)
    {
        Camera* camera = ResolveCamera(id);
        if (camera == nullptr)
        {
            m_CurrentCamera = 0;
            continue;
        }
        m_CurrentCamera = id;
        RenderOneCamera(*camera);
    }
    // Still inside the render: cameras that the captures add or remove wait like the others.
    if (ReflectionProbes* probes = GetReflectionProbes())
        probes->Update();
    m_InsideRender = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::RenderCameras(int displayIndex)
{
    RenderOnscreenCameras(displayIndex);
}

void RenderManager::RenderAllCamerasBatch()
{
    // Off-screen cameras go first, so on-screen ones can show their textures from the same batch.
    // Cameras added meanwhile are listed before the second walk begins.
    RenderOffscreenCameras();
    RenderOnscreenCameras(kAnyDisplay);
}

// kAnyDisplay renders every live camera, 0 those whose target display is 0, and any other index
// none.
void RenderManager::RenderOnscreenCameras(int displayIndex)
{
    m_InsideRender = true;
    CameraList walk(kMemTempAlloc);
    walk.assign(m_Cameras.begin(), m_Cameras.end());
    for (int32_t id : walk)
    {
        Camera* camera = ResolveCamera(id);
        if (camera == nullptr)
        {
            m_CurrentCamera = 0;
            continue;
        }
        // Only display 0 is active on this platform.
        if (displayIndex != kAnyDisplay && (displayIndex != 0 || camera->GetTargetDisplay() != displayIndex))
            continue;
        RendererScene* scene = GetRendererScenePtr();
        if (scene != nullptr)
            scene->RebindOcclusionIfDirty();
        m_CurrentCamera = id;
        RenderOneCamera(*camera);
        // Waits until the camera's culling output is finished, so renderers are not taken out of
        // the scene while that output is in use.
        if (scene != nullptr)
            scene->ApplyPendingRemovals();
    }
    m_InsideRender = false;
    AddRemoveCamerasDelayed();
}

int Renderable::AddAsRenderNode(RenderNodeQueue& queue, int renderQueue)
{
    const int index = queue.AddNode();
    RenderNode& node = queue.GetNode(index);
    node.flags = kRenderNodeCustomRenderable;
    node.renderQueue = renderQueue;
    // The node keeps a plain pointer, so the renderable has to outlive the queue's use of it.
    node.renderable = this;
    return index;
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int renderQueue)
{
    m_Renderables.emplace(renderQueue, renderable);
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    // The container is keyed by render queue, so finding a renderable means checking every entry;
    // it is dropped from all queues it was added under. The renderable itself is not deleted.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    // Walk a moved-out list: each node goes back before its call, so behaviours that unlink
    // themselves are skipped and behaviours linked meanwhile wait for the next walk.
    List<MonoBehaviour> pending;
    // Linking a node into one list takes it out of the other, which is what lets both loops end.
    while (!m_OnRenderObjectReceivers.empty())
        pending.push_back(*m_OnRenderObjectReceivers.First());
    while (!pending.empty())
    {
        ListNode<MonoBehaviour>& node = *pending.First();
        m_OnRenderObjectReceivers.push_back(node);
        node.GetOwner()->RenderObject();
    }
}

void RenderManager::UpdateCameraAspects()
{
    // Covers the on-screen list alone; cameras with a target texture are not touched here.
    for (int32_t id : m_Cameras)
    {
        if (Camera* camera = ResolveCamera(id))
            camera->UpdateImplicitAspect();
    }
}

void RenderManager::OnRenderTextureReleased(RenderSurfaceBase* surface, RenderTexture* texture)
{
    // A copy is walked because a camera that changes its target in response may be registered
    // again, which would edit the list.
    CameraList walk(kMemTempAlloc);
    walk.assign(m_OffscreenCameras.begin(), m_OffscreenCameras.end());
    for (int32_t id : walk)
    {
        if (Camera* camera = ResolveCamera(id))
            camera->OnTargetReleased(surface, texture);
    }
}

Camera* RenderManager::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void InitializeRenderManager()
{
    if (gRenderManager != nullptr)
        return;
    gRenderManager = new RenderManager();
    // Created after the manager and destroyed before it, so the manager exists for the halo
    // manager's whole life.
    CreateHaloManager();
}

void CleanupRenderManager()
{
    DestroyHaloManager();
    delete gRenderManager;
    gRenderManager = nullptr;
}

// Valid only between InitializeRenderManager and CleanupRenderManager; code that may run outside
// that span uses GetRenderManagerPtr and checks for null.
RenderManager& GetRenderManager()
{
    return *gRenderManager;
}

RenderManager* GetRenderManagerPtr()
{
    return gRenderManager;
}

void RenderManager::ClearCameraIntermediateRenderers()
{
    for (const CameraList* cameras : {&m_OffscreenCameras, &m_Cameras})
        for (int32_t id : *cameras)
            if (Camera* camera = ResolveCamera(id))
                camera->GetIntermediateRenderers().Clear(0);
}

void RenderManager::UpdateWithoutRendering()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->UpdateDirtyBounds();
    ClearCameraIntermediateRenderers();
}

// The scene and the manager are checked separately, so this can be called when either one does not
// exist.
void ClearAllIntermediateRenderers()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
    if (gRenderManager != nullptr)
        gRenderManager->ClearCameraIntermediateRenderers();
}
