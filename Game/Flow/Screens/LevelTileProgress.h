#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

namespace Game
{
// An open level tile's progress bar: a filled image.
struct LevelTileProgress : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Image* fill;
    float value;

    void SetFill(float x);
    float get_Fill() const { return value; }
};
RADIR_MANAGED_TYPE(LevelTileProgress);
} // namespace Game
