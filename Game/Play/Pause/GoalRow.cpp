/*
 * Switches the parts of a goal line through their enabled flags; each part is optional, and one
 * that is not live is skipped without an error.
 */
#include "Game/Play/Pause/GoalRow.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void GoalRow::SetAchieved(bool achieved)
{
    if (SceneSetup::IsLive(achievedMark))
        achievedMark->set_enabled(achieved);
}

void GoalRow::SetCountText(managed::String* text)
{
    if (!SceneSetup::IsLive(countText))
        return;
    // Null counts as empty. When hidden, the component keeps its old text, unseen until a
    // non-empty one replaces it.
    const bool shown = text != nullptr && text->GetLength() > 0;
    countText->set_enabled(shown);
    if (shown)
        countText->SetText(text);
}

void GoalRow::SetExtraMark(bool shown)
{
    if (SceneSetup::IsLive(extraMark))
        extraMark->set_enabled(shown);
}

RADIR_MANAGED_CLASS(GoalRow, RadirEngine::MonoBehaviour, kGameNamespace, "GoalRow")
{
    RADIR_FIELD(achievedMark);
    RADIR_FIELD(countText);
    RADIR_FIELD(extraMark);
    RADIR_METHOD(SetAchieved);
    RADIR_METHOD(SetCountText);
    RADIR_METHOD(SetExtraMark);
}
} // namespace Game
