#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// A locked level tile's lock: the goal lock with the number of goals still needed, or the plain
// lock when the previous level is what is missing.
struct LevelTileLock : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Text* countText;
    RadirEngine::GameObject* goalsMarker;
    RadirEngine::GameObject* plainMarker;

    // Negative shows neither lock.
    void SetGoalsRequired(int32_t n);
};
RADIR_MANAGED_TYPE(LevelTileLock);
} // namespace Game
