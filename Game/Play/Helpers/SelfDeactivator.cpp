/*
 * Switches off the game object it sits on, through a method without parameters that is registered
 * by name.
 */
#include "Game/Play/Helpers/SelfDeactivator.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
void SelfDeactivator::Deactivate()
{
    get_gameObject()->SetActive(false);
}

RADIR_MANAGED_CLASS(SelfDeactivator, RadirEngine::MonoBehaviour, kGameNamespace, "SelfDeactivator")
{
    RADIR_METHOD(Deactivate);
}
} // namespace Game
