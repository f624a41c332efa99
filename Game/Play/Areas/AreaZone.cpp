#include "Game/Play/Areas/AreaZone.h"

#include "Game/GameNames.h"

namespace Game
{
void AreaZone::Construct()
{
    width = 1.0f;
    timeScale = 1.0f;
}

RADIR_MANAGED_CLASS(AreaZone, RadirEngine::MonoBehaviour, kGameNamespace, "AreaZone")
{
    RADIR_FIELD(areaName);
    RADIR_FIELD(width);
    RADIR_FIELD(timeScale);
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace Game
