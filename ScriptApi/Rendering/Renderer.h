#pragma once

#include "ScriptApi/Core/Component.h"

#include <cstdint>

namespace RadirEngine
{
struct Material;

// Whether a renderer casts shadows.
enum class ShadowCastingMode : int32_t
{
    Off = 0,
    On = 1,
    TwoSided = 2,
    ShadowsOnly = 3,
};
RADIR_MANAGED_TYPE(ShadowCastingMode);

// What every renderer shares with scripts: its material, shadows and draw order among sprites.
struct Renderer : Component
{
    bool get_enabled();
    void set_shadowCastingMode(ShadowCastingMode mode);
    void set_receiveShadows(bool receive);
    // The renderer's own copy of its first material, made on first ask.
    Material* get_material();
    Material* get_sharedMaterial();
    void set_sharedMaterial(Material* material);
    void set_sortingLayerName(managed::String* name);
    int32_t get_sortingLayerID();
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t order);
};
RADIR_MANAGED_TYPE(Renderer);
} // namespace RadirEngine
