/*
 * Switches the runner's colour mode each time a collider on an accepted layer enters the trigger.
 */
#include "Game/Play/Level/ColourSwitchTrigger.h"

#include "Game/GameNames.h"
#include "Game/Play/Level/LayerRule.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ColourSwitchTrigger::OnTriggerEnter2D(RadirEngine::Collider2D* other)
{
    // The layer is tested first, so colourMode is required only once an accepted collider enters.
    if (LayerRule::IsObjectInMask(other, layerMask.m_Mask) && SceneSetup::Require(colourMode, this, "colourMode"))
        colourMode->ToggleMode(false);
}

RADIR_MANAGED_CLASS(ColourSwitchTrigger, RadirEngine::MonoBehaviour, kGameNamespace, "ColourSwitchTrigger")
{
    RADIR_FIELD(layerMask);
    RADIR_FIELD(colourMode);
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
