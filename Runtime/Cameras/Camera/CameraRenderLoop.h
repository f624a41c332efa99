#pragma once

class Camera;
class RenderTexture;
class Matrix4x4f;
class RenderingCommandBuffer;
class Shader;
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
    // The sky under the current matrices (the GI environment capture): the cube face one pass of
    // a six-pass sky draws, or the whole sky.
    void (*drawSkyboxFacePass)(Radir::Material& material, int pass) = nullptr;
    void (*drawSkybox)(Radir::Material& material) = nullptr;
    // The command buffers that the cameras' and lights' lists hold.
    RenderingCommandBuffer* (*copyCommandBuffer)(const RenderingCommandBuffer& source) = nullptr;
    void (*retainCommandBuffer)(RenderingCommandBuffer& buffer) = nullptr;
    void (*releaseCommandBuffer)(RenderingCommandBuffer& buffer) = nullptr;
    void (*executeCommandBuffer)(RenderingCommandBuffer& buffer, ShaderPassContext& globals) = nullptr;
    void (*releaseCommandBufferTemporaries)(RenderingCommandBuffer& buffer) = nullptr;
    // The visible renderers' shadow-caster passes (the replacement's when given) into the active
    // target, for the camera depth texture.
    void (*renderDepthPass)(
        const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader* replacement, ShaderPassContext& globals)
        = nullptr;
    // The visible renderers drawn with the subshaders of `replacement` their tag values match.
    void (*renderReplacementPass)(const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader& replacement,
        const char* tagName, ShaderPassContext& globals)
        = nullptr;
};
void SetRenderLoopHooks(const RenderLoopHooks& hooks);
const RenderLoopHooks& GetRenderLoopHooks();

// The real-time GI module's per-camera update (its debug view), run by Camera::DoRender after the
// post-render messages for standalone renders and enabled cameras; installed by the module.
using CameraGIUpdateFunction = void (*)(Camera& camera);
void SetCameraGIUpdateFunction(CameraGIUpdateFunction function);
CameraGIUpdateFunction GetCameraGIUpdateFunction();

// Replaces the table's render loop alone (tests run loops of their own).
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function);
void DoRenderLoop(int renderingPath, CullingOutput& output, Camera& camera);
