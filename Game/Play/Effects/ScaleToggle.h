#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Enlarges its object or gives it back its plain size (calls wired in the scenes).
struct ScaleToggle : RadirEngine::MonoBehaviour
{
    static constexpr float kLarge = 1.5f;

    void Enlarge();
    void Restore();
};
RADIR_MANAGED_TYPE(ScaleToggle);
} // namespace Game
