/*
 * Checks in Start that the companion reference is set, then enables the behaviour; the companion
 * plays no further part.
 */
#include "Game/Play/Decoration/EnableOnStart.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void EnableOnStart::Start()
{
    SceneSetup::Require(companion, this, "companion");
    SceneSetup::Present(behaviour)->set_enabled(true);
}

RADIR_MANAGED_CLASS(EnableOnStart, RadirEngine::MonoBehaviour, kGameNamespace, "EnableOnStart")
{
    RADIR_FIELD(behaviour);
    RADIR_FIELD(companion);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
