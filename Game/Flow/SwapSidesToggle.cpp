/*
 * Copies the saved swap setting into the toggle at start, and the toggle's state back into the
 * setting when ApplyToggleState is called. Without a toggle, both leave everything unchanged.
 */
#include "Game/Flow/SwapSidesToggle.h"

#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"

namespace Game
{
void SwapSidesToggle::Start()
{
    if (toggle != nullptr)
        toggle->SetOnState(GameSettings::get_SwapTouchSides());
}

void SwapSidesToggle::ApplyToggleState()
{
    if (toggle != nullptr)
        GameSettings::set_SwapTouchSides(toggle->GetOnState());
}

RADIR_MANAGED_CLASS(SwapSidesToggle, RadirEngine::MonoBehaviour, kGameNamespace, "SwapSidesToggle")
{
    RADIR_FIELD(toggle);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(ApplyToggleState);
}
} // namespace Game
