#pragma once

#include "ScriptApi/Core/GameObject.h"

#include <cstdint>

namespace Game
{
// The one layer test of the level's triggers and sensors. The mask has 32 bits, so layers of 32
// and above wrap: layer 33 tests bit 1.
struct LayerRule : managed::Object
{
    static bool IsInLayerMask(int32_t mask, int32_t layer)
    {
        return ((1u << (uint32_t(layer) & 31u)) & uint32_t(mask)) != 0;
    }
    // The layer of the collider's game object; false for a missing collider.
    static bool IsObjectInMask(RadirEngine::Component* component, int32_t mask);
};
RADIR_MANAGED_TYPE(LayerRule);
} // namespace Game
