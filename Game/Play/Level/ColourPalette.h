#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"

#include <cstdint>

namespace Game
{
// Publishes the level's palette as global shader properties: one colour (scaled whole, alpha
// included, by the intensity) and two numbers. Two palettes overwrite each other; the last wins.
struct ColourPalette : RadirEngine::MonoBehaviour
{
    // The level's shaders declare these.
    static constexpr const char* kColourProperty = "_PaletteColour";
    static constexpr const char* kValue1Property = "_PaletteValue1";
    static constexpr const char* kValue2Property = "_PaletteValue2";

    RadirEngine::Color colour;
    float intensity;
    float value1;
    float value2;
    int32_t colourId;
    int32_t value1Id;
    int32_t value2Id;

    void Construct();
    void Apply();
    void Awake();
    void Start() { Apply(); }
    // Values changed by an animation or a script reach the shaders the same frame.
    void LateUpdate() { Apply(); }
};
RADIR_MANAGED_TYPE(ColourPalette);
} // namespace Game
