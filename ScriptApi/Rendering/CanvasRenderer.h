#pragma once

#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"

#include <cstdint>

namespace RadirEngine
{
struct Material;
struct Texture;

// One UI element's colour, clipping, materials and texture, drawn by its canvas.
struct CanvasRenderer : Component
{
    void SetColor(Color color);
    Color GetColor();
    void EnableRectClipping(Rect rect);
    void DisableRectClipping();
    void set_hasPopInstruction(bool value);
    int32_t get_materialCount();
    void set_materialCount(int32_t value);
    void SetMaterial(Material* material, int32_t index);
    // Slot 0 and the texture; the material count becomes at least 1.
    void SetMaterial(Material* material, Texture* texture);
    void set_popMaterialCount(int32_t value);
    void SetPopMaterial(Material* material, int32_t index);
    void SetTexture(Texture* texture);
    void Clear();
    bool get_cull();
    void set_cull(bool value);
    int32_t get_absoluteDepth();
    bool get_hasMoved();
};
RADIR_MANAGED_TYPE(CanvasRenderer);
} // namespace RadirEngine
