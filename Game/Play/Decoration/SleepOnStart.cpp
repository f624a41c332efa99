/*
 * Calls Sleep on the referenced 2D body once, in Start, and does nothing to it afterwards.
 */
#include "Game/Play/Decoration/SleepOnStart.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void SleepOnStart::Start()
{
    SceneSetup::Present(body)->Sleep();
}

RADIR_MANAGED_CLASS(SleepOnStart, RadirEngine::MonoBehaviour, kGameNamespace, "SleepOnStart")
{
    RADIR_FIELD(body);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
