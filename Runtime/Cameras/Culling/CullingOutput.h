#pragma once

#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/Culling/RendererCullData.h"
#include "Runtime/Cameras/Lights/ForwardObjectLights.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

class BaseRenderer;
class Camera;
class Shader;
struct RetainedSceneCull;
struct ShadowCullData;
namespace Radir
{
class GameObject;
}

constexpr int kRendererTypeCount = 11;

// One visible renderer as the render loops read it: its world bounds, the renderer and its
// level-of-detail fade.
struct VisibleNode
{
    AABB worldBounds;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};


// One camera's culling: filled by Camera::CustomCull and FinishCameraCulling, read by the render,
// finished and destroyed by the caller. Fences are waited for before anything reads results.
//
// Threads: owned by the main thread; the culling and preparation jobs write the visible lists and
// entries between scheduling and the waits in FinishCameraCulling.
struct CullingOutput
{
    CullingOutput();
    ~CullingOutput();
    CullingOutput(const CullingOutput&) = delete;
    CullingOutput& operator=(const CullingOutput&) = delete;

    // Waits for every fence still set; a second call waits for nothing.
    void FinishRender();

    JobWaitHandle cullingFences[2];
    JobWaitHandle preparationFence;
    JobWaitHandle renderLoopFences[2];
    SceneCullingParameters sceneCullParameters;
    CullResults results;
    // The culling camera's last cull, when the scene cull may reuse it.
    RetainedSceneCull* retainedCull = nullptr;
    int32_t sceneNodeCounts[kCullingNodeListCount] = {};

    dynamic_array<VisibleNode> visibleNodes;
    int32_t visibleNodeOffsets[kCullingNodeListCount] = {};
    dynamic_array<BaseRenderer*> willRenderRenderers;
    // Filled only for the renderer types someone listens to.
    dynamic_array<RendererCullData> rendererTypeLists[kRendererTypeCount];

    // Filled by light culling.
    VisibleLights visibleLights;
    // Per visible node, after the cull; destroyed (and waited for) before the lights it reads.
    ForwardObjectLights objectLights;
    ShadowCullData* shadowCullData = nullptr;
    bool shadowDepthTextureNeeded = false;

    int renderingPath = 1;
    bool forwardPath = true;
    bool cullLights = false;
    bool hasOcclusionData = false;
    bool culled = false;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    void* requestExtra[2] = {nullptr, nullptr};
    // A render function that replaces the render loop (cube-map renders), with its user value.
    void (*customRender)(Camera& camera, CullingOutput& output, uint32_t flags) = nullptr;
    void* customRenderData = nullptr;
};

// Clears the visible-light counters and the occlusion objects; no occlusion module exists, so
// there is never a visibility object.
void InitSceneCullingParameters(SceneCullingParameters& parameters);
// One output list per node list, sized for the list's whole count, in temporary memory.
void AllocateCullingIndexArrays(CullResults& results, const SceneCullingParameters& parameters);
void FreeCullingIndexArrays(CullResults& results);
// Runs the scene culling of the camera and prepares the visible-node entries, then the culling
// callbacks and messages, in that order.
void FinishCameraCulling(Camera& camera, CullingOutput& output);
// The game object of a renderer that asked for "OnWillRenderObject" (null for none). The renderer
// components are a library above the cameras: RegisterMeshRendering installs it; without it no
// renderer hears the message.
using RendererGameObjectFunction = Radir::GameObject* (*)(BaseRenderer& renderer);
void SetRendererGameObjectFunction(RendererGameObjectFunction function);
// Hands each renderer type's listeners the culled renderers of that type; types with no culled
// renderer call nobody.
void InvokeRendererTypeCallbacks(Camera& camera, const CullingOutput& output);
