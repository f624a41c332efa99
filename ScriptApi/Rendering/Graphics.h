#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/RenderBuffer.h"

#include <cstdint>

namespace RadirEngine
{
struct Material;
struct RenderTexture;
struct Texture;

// The face of a cube map to draw into; Unknown for other textures.
enum class CubemapFace : int32_t
{
    Unknown = -1,
    PositiveX = 0,
    NegativeX = 1,
    PositiveY = 2,
    NegativeY = 3,
    PositiveZ = 4,
    NegativeZ = 5,
};
RADIR_MANAGED_TYPE(CubemapFace);

// A texture drawn into a screen rectangle, as the immediate-mode GUI prepares it.
struct InternalDrawTextureArguments
{
    Rect screenRect;
    Texture* texture;
    Rect sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    Color32 color;
    Material* mat;
};
static_assert(sizeof(InternalDrawTextureArguments) == 72, "the engine's record");
RADIR_MANAGED_TYPE(InternalDrawTextureArguments);

// Where scripts draw (a render texture's surfaces, or the screen for none) and blits through a
// material.
struct Graphics : managed::Object
{
    static void SetRenderTarget(RenderTexture* rt);
    static void SetRenderTargetMip(RenderTexture* rt, int32_t mipLevel);
    static void SetRenderTargetFace(RenderTexture* rt, int32_t mipLevel, CubemapFace face);
    static void SetRenderTargetBuffers(RenderBuffer colorBuffer, RenderBuffer depthBuffer);
    static void SetRenderTargetBuffersMip(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel);
    static void SetRenderTargetBuffersFace(
        RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, CubemapFace face);

    // The source into the destination (null: the screen) through every pass of the material, or
    // through one; a null material raises an argument exception.
    static void Blit(Texture* source, RenderTexture* dest, Material* mat);
    static void BlitPass(Texture* source, RenderTexture* dest, Material* mat, int32_t pass);

    // Null texture or material pass through (the built-in GUI material draws then).
    static void DrawTexture(InternalDrawTextureArguments* arguments);

    static void Internal_SetNullRT();
    static void Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT);
    static void Internal_SetRTSimple(RenderBuffer* color, RenderBuffer* depth, int32_t mip, CubemapFace face);
};
RADIR_MANAGED_TYPE(Graphics);
} // namespace RadirEngine
