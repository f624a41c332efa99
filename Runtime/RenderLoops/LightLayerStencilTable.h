#pragma once

#include <cstdint>

// The stencil bits of the deferred paths: which layers some light leaves out, and the stencil bit
// (3, 2, 1, 0 for the first four such layers, from layer 0 up) that marks objects of each; later
// layers get none and are lit by every light.
struct LightLayerStencilTable
{
    uint32_t layerMask = 0;
    int8_t bitOfLayer[32] = {};
    int count = 0;
};

// The layers at least one light leaves out: the NOT of the AND of the non-zero culling masks of
// the lights; 0 when no light has one.
uint32_t GetLightExcludedLayerMask(const uint32_t* cullingMasks, int count);
// The same over the scene's enabled lights.
uint32_t GetLightExcludedLayerMask();
LightLayerStencilTable BuildLightLayerStencilTable(uint32_t excludedLayerMask);
// The bits of the layers `cullingMask` leaves out that have one; 0 for a mask of all layers.
uint32_t GetExcludedLayerStencilBits(uint32_t cullingMask, const LightLayerStencilTable& table);
