/*
 * Plays a goal line's states through animator triggers and writes the pickup count only when its
 * label is live.
 */
#include "Game/Flow/Results/ResultsGoalRow.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ResultsGoalRow::Fire(const char* trigger)
{
    SceneSetup::Present(animator)->SetTrigger(managed::String::NewFromUTF8(trigger));
}

void ResultsGoalRow::ShowEarnedNow()
{
    // The trigger fires whether or not there is a label; the count is then cleared until
    // SetCountText fills it.
    Fire(kEarnedNowTrigger);
    if (SceneSetup::IsLive(countText))
        countText->Clear();
}

void ResultsGoalRow::SetCountText(managed::String* text)
{
    // A null or empty text leaves the present count standing.
    if (text != nullptr && text->GetLength() > 0 && SceneSetup::IsLive(countText))
        countText->SetText(text);
}

RADIR_MANAGED_CLASS(ResultsGoalRow, RadirEngine::MonoBehaviour, kGameNamespace, "ResultsGoalRow")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(countText);
    RADIR_METHOD(ShowHeldBefore);
    RADIR_METHOD(ShowEarnedNow);
    RADIR_METHOD(SetCountText);
    RADIR_METHOD(ShowLocked);
    RADIR_METHOD(ShowUnlocked);
}
} // namespace Game
