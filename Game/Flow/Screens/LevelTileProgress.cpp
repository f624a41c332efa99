/*
 * Passes a level's progress to its fill graphic and remembers the last value given, even when
 * there is no live graphic to show it.
 */
#include "Game/Flow/Screens/LevelTileProgress.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void LevelTileProgress::SetFill(float x)
{
    value = x;
    if (SceneSetup::IsLive(fill))
        fill->SetFillFraction(x);
}

RADIR_MANAGED_CLASS(LevelTileProgress, RadirEngine::MonoBehaviour, kGameNamespace, "LevelTileProgress")
{
    RADIR_FIELD(fill);
    RADIR_FIELD(value).Private();
    RADIR_METHOD(SetFill);
    RADIR_METHOD(get_Fill);
}
} // namespace Game
