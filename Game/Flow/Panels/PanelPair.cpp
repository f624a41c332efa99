/*
 * Drives two panels as one: both objects are switched off at wake-up, then shown or hidden
 * together when the shared state changes.
 */
#include "Game/Flow/Panels/PanelPair.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
void PanelPair::Awake()
{
    if (SceneSetup::Require(first, this, "first"))
        first->get_gameObject()->SetActive(false);
    if (SceneSetup::Require(second, this, "second"))
        second->get_gameObject()->SetActive(false);
}

void PanelPair::SetOn(bool value)
{
    // A repeated request ends here, so neither panel's animation nor its delayed switch-off is
    // disturbed.
    if (value == on)
        return;
    // Hiding does not deactivate the objects here: each panel must stay active to animate, and may
    // switch itself off later.
    if (value)
    {
        SceneSetup::Present(first)->get_gameObject()->SetActive(true);
        SceneSetup::Present(second)->get_gameObject()->SetActive(true);
    }
    SceneSetup::Present(first)->SetShown(value);
    SceneSetup::Present(second)->SetShown(value);
    on = value;
}

RADIR_MANAGED_CLASS(PanelPair, RadirEngine::MonoBehaviour, kGameNamespace, "PanelPair")
{
    RADIR_FIELD(pairName);
    RADIR_FIELD(first);
    RADIR_FIELD(second);
    RADIR_FIELD(on).Private();
    RADIR_METHOD(SetOn);
    RADIR_METHOD(get_On);
    RADIR_METHOD(Awake).Private();
}
} // namespace Game
