// The level list's progress reveal: the differences between the saved and the shown records of
// one level, animated one step at a time, each step written to the shown records before it starts
// (so leaving mid-chain never replays a begun step), each ending in its continuation.
#include "Game/Flow/Screens/LevelSelectScreen.h"

#include "Game/Play/SceneSetup.h"

namespace Game
{
// Levels open in order (level i needs i completed levels of its world) and behind their goal
// requirement, counted over all worlds.
int32_t LevelSelectScreen::LevelState(bool useShown, ProgressSet* set, int32_t worldIndex, int32_t level)
{
    WorldRecord* records = set->GetWorld(worldIndex);
    LevelRecord* rec = useShown ? records->GetShownRecord(level) : records->GetRecord(level);
    if (rec->get_Completed())
        return kCompleted;
    const int32_t completedCount = useShown ? records->ShownCompletedCount() : records->CompletedCount();
    if (completedCount < level)
        return kLocked;
    const int32_t goalTotal = useShown ? set->ShownGoalCount() : set->GoalCount();
    return progress->GetLevelDefinition(worldIndex, level)->get_GoalsRequired() <= goalTotal ? kOpen : kLocked;
}

// One level a visit: the first that differs. The unlock search starts at it in any case.
void LevelSelectScreen::RevealChanges(Continuation* onDone)
{
    const int32_t count = tiles != nullptr ? static_cast<int32_t>(tiles->GetLength()) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (progress->GetLevelRecord(world, i)->Equals(progress->GetShownRecord(world, i)))
            continue;
        scroller->SetPosition(scroller->PagePosition(i, spacing), 0.0f);
        RevealLevel(i, LevelSelectStep::Make(this, LevelSelectStep::kRevealUnlocks, i, onDone));
        return;
    }
    if (onDone != nullptr)
        onDone->Invoke();
}

void LevelSelectScreen::RevealLevel(int32_t index, Continuation* onDone)
{
    ProgressSet* set = CurrentSet();
    LevelRecord* rec = progress->GetLevelRecord(world, index);
    LevelRecord* shown = progress->GetShownRecord(world, index);
    LevelTile* tile = SceneSetup::Present(tiles->Data()[index]);
    const int32_t shownState = LevelState(true, set, world, index);
    const int32_t savedState = LevelState(false, set, world, index);
    if (shownState == kOpen && savedState == kOpen && shown->get_Progress() != rec->get_Progress())
    {
        progress->SetShownRecord(
            world, index, shown->WithCompletedAndProgress(rec->get_Completed(), rec->get_Progress()));
        tile->AnimateProgress(
            rec->get_Progress(), LevelSelectStep::Make(this, LevelSelectStep::kRevealLevel, index, onDone));
        return;
    }
    if (shownState == kOpen && savedState == kCompleted)
    {
        progress->SetShownRecord(
            world, index, shown->WithCompletedAndProgress(rec->get_Completed(), rec->get_Progress()));
        tile->AnimateProgress(1.0f, LevelSelectStep::Make(this, LevelSelectStep::kRevealCompletion, index, onDone));
        return;
    }
    if (shownState == kCompleted && savedState == kCompleted)
    {
        for (int32_t goal = 0; goal < LevelRecord::kGoalCount; ++goal)
        {
            if (shown->Goal(goal) || !rec->Goal(goal))
                continue;
            LevelRecord* next = goal == LevelRecord::kGoalA
                ? shown->WithGoalA(true)
                : (goal == LevelRecord::kGoalB ? shown->WithGoalB(true) : shown->WithGoalC(true));
            progress->SetShownRecord(world, index, next);
            goalCounter->SetValue(set->ShownGoalCount());
            goalCounter->Bump();
            tile->RevealGoal(goal, LevelSelectStep::Make(this, LevelSelectStep::kRevealLevel, index, onDone));
            return;
        }
    }
    // Nothing left to animate (a better time alone, a level locked on either side): the shown record
    // takes the saved one silently.
    progress->SetShownRecord(world, index, rec);
    if (onDone != nullptr)
        onDone->Invoke();
}

// The result overlay shows the goals as they were shown before, so new goals still reveal one by
// one afterwards.
void LevelSelectScreen::RevealCompletion(int32_t index, Continuation* onDone)
{
    LevelRecord* rec = progress->GetLevelRecord(world, index);
    LevelRecord* shown = progress->GetShownRecord(world, index);
    LevelDefinition* def = progress->GetLevelDefinition(world, index);
    LevelTile* tile = SceneSetup::Present(tiles->Data()[index]);
    Continuation* next = LevelSelectStep::Make(this, LevelSelectStep::kRevealLevel, index, onDone);
    if (def->get_IsSpecial())
        tile->RevealSpecialCompleted(next);
    else
        tile->RevealResult(shown->Goal(LevelRecord::kGoalA), shown->Goal(LevelRecord::kGoalB),
            shown->Goal(LevelRecord::kGoalC), def->MedalsFor(rec->get_BestTime()), next, rec->get_BestTime());
}

// Levels open now that were shown locked when the screen was built; their shown records are left
// as they are (they did not change).
void LevelSelectScreen::RevealUnlocks(int32_t from, Continuation* onDone)
{
    ProgressSet* set = CurrentSet();
    const int32_t count = tiles != nullptr ? static_cast<int32_t>(tiles->GetLength()) : 0;
    for (int32_t idx = from; idx < count; ++idx)
    {
        if (LevelState(false, set, world, idx) != kOpen
            || SceneSetup::Present(tiles->Data()[idx])->shownState != kLocked)
            continue;
        scroller->AnimateTo(LevelSelectStep::Make(this, LevelSelectStep::kUnlockAfterScroll, idx, onDone),
            scroller->PagePosition(idx, spacing), 0.0f, kUnlockScroll);
        return;
    }
    if (onDone != nullptr)
        onDone->Invoke();
}

void LevelSelectScreen::UnlockAfterScroll(int32_t index, Continuation* onDone)
{
    SceneSetup::Present(tiles->Data()[index])
        ->RevealUnlock(LevelSelectStep::Make(this, LevelSelectStep::kRevealUnlocks, index + 1, onDone),
            progress->GetLevelRecord(world, index)->get_Progress());
}
} // namespace Game
