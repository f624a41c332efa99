#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Selects its own object for keyboard and controller navigation whenever it is enabled.
struct SelectOnEnable : RadirEngine::MonoBehaviour
{
    void OnEnable();
};
RADIR_MANAGED_TYPE(SelectOnEnable);
} // namespace Game
