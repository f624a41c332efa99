/*
 * Hooks the button's click event at start and answers each click with a sound from the shared UI
 * sound player.
 */
#include "Game/Flow/Screens/ButtonSound.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Widgets/Controls/Button.h"

namespace Game
{
void ButtonSound::Start()
{
    auto* button = GetComponent<RadirEngine::UI::Button>();
    // An object without a button is left silent. The handler names OnClick, which is registered at
    // the end.
    if (SceneSetup::IsLive(button))
        button->GetClickEvent()->AddRuntimeListener(HandlerOf<RadirEngine::Events::EventAction<>>(this, "OnClick", 0));
}

void ButtonSound::OnClick()
{
    UiSoundPlayer::get_Instance()->PlaySound1();
}

RADIR_MANAGED_CLASS(ButtonSound, RadirEngine::MonoBehaviour, kGameNamespace, "ButtonSound")
{
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnClick).Private();
}
} // namespace Game
