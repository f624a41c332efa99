#pragma once

#include <cstdint>

struct GraphicsCaps;

// The size and format of one light's shadow map, chosen before its casters are culled.
struct ShadowMapShape
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 3;
    bool isCube = false;
};

// What the size depends on: the light type (0 spot, 1 directional, 2 point, others get a fixed
// size), the camera's viewport in pixels and the fractions of it the light covers on screen.
struct ShadowMapSizeRequest
{
    int lightType = 1;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float extentX = 1.0f;
    float extentY = 1.0f;
    int resolutionShift = 0; // 3 - the light's shadow resolution
    int cascadeCount = 1;
};

// The next power of two at or above n (n itself when it is one).
uint32_t NextShadowMapPowerOfTwo(uint32_t n);
// Square size from the table of light types, shifted and clamped; big devices (480 MB or more)
// get the larger maximum.
int CalculateShadowMapSize(const ShadowMapSizeRequest& request, const GraphicsCaps& caps);
// Size, cube flag and format; false when the device cannot render this light's map at all.
bool ChooseShadowMapShape(const ShadowMapSizeRequest& request, const GraphicsCaps& caps, ShadowMapShape& shape);
// Halves the map until its estimated memory fits 0.3 of the free video memory; false when it
// would have to shrink below 5 x 5. `usedBytes` is what render textures and the screen hold.
bool FitShadowMapToMemoryBudget(ShadowMapShape& shape, const GraphicsCaps& caps, int64_t usedBytes);
