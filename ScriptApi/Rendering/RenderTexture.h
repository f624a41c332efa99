#pragma once

#include "ScriptApi/Rendering/RenderBuffer.h"
#include "ScriptApi/Rendering/Texture.h"

#include <cstdint>

namespace RadirEngine
{
// Colour layouts of render textures; the values are the engine's.
enum class RenderTextureFormat : int32_t
{
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    ARGB2101010 = 8,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    ARGBInt = 17,
    RGInt = 18,
    RInt = 19,
    BGRA32 = 20,
};
RADIR_MANAGED_TYPE(RenderTextureFormat);

// Whether a render texture converts between sRGB and linear; Default follows the project's
// colour space.
enum class RenderTextureReadWrite : int32_t
{
    Default = 0,
    Linear = 1,
    sRGB = 2,
};
RADIR_MANAGED_TYPE(RenderTextureReadWrite);

// A texture the engine draws into. Its surfaces are made on the device when first needed;
// shape setters are refused (with a logged error) once they exist.
struct RenderTexture : Texture
{
    void Construct(int32_t width, int32_t height, int32_t depth);
    void ConstructWithFormat(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format);
    void ConstructFull(
        int32_t width, int32_t height, int32_t depth, RenderTextureFormat format, RenderTextureReadWrite readWrite);

    int32_t get_width();
    void set_width(int32_t width);
    int32_t get_height();
    void set_height(int32_t height);
    void set_depth(int32_t bits);
    void set_format(RenderTextureFormat format);
    void set_antiAliasing(int32_t samples);
    void set_isPowerOfTwo(bool value);
    void DiscardContents();
    RenderBuffer GetColorBufferValue();
    RenderBuffer GetDepthBufferValue();

    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
        RenderTextureFormat format, RenderTextureReadWrite readWrite, int32_t antiAliasing);
    static RenderTexture* GetTemporaryDefault(int32_t width, int32_t height, int32_t depthBuffer);
    static RenderTexture* GetTemporaryWithFormat(
        int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format);
    static void ReleaseTemporary(RenderTexture* temp);

    static void Internal_CreateRenderTexture(RenderTexture* self);
    static int32_t Internal_GetWidth(RenderTexture* self);
    static void Internal_SetWidth(RenderTexture* self, int32_t width);
    static int32_t Internal_GetHeight(RenderTexture* self);
    static void Internal_SetHeight(RenderTexture* self, int32_t height);
    static void Internal_SetSRGBReadWrite(RenderTexture* self, bool sRGB);
    static void INTERNAL_CALL_DiscardContents(RenderTexture* self);
    void GetColorBuffer(RenderBuffer* buffer);
    void GetDepthBuffer(RenderBuffer* buffer);
};
RADIR_MANAGED_TYPE(RenderTexture);
} // namespace RadirEngine
