/*
 * Polls the popups after each frame's updates and lifts the effect's suppression of B while at
 * least one is out.
 */
#include "Game/Flow/Screens/MenuBlurPopups.h"

#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
void MenuBlurPopups::Start()
{
    SceneSetup::Require(effect, this, "effect");
    if (popups == nullptr || popups->GetLength() == 0)
        RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8("MenuBlurPopups: no popups are set."));
    // Sets the suppression at once instead of leaving it to the first regular `LateUpdate`.
    LateUpdate();
}

bool MenuBlurPopups::AnyPopupOut()
{
    // No array counts as no popup out, so the menu stays sharp.
    if (popups == nullptr)
        return false;
    // Hashed on the first call that gets this far, then reused by later calls and other instances.
    static const int32_t shown = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kPanelShownBool));
    for (PopupDialog* popup : *popups)
    {
        // The order matters: an empty or destroyed entry is skipped before its object is touched,
        // and an inactive one before its animator is asked.
        if (SceneSetup::IsLive(popup) && popup->get_gameObject()->get_activeSelf()
            && SceneSetup::IsLive(popup->animator) && popup->animator->GetBool(shown))
            return true;
    }
    return false;
}

void MenuBlurPopups::LateUpdate()
{
    if (SceneSetup::IsLive(effect))
        effect->set_SuppressB(!AnyPopupOut());
}

RADIR_MANAGED_CLASS(MenuBlurPopups, RadirEngine::MonoBehaviour, kGameNamespace, "MenuBlurPopups")
{
    RADIR_FIELD(effect);
    RADIR_FIELD(popups);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(LateUpdate).Private();
    RADIR_METHOD(AnyPopupOut);
}
} // namespace Game
