#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Text/Text.h"

namespace Game
{
// One goal line of the pause panel: a mark when achieved, the pickup count while not, and an
// extra mark.
struct GoalRow : RadirEngine::MonoBehaviour
{
    RadirEngine::Behaviour* achievedMark;
    RadirEngine::UI::Text* countText;
    RadirEngine::Behaviour* extraMark;

    void SetAchieved(bool achieved);
    // An empty text hides the count.
    void SetCountText(managed::String* text);
    void SetExtraMark(bool shown);
};
RADIR_MANAGED_TYPE(GoalRow);
} // namespace Game
