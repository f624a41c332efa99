#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// A goal count on a screen, with a bump animation whose end event is raised as `BumpFinished`.
struct GoalCounter : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    static constexpr const char* kBumpTrigger = "Bump";

    RadirEngine::Animator* animator;
    RadirEngine::UI::Text* label;
    int32_t value;
    Handler* BumpFinished;

    void SetValue(int32_t v);
    int32_t Value() const { return value; }
    void Bump();
    // The animation event at the end of the bump.
    void OnBumpFinished();
    void add_BumpFinished(Handler* handler);
    void remove_BumpFinished(Handler* handler);
};
RADIR_MANAGED_TYPE(GoalCounter);
} // namespace Game
