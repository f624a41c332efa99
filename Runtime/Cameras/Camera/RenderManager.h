#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>
#include <map>

class Camera;
class MonoBehaviour;
class RenderNodeQueue;
struct CullingOutput;
struct RenderSurfaceBase;
class RenderTexture;
struct ShaderPassContext;

// Something drawn at a render-queue position of every camera (halos, projectors).
class Renderable
{
public:
    virtual ~Renderable() = default;
    // Appends a zeroed node marked as a custom renderable, holding the queue value and this
    // renderable; its index.
    virtual int AddAsRenderNode(RenderNodeQueue& queue, int renderQueue);
    virtual void RenderRenderable(const CullingOutput& output, ShaderPassContext& context) = 0;
};

// The registry of enabled cameras in two depth-ordered lists (on-screen, and cameras with a
// target texture), the current camera, the camera-list changes queued while cameras render, the
// render-queue-ordered renderables and the behaviours that get "OnRenderObject". Lists hold
// instance ids, so a destroyed camera resolves to null and is passed over.
//
// Threads: main thread only; culling jobs never touch the lists.
class RenderManager
{
public:
    using CameraList = dynamic_array<int32_t>;

    RenderManager();

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddRemoveCamerasDelayed();
    void RenderOffscreenCameras();
    void RenderCameras(int displayIndex);
    // A run without a display (batch mode): the off-screen cameras, then every on-screen camera
    // whatever display it targets.
    void RenderAllCamerasBatch();

    void AddCameraRenderable(Renderable* renderable, int renderQueue);
    void RemoveCameraRenderable(Renderable* renderable);
    const std::multimap<int, Renderable*>& GetRenderables() const { return m_Renderables; }

    // Script behaviours with "OnRenderObject" link their own nodes in (at the front) and unlink
    // them when they leave their managers or die.
    List<MonoBehaviour>& GetOnRenderObjectReceivers() { return m_OnRenderObjectReceivers; }
    void InvokeOnRenderObjectCallbacks();

    void UpdateCameraAspects();
    // A frame that draws nothing still settles the scene's moved bounds and drops the cameras'
    // one-frame renderers, so neither piles up until the next drawn frame.
    void UpdateWithoutRendering();
    void ClearCameraIntermediateRenderers(); // off-screen cameras, then on-screen
    void OnRenderTextureReleased(RenderSurfaceBase* surface, RenderTexture* texture);

    Camera* GetCurrentCamera() const;
    int32_t GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera);
    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsInsideRender() const { return m_InsideRender; }

private:
    void RenderOneCamera(Camera& camera);
    static constexpr int kAnyDisplay = -1;
    void RenderOnscreenCameras(int displayIndex);

    int32_t m_CurrentCamera = 0;
    CameraList m_Cameras;
    CameraList m_OffscreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRender = false;
    std::multimap<int, Renderable*> m_Renderables;
    List<MonoBehaviour> m_OnRenderObjectReceivers;
};

void InitializeRenderManager();
void CleanupRenderManager();
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
// Empties the renderer scene's one-frame renderers and those of every listed camera (off-screen,
// then on-screen): after each frame, and on graphics device events.
void ClearAllIntermediateRenderers();
