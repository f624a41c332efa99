#pragma once

#include <cstdint>

// One input sample point of a system as the GI debug textures read it (11 words): an id word
// (0x1000000 with the low 24 bits of the kit's lit-point word), the lit colour with alpha 1, and
// the kit's six words of debug data. EnlightenRuntimeManager's debug-texture operations build
// these (GIDebugTextures.cpp).
struct GIInputPointRecord
{
    uint32_t id = 0;
    float colour[4] = {};
    uint32_t debug[6] = {};
};
static_assert(sizeof(GIInputPointRecord) == 44);
