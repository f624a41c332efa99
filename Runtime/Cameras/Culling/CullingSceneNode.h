#pragma once

#include <cstdint>

class BaseRenderer;

// What culling reads of one renderer-scene node; the scene keeps the bounds in a parallel array.
struct SceneNode
{
    BaseRenderer* renderer = nullptr; // null: an empty slot
    int32_t layer = 0;
    int32_t occlusionIndex = -1;
    int16_t lodSet = 0;
    int16_t lodGroup = 0;
    int32_t lodMask = 0; // 0: no LOD group controls the renderer
    uint8_t needsWillRenderMessage = 0;
    uint8_t boundsDirty = 0;
    uint8_t pendingRemoval = 0;
};
