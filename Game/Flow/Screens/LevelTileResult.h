#pragma once

#include "Game/Flow/Screens/SpriteByIndex.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// A completed level tile's result: best time, medals and the three goal marks, each goal revealed
// by its own animation whose closing event calls `OnAnimationFinished`.
struct LevelTileResult : RadirEngine::MonoBehaviour
{
    using Continuation = RadirEngine::Events::EventAction<>;
    static constexpr const char* kGoalMissingBools[3] = {"GoalAMissing", "GoalBMissing", "GoalCMissing"};
    static constexpr const char* kGoalTriggers[3] = {"GoalA", "GoalB", "GoalC"};
    static constexpr const char* kPendingError = "LevelTileResult: a goal reveal started while another was pending.";

    SpriteByIndex* medals;
    RadirEngine::UI::Text* timeText;
    RadirEngine::Animator* animator;
    float time;
    Continuation* pending;

    void SetMedals(int32_t n);
    // "-m:ss.mmm" for a negative time; milliseconds are rounded on the whole value, so a fraction of
    // 0.9995 or more carries into the seconds.
    void SetTime(float t);
    float get_Time() const { return time; }
    // Goal 0, 1 or 2 (A, B, C).
    void SetGoalMissing(int32_t goal, bool missing);
    void RevealGoal(int32_t goal, Continuation* then);
    void OnAnimationFinished();
};
RADIR_MANAGED_TYPE(LevelTileResult);
} // namespace Game
