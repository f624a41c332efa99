#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/RenderLoops/RenderObject.h"

#include <cstdint>

class Camera;
class RenderTexture;
class Shader;
struct CullingOutput;
struct ShadowCullData;

constexpr int kBuiltinRenderTextureCount = 15;

// One camera's render-loop state, created with the camera and reused every frame, so the object
// lists keep their capacity. Main thread.
struct RenderLoopContext
{
    explicit RenderLoopContext(Camera& owner) : camera(&owner) { }

    Camera* camera;
    CullingOutput* cullResults = nullptr;
    ShadowCullData* shadowCullData = nullptr;
    void* shadowMapCache = nullptr;
    Matrix4x4f worldToCamera;
    Rectf viewport;
    Vector3f cameraPosition;
    bool orthographicSort = false;
    bool renderSubset = false;
    bool hasReplacement = false;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    int queueBegin = 0;
    int queueEnd = 5000;
    dynamic_array<RenderObject> opaqueObjects;
    dynamic_array<RenderObject> transparentObjects;
    RenderTexture* builtinTextures[kBuiltinRenderTextureCount] = {};
};

// A camera's built-in texture of a command's type: 1 the active render texture, 2 the camera's
// current target, 3..14 the render loop's table; null for none.
RenderTexture* GetBuiltinRenderTexture(Camera& camera, int type);
void SetBuiltinRenderTexture(RenderLoopContext& context, int type, RenderTexture* texture);
// Returns the table's textures to the temporary pool and empties it.
void ReleaseBuiltinRenderTextures(RenderLoopContext& context);

RenderLoopContext* CreateRenderLoopContext(Camera& camera);
// Null is accepted.
void DeleteRenderLoopContext(RenderLoopContext* context);
// The per-frame camera values; empties both object lists and the built-in texture slots.
void PrepareRenderLoopContext(RenderLoopContext& context, bool renderSubset, bool hasReplacement);

// One render object per material slot of each visible renderer (none for shadows-only ones), into
// the opaque list up to queue 2500 and the transparent list above it.
void BuildRenderObjects(RenderLoopContext& context, const CullingOutput& output);
// Renders one camera: render objects from the visible renderers, split at queue 2500, the opaque
// list through the rendering path's loop (deferred shading for path 3 and the light pre-pass for
// path 2, whose leftovers are then drawn forward; forward otherwise) and the transparent list
// through the forward loop.
void DoRenderLoop(RenderLoopContext& context, int renderingPath, CullingOutput& output, void* shadowMapCache,
    bool renderSubset);
// One image-effect step: the opaque-only effects after the opaque pass, or the final effects into
// `targetTexture` after the camera rendered, between their camera events. A camera drawing straight
// to the back buffer grabs the screen into the effects' source first.
void RenderImageEffects(RenderLoopContext& context, RenderTexture* targetTexture, bool opaqueOnly);
// The objects a deferred or pre-pass loop hands back, drawn forward (without fog on the deferred
// path), then into that loop's depth textures.
void RenderForwardLeftovers(int renderingPath, RenderLoopContext& context, bool depthCopied, RenderTexture* depthTarget,
    RenderTexture* depthNormals, dynamic_array<RenderObject>& leftovers);
// Forward-drawn objects added to the depth target and depth-normals texture of the deferred
// and pre-pass paths, as the camera's depth texture mode asks; the camera's target is set up again
// after each.
void RenderForwardIntoDepthTextures(RenderLoopContext& context, RenderTexture* depthTarget, RenderTexture* depthNormals,
    dynamic_array<RenderObject>& objects, bool depthCopied, bool skipDepth, bool renderToTexture);
// The loop the cameras call; installed by RegisterRenderLoops.
void RenderCameraLoop(int renderingPath, CullingOutput& output, Camera& camera);
