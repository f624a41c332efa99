/*
 * Turns a world and level choice into a scene change. LaunchLevel stores the request, tests the
 * two intro rules against the player's record and seen flags, and loads either the level or the
 * intro scene, which finds its follow-up in IntroRequest.
 */
#include "Game/Flow/LevelLauncher.h"

#include "Game/Flow/IntroRequest.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
bool LevelLauncher::IsFirstGoalIntroDue(bool seen, LevelDefinition* definition, LevelRecord* record)
{
    return !seen && !definition->isSpecial && record->GoalCount() >= 1;
}

bool LevelLauncher::IsAllGoalsIntroDue(bool seen, LevelDefinition* definition, LevelRecord* record)
{
    return !seen && !definition->isSpecial && record->HasAllGoals();
}

void LevelLauncher::LaunchLevel(int32_t world, int32_t level, float delay)
{
    ProgressStore* store = ProgressStore::get_Instance();
    LevelDefinition* definition = store->GetLevelDefinition(world, level);
    LevelPlayRequest::Set(world, level);
    LevelRecord* record = store->GetLevelRecord(world, level);
    ProgressSet* progress = store->get_Data()->CurrentSet();
    int32_t mode;
    // The order matters when both intros are due: a record with all goals and neither flag set
    // shows the first-goal intro on this launch and the all-goals intro on the next.
    if (IsFirstGoalIntroDue(progress->get_GoalIntroSeen(), definition, record))
    {
        // The flag is set at launch, not when the intro ends, so an intro that is cut short does
        // not come back.
        progress->MarkGoalIntroSeen();
        mode = IntroRequest::kFirstGoalIntro;
    }
    else if (IsAllGoalsIntroDue(progress->get_AllGoalsIntroSeen(), definition, record))
    {
        progress->MarkAllGoalsIntroSeen();
        mode = IntroRequest::kAllGoalsIntro;
    }
    else
    {
        SceneLoader::LoadSceneDelayedPlain(definition->sceneName, delay);
        return;
    }
    IntroRequest::Set(mode, definition->sceneName);
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kGoalIntroSceneName), delay);
}

RADIR_MANAGED_CLASS(LevelLauncher, SingletonBehaviour<LevelLauncher>, kGameNamespace, "LevelLauncher")
{
    RADIR_METHOD(LaunchLevel);
    RADIR_METHOD(IsFirstGoalIntroDue);
    RADIR_METHOD(IsAllGoalsIntroDue);
}
} // namespace Game
