#pragma once

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"

#include <cstdint>

namespace RadirEngine
{
// Pixel layouts of textures; the values are the engine's format ids.
enum class TextureFormat : int32_t
{
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
};
RADIR_MANAGED_TYPE(TextureFormat);

enum class TextureWrapMode : int32_t
{
    Repeat = 0,
    Clamp = 1,
};
RADIR_MANAGED_TYPE(TextureWrapMode);

// The script face of every texture.
struct Texture : Object
{
    int32_t get_width();
    int32_t get_height();
    // A texture's size is fixed once made: both setters always raise System.Exception.
    void set_width(int32_t value);
    void set_height(int32_t value);
    void set_wrapMode(TextureWrapMode mode);
    intptr_t GetNativeTexturePtr();
    static constexpr const char* kNativeTextureIDObsolete = "Use GetNativeTexturePtr instead.";
    int32_t GetNativeTextureID();

    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);
};
RADIR_MANAGED_TYPE(Texture);

// A 2D texture made or loaded by the engine; scripts read and write the pixels of readable ones.
struct Texture2D : Texture
{
    // ARGB32 with mip maps.
    void Construct(int32_t width, int32_t height);
    void CreateWithFormat(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    void ConstructWithColorSpace(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear);

    static Texture2D* get_whiteTexture();
    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixelBilinear(float u, float v);
    void Apply();
    void ApplyMipmaps(bool updateMipmaps);
    void ApplyAndRelease(bool updateMipmaps, bool makeNoLongerReadable);

    static void Internal_Create(Texture2D* self, int32_t width, int32_t height, TextureFormat format, bool mipmap,
        bool linear, intptr_t nativeTexture);
    static void INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color* color);
    static void INTERNAL_CALL_GetPixelBilinear(Texture2D* self, float u, float v, Color* color);
};
RADIR_MANAGED_TYPE(Texture2D);
} // namespace RadirEngine
