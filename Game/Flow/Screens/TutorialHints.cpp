/*
 * Picks a hint whenever the tracked area changes, by comparing the area's name with `kAreaNames`.
 * Only the fourth area sets `waitingForTap`, and that flag decides whether a tap restores the time
 * scale and clears the hint.
 */
#include "Game/Flow/Screens/TutorialHints.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Game/Play/SceneSetup.h"

#include <string>

namespace Game
{
void TutorialHints::Start()
{
    AreaTracker::Start();
    if (SceneSetup::IsLive(hud))
        hud->SetTimerVisible(false);
    if (TouchGestures* touches = TouchGestures::get_Instance(); SceneSetup::IsLive(touches))
        touches->add_TapEvent(HandlerOf<TouchGestures::Handler>(this, "OnTap", 0));
}

void TutorialHints::OnAreaChanged(AreaZone* area)
{
    HudMessages* shown = SceneSetup::Present(messages);
    if (!SceneSetup::IsLive(area))
    {
        waitingForTap = false;
        shown->ClearHint();
        return;
    }
    // A null name becomes an empty string, which matches none of the four names. An unmatched area
    // leaves the current hint showing but still ends the wait for a tap.
    const std::string name = area->areaName != nullptr ? area->areaName->ToUTF8() : std::string();
    waitingForTap = false;
    if (name == kAreaNames[0])
        shown->HintA();
    else if (name == kAreaNames[1])
        shown->HintC();
    else if (name == kAreaNames[2])
        shown->HintD();
    else if (name == kAreaNames[3])
    {
        shown->HintB();
        waitingForTap = true;
    }
}

// The wait stays set until the area changes.
void TutorialHints::OnTap()
{
    // The tap handler is added once in `Start`, not per area, so this flag is what keeps taps
    // elsewhere from touching the time scale.
    if (!waitingForTap)
        return;
    SceneSetup::Present(timeControl)->RampTimeScale(1.0f);
    HudMessages* shown = SceneSetup::Present(messages);
    shown->SetMessage(managed::String::NewFromUTF8(""));
    shown->ClearHint();
}

RADIR_MANAGED_CLASS(TutorialHints, AreaTracker, kGameNamespace, "TutorialHints")
{
    RADIR_FIELD(waitingForTap).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnAreaChanged).Override();
    RADIR_METHOD(OnTap).Private();
}
} // namespace Game
