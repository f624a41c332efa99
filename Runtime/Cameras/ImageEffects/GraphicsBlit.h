#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"

#include <cstdint>

class RenderTexture;
class Texture;
struct RenderSurfaceBase;
struct ShaderPassContext;
struct VertexChannelBinding;
namespace Radir
{
class Material;
}

// Drawing one texture into a render target through a material, and the copy between them.
// Main thread, inside camera rendering.

// Applies pass `pass` of the material's active subshader; the channel binding, or null.
const VertexChannelBinding* SetMaterialPass(Radir::Material& material, int pass, ShaderPassContext& context);

// The material of a built-in utility shader found by its name, made on first use with hide flags
// 61 and kept; `cached` holds its instance id. Null while the shader cannot be found.
Radir::Material* GetUtilityMaterial(int32_t& cached, const char* shaderName);
// The material of the "Hidden/BlitCopy" shader, made on first use; null (with an error) while
// the shader cannot be found.
Radir::Material* GetBlitCopyMaterial();

// A full-screen quad into `destination` (null = back buffer) with `source` as "_MainTex"; pass -1
// draws every pass of the material. The destination is bound only when `setTarget` is set, the
// active texture is anti-aliased or random-write targets are bound.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Radir::Material& material, int pass,
    bool setTarget, int face = -1, const Vector2f& scale = Vector2f(1.0f, 1.0f),
    const Vector2f& offset = Vector2f(0.0f, 0.0f));

// The surfaces a blit into `texture` binds; inside an image-effect chain the final target keeps
// the chain source's depth. False when the texture cannot be created.
bool GetBlitSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
void ActivateBlitTarget(RenderTexture* texture, int flags, int face);

// Copies `source` into `destination` with the copy material; without a source, grabs the current
// camera's target rectangle of the screen into `destination`.
void CopyTextureToTarget(Texture* source, RenderTexture* destination);

// The image-effect chain being run (process-wide; saved and restored around every run).
struct ImageFilterChainState
{
    bool active = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
ImageFilterChainState& GetImageFilterChainState();
