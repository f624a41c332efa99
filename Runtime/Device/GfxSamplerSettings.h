#pragma once

#include <cstdint>

// What SetTextureParams hands a back end for one texture's sampler.
struct GfxSamplerSettings
{
    int32_t filterMode = 1; // 0 point, 1 bilinear, 2 trilinear
    int32_t wrapMode = 0; // 0 repeat, 1 clamp
    int32_t anisoLevel = 1;
    bool hasMipMap = false;
    int32_t colorSpace = 0; // 1 sRGB texels under linear rendering
    int32_t compareMode = 2; // 0 depth compare, 1 none, 2 leave as it is
    float mipBias = 0.0f;
};
