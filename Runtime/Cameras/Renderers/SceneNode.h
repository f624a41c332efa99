#pragma once

#include <cstdint>

class BaseRenderer;

// Index of a node in the renderer scene; -1: the renderer is not in the scene.
using SceneHandle = int32_t;
constexpr SceneHandle kInvalidSceneHandle = -1;

// What culling needs of one renderer without touching the renderer object. A null renderer marks
// an empty slot (a removed static node, or a placeholder for an absent static object).
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0; // the game object's layer, 0..31
    int32_t occlusionIndex = -1; // index among the bound occlusion data's static objects
    int16_t lodSet = 0;
    int16_t lodGroup = 0;
    int32_t lodMask = 0; // bit i: the renderer is in LOD level i of its group; 0: no LOD group
    uint8_t needsWillRenderMessage = 0; // the game object wants "OnWillRenderObject"
    uint8_t boundsDirty = 0; // the handle is queued in the dirty-bounds list
    uint8_t pendingRemoval = 0; // removed while the scene was locked; culling skips it
};
static_assert(sizeof(SceneNode) == 32);
