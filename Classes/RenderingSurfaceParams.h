#pragma once

#include <cstdint>

// The values a display's rendering surface is rebuilt with.
struct RenderingSurfaceParams
{
    int32_t sampleCount;
    int32_t renderWidth;
    int32_t renderHeight;
    int32_t srgb;
    int32_t noDepthAndStencil;
    int32_t useTextureCache;
};
static_assert(sizeof(RenderingSurfaceParams) == 24, "render plug-ins read the six values as laid out");
