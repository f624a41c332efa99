/*
 * Reduces the music volume to on and off: a stored level above zero shows as on, and the change
 * listener stores one of two fixed levels.
 */
#include "Game/Flow/MusicToggle.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"

namespace Game
{
namespace
{
using ToggleAction = RadirEngine::UI::ToggleEvent::Action;
} // namespace

void MusicToggle::Start()
{
    if (toggle == nullptr)
        return;
    toggle->GetValueChangedEvent()->AddRuntimeListener(HandlerOf<ToggleAction>(this, "OnToggleChanged", 1));
    // A stored 0.7 shows as on, but a handler call with on writes 0.4, so switching off and on
    // again does not bring 0.7 back.
    toggle->SetOnState(GameSettings::get_MusicVolume() > 0.0f);
}

void MusicToggle::OnDestroy()
{
    // Built from the same target, name and argument count as in `Start`, which must change
    // together.
    if (toggle != nullptr)
        toggle->GetValueChangedEvent()->RemoveRuntimeListener(HandlerOf<ToggleAction>(this, "OnToggleChanged", 1));
}

void MusicToggle::OnToggleChanged(bool on)
{
    GameSettings::set_MusicVolume(on ? kOnLevel : 0.0f);
}

RADIR_MANAGED_CLASS(MusicToggle, RadirEngine::MonoBehaviour, kGameNamespace, "MusicToggle")
{
    RADIR_FIELD(toggle);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnToggleChanged).Private();
}
} // namespace Game
