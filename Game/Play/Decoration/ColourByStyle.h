#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
// Picks a material's colour by the level's style variant: the default without a layout, A for
// variant 0, B for variant 1, nothing for any other.
struct ColourByStyle : RadirEngine::MonoBehaviour
{
    static constexpr const char* kColourProperty = "_Color";

    RadirEngine::Color defaultColour;
    RadirEngine::Color colourA;
    RadirEngine::Color colourB;
    RadirEngine::Material* targetMaterial;

    void Construct() { defaultColour = {1.0f, 1.0f, 1.0f, 1.0f}; }
    void Start();
};
RADIR_MANAGED_TYPE(ColourByStyle);
} // namespace Game
