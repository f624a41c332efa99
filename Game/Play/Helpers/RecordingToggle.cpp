#include "Game/Play/Helpers/RecordingToggle.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/Helpers/RecordingClient.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void RecordingToggle::Start()
{
    if (!SceneSetup::Require(toggle, this, "toggle"))
        return;
    const bool supported = RecordingClient::IsRecordingSupported();
    toggle->SetInteractable(supported);
    toggle->SetOnState(supported && GameSettings::get_IsRecordingEnabled());
    // Listening only after the state is shown: showing "off" on an unsupported device must not
    // overwrite the stored preference.
    if (toggle->onValueChanged != nullptr)
        toggle->onValueChanged->AddRuntimeListener(
            HandlerOf<RadirEngine::Events::EventAction<bool>>(this, "OnToggleChanged", 1));
}

void RecordingToggle::OnToggleChanged(bool on)
{
    GameSettings::set_IsRecordingEnabled(on);
}

RADIR_MANAGED_CLASS(RecordingToggle, RadirEngine::MonoBehaviour, kGameNamespace, "RecordingToggle")
{
    RADIR_FIELD(toggle);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnToggleChanged).Private();
}
} // namespace Game
