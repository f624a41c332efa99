/*
 * Applies each button's change to the one ProgressStore and then leaves through Leave, even when
 * the unlock is not allowed and nothing was changed. Both the reset and the unlock start from
 * wiped progress, so what was earned before does not survive either.
 */
#include "Game/Flow/Screens/DebugProgressMenu.h"

#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void DebugProgressMenu::OnReset()
{
    SceneSetup::Present(ProgressStore::get_Instance())->ResetProgress();
    Leave();
}

// The records reach the file only with the next save.
void DebugProgressMenu::Unlock(bool withGoals)
{
    if (unlockAllowed)
    {
        ProgressStore* store = SceneSetup::Present(ProgressStore::get_Instance());
        store->ResetProgress();
        // Comes after ResetProgress, so the mark lands on the set that is current once the reset
        // is done.
        store->get_Data()->CurrentSet()->MarkGoalIntroSeen();
        for (int32_t world = 0; world < store->WorldCount(); ++world)
        {
            const int32_t levels = store->GetWorldDefinition(world)->LevelCount();
            for (int32_t level = 0; level < levels; ++level)
            {
                // Both setters get the same record, so the stored and the shown state of a level
                // start out equal.
                LevelRecord* record = LevelRecord::New(true, withGoals, withGoals, withGoals, 1.0f, kUnlockedBestTime);
                store->SetLevelRecord(world, level, record);
                store->SetShownRecord(world, level, record);
            }
        }
    }
    Leave();
}

// The trigger is set first and the scene change waits 0.4 s, which leaves the animation time to
// play. Without a live animator the scene still changes.
void DebugProgressMenu::Leave()
{
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(kLeaveTrigger));
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kMenuSceneName), kLeaveDelay);
}

RADIR_MANAGED_CLASS(DebugProgressMenu, RadirEngine::MonoBehaviour, kGameNamespace, "DebugProgressMenu")
{
    RADIR_FIELD(animator);
    RADIR_METHOD(OnReset);
    RADIR_METHOD(OnBack);
    RADIR_METHOD(OnUnlockAll);
    RADIR_METHOD(OnUnlockAllWithGoals);
}
} // namespace Game
