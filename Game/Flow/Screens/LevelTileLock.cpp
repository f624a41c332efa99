/*
 * Switches a locked tile between its goal lock with a count and its plain lock, by the number of
 * goals required.
 */
#include "Game/Flow/Screens/LevelTileLock.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <string>

namespace Game
{
void LevelTileLock::SetGoalsRequired(int32_t n)
{
    if (SceneSetup::IsLive(goalsMarker))
        goalsMarker->SetActive(n > 0);
    if (SceneSetup::IsLive(plainMarker))
        plainMarker->SetActive(n == 0);
    // A count of 3 shows "3"; at 0 or below the text is still written but stays hidden.
    if (SceneSetup::IsLive(countText))
    {
        countText->get_gameObject()->SetActive(n > 0);
        countText->SetText(managed::String::NewFromUTF8(std::to_string(n)));
    }
}

RADIR_MANAGED_CLASS(LevelTileLock, RadirEngine::MonoBehaviour, kGameNamespace, "LevelTileLock")
{
    RADIR_FIELD(countText);
    RADIR_FIELD(goalsMarker);
    RADIR_FIELD(plainMarker);
    RADIR_METHOD(SetGoalsRequired);
}
} // namespace Game
