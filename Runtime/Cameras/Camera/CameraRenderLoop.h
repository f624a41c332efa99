#pragma once

class Camera;
class RenderTexture;
class RenderingCommandBuffer;
struct CullingOutput;
struct RenderLoopContext;
struct ShaderPassContext;
namespace Radir
{
class Material;
}

// The render loop of a rendering path. Without one the camera clears its target, so a frame still
// shows its background. The camera itself calls the "OnRenderObject" behaviours after the loop.
using CameraRenderLoopFunction = void (*)(int renderingPath, CullingOutput& output, Camera& camera);

// What the cameras reach in the render loops, which sit above them; installed by
// RegisterRenderLoops. A missing entry does nothing (a camera made without one has no loop state,
// a command buffer list refuses buffers). Main thread.
struct RenderLoopHooks
{
    CameraRenderLoopFunction renderLoop = nullptr;
    // The camera's render-loop state, made with the camera and deleted with it.
    RenderLoopContext* (*createContext)(Camera& camera) = nullptr;
    void (*deleteContext)(RenderLoopContext* context) = nullptr;
    void (*releaseBuiltinRenderTextures)(RenderLoopContext& context) = nullptr;
    void (*renderImageEffects)(RenderLoopContext& context, RenderTexture* targetTexture, bool opaqueOnly) = nullptr;
    Radir::Material* (*getSkyboxMaterial)(const Camera& camera) = nullptr;
    void (*renderSkybox)(Radir::Material* material, const Camera& camera) = nullptr;
    // The command buffers that the cameras' and lights' lists hold.
    RenderingCommandBuffer* (*copyCommandBuffer)(const RenderingCommandBuffer& source) = nullptr;
    void (*retainCommandBuffer)(RenderingCommandBuffer& buffer) = nullptr;
    void (*releaseCommandBuffer)(RenderingCommandBuffer& buffer) = nullptr;
    void (*executeCommandBuffer)(RenderingCommandBuffer& buffer, ShaderPassContext& globals) = nullptr;
    void (*releaseCommandBufferTemporaries)(RenderingCommandBuffer& buffer) = nullptr;
};
void SetRenderLoopHooks(const RenderLoopHooks& hooks);
const RenderLoopHooks& GetRenderLoopHooks();

// Replaces the table's render loop alone (tests run loops of their own).
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function);
void DoRenderLoop(int renderingPath, CullingOutput& output, Camera& camera);
