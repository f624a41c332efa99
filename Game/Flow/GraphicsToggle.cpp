/*
 * Binds a toggle to the stored graphics level. Start subscribes, shows the stored level and writes
 * the label; each later change goes through OnToggleChanged, which stores the level and rebuilds
 * the label; OnDestroy unsubscribes.
 */
#include "Game/Flow/GraphicsToggle.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Localization.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <string>

namespace Game
{
namespace
{
using ToggleAction = RadirEngine::UI::ToggleEvent::Action;

std::string Localised(const char* key)
{
    return Localization::Get(managed::String::NewFromUTF8(key))->ToUTF8();
}
} // namespace

// Setting the state raises the change event only when it changes; the handler then stores the
// same level again.
void GraphicsToggle::Start()
{
    SceneSetup::Present(toggle)->GetValueChangedEvent()->AddRuntimeListener(
        HandlerOf<ToggleAction>(this, "OnToggleChanged", 1));
    // The switch is inverted against the level: level 1 shows as on, level 2 as off.
    toggle->SetOnState(GameSettings::get_GraphicsLevel() < 2);
    // Needed even though the handler refreshes too: when the toggle already has the right state,
    // no event is raised and the label would keep its old text.
    RefreshLabel();
}

void GraphicsToggle::OnDestroy()
{
    // The toggle may be destroyed before this component. The handler is built anew, so its target
    // and method name must stay the same as in Start.
    if (SceneSetup::IsLive(toggle))
        toggle->GetValueChangedEvent()->RemoveRuntimeListener(HandlerOf<ToggleAction>(this, "OnToggleChanged", 1));
}

void GraphicsToggle::OnToggleChanged(bool on)
{
    GameSettings::set_GraphicsLevel(on ? 1 : 2);
    RefreshLabel();
}

void GraphicsToggle::RefreshLabel()
{
    // With either part missing or destroyed, the label is left as it is.
    if (!SceneSetup::IsLive(label) || !SceneSetup::IsLive(toggle))
        return;
    const std::string text = Localised(kNameKey) + kSeparator + Localised(toggle->GetOnState() ? kOnKey : kOffKey);
    label->SetText(managed::String::NewFromUTF8(text));
}

RADIR_MANAGED_CLASS(GraphicsToggle, RadirEngine::MonoBehaviour, kGameNamespace, "GraphicsToggle")
{
    RADIR_FIELD(toggle);
    RADIR_FIELD(label);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnToggleChanged).Private();
    RADIR_METHOD(RefreshLabel);
}
} // namespace Game
