/*
 * Fills a completed tile's medals, time and goal marks, and hands control back to the caller when
 * a goal's reveal ends. `RevealGoal` parks the continuation in the single `pending` slot and fires
 * the trigger; `OnAnimationFinished` empties the slot and invokes what it held.
 */
#include "Game/Flow/Screens/LevelTileResult.h"

#include "Game/Flow/Results/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
namespace
{
bool IsGoal(int32_t goal)
{
    return goal >= 0 && goal < 3;
}
} // namespace

void LevelTileResult::SetMedals(int32_t n)
{
    // A count below zero shows index 0: -1 gives 0, 2 gives 2.
    if (SceneSetup::IsLive(medals))
        medals->SetIndex(n > 0 ? n : 0);
}

// The tile's time once showed 12.9996 s as 12 s and 1000 ms: the results' rounding of the whole
// value is used instead of rounding the fraction alone.
void LevelTileResult::SetTime(float t)
{
    // Kept even without a live text, so `get_Time` still answers with it.
    time = t;
    if (SceneSetup::IsLive(timeText))
        timeText->SetText(ResultsScreen::FormatTime(false, t));
}

void LevelTileResult::SetGoalMissing(int32_t goal, bool missing)
{
    if (IsGoal(goal) && SceneSetup::IsLive(animator))
        animator->SetBool(managed::String::NewFromUTF8(kGoalMissingBools[goal]), missing);
}

void LevelTileResult::RevealGoal(int32_t goal, Continuation* then)
{
    if (pending != nullptr)
        RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8(kPendingError));
    // Stored before the trigger fires, so the closing event finds it.
    pending = then;
    if (IsGoal(goal) && SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(kGoalTriggers[goal]));
}

void LevelTileResult::OnAnimationFinished()
{
    // The slot is emptied before the call, so the continuation may start the next reveal itself;
    // clearing it afterwards would wipe that reveal's continuation.
    Continuation* then = pending;
    pending = nullptr;
    if (then != nullptr)
        then->Invoke();
}

RADIR_MANAGED_CLASS(LevelTileResult, RadirEngine::MonoBehaviour, kGameNamespace, "LevelTileResult")
{
    RADIR_FIELD(medals);
    RADIR_FIELD(timeText);
    RADIR_FIELD(animator);
    RADIR_FIELD(time).Private();
    RADIR_FIELD(pending).Private();
    RADIR_METHOD(SetMedals);
    RADIR_METHOD(SetTime);
    RADIR_METHOD(get_Time);
    RADIR_METHOD(SetGoalMissing);
    RADIR_METHOD(RevealGoal);
    RADIR_METHOD(OnAnimationFinished);
}
} // namespace Game
