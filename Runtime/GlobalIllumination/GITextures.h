#pragma once

#include <cstdint>

class Cubemap;
class Texture2D;

// The GI texture types: what a GI texture shows, which selects its encoding and filtering.
enum GITextureType : int32_t
{
    kGITextureTypeNone = 0,
    kGITextureTypeAlbedo = 1,
    kGITextureTypeEmissive = 2,
    kGITextureTypeIrradiance = 3,
    kGITextureTypeDirectionality = 4,
    kGITextureTypeInputLighting = 7,
};

// A square-or-not RGBA32 texture without mips, zero-filled and uploaded, readable afterwards:
// types 2 and 3 are RGBM (usage mode 2) in gamma space, the others usage 0 in linear space;
// types 0, 1, 2 and 7 are point-filtered.
Texture2D* CreateGITexture2D(int32_t width, int32_t height, int32_t type, const char* name);
// "Radir GI cubemap": six zero-filled RGBM faces, trilinear.
Cubemap* CreateGICubemap(int32_t size, bool mipmaps);
