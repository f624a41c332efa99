#include "Game/Flow/Screens/EffectsToggle.h"

#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
namespace
{
using ToggleAction = RadirEngine::UI::ToggleEvent::Action;

ToggleAction* ToggledHandler()
{
    const managed::Method* method
        = managed::ClassOf<EffectsToggle>()->FindMethod("OnToggled", 1, managed::kSearchStaticOnly);
    return static_cast<ToggleAction*>(managed::CreateDelegate(managed::ClassOf<ToggleAction>(), nullptr, method));
}
} // namespace

// The toggle takes the setting without notifying: a notified change from off to on would write full
// volume over a volume such as 0.25 merely by opening the screen.
void EffectsToggle::OnEnable()
{
    if (!SceneSetup::IsLive(toggle))
        return;
    toggle->GetValueChangedEvent()->AddRuntimeListener(ToggledHandler());
    toggle->ChangeOnState(GameSettings::get_EffectsVolume() > 0.0f, false);
}

void EffectsToggle::OnDisable()
{
    if (SceneSetup::IsLive(toggle))
        toggle->GetValueChangedEvent()->RemoveRuntimeListener(ToggledHandler());
}

void EffectsToggle::OnToggled(bool on)
{
    GameSettings::set_EffectsVolume(on ? 1.0f : 0.0f);
}

RADIR_MANAGED_CLASS(EffectsToggle, RadirEngine::MonoBehaviour, kGameNamespace, "EffectsToggle")
{
    RADIR_FIELD(toggle);
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(OnToggled);
}
} // namespace Game
