#pragma once

#include <cstdint>

// One texture of SetTextures: the unit it is bound on and the sampler unit of back ends with
// separate samplers.
struct GfxTextureBinding
{
    int32_t textureUnit = 0;
    int32_t samplerUnit = 0;
    int32_t textureID = 0;
};
