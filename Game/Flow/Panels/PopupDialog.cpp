/*
 * Opens and closes a popup through an animator bool while a busy flag turns new requests away.
 * `Show` and `Hide` start an animation, and the matching finish method clears the flag and, after
 * a hide, deactivates the object. `Update` measures how long the animation has been running and
 * calls the finish method itself once the limit has passed.
 */
#include "Game/Flow/Panels/PopupDialog.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
void PopupDialog::Start()
{
    SceneSetup::Require(animator, this, "animator");
    if (SceneSetup::Require(closeButton, this, "closeButton") && closeButton->GetClickEvent() != nullptr)
        closeButton->GetClickEvent()->AddRuntimeListener(
            HandlerOf<RadirEngine::Events::EventAction<>>(this, "OnClosePressed", 0));
}

void PopupDialog::Show()
{
    if (busy)
        return;
    // The last hide ended by deactivating the object, and its animator cannot play until it is
    // active again.
    get_gameObject()->SetActive(true);
    BeginAnimation(true);
}

void PopupDialog::Hide()
{
    if (busy)
        return;
    BeginAnimation(false);
}

void PopupDialog::BeginAnimation(bool open)
{
    busy = true;
    // Remembered so that the timeout knows which of the two finish methods to call.
    opening = open;
    busyTime = 0.0f;
    SceneSetup::Present(animator)->SetBool(managed::String::NewFromUTF8(kPanelShownBool), open);
}

void PopupDialog::OnShowFinished()
{
    busy = false;
}

void PopupDialog::OnHideFinished()
{
    busy = false;
    get_gameObject()->SetActive(false);
}

void PopupDialog::Update()
{
    if (!busy)
        return;
    // Unscaled time keeps the timeout running while the game's time scale is zero.
    busyTime += RadirEngine::Time::get_unscaledDeltaTime();
    // The limit must be exceeded: with frames of 0.5 s the sum is 3.0 after six and still waits,
    // and the seventh finishes the animation.
    if (busyTime <= kBusyTimeout)
        return;
    if (opening)
        OnShowFinished();
    else
        OnHideFinished();
}

RADIR_MANAGED_CLASS(PopupDialog, RadirEngine::MonoBehaviour, kGameNamespace, "PopupDialog")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(closeButton);
    RADIR_FIELD(busy).Private();
    RADIR_FIELD(opening).Private();
    RADIR_FIELD(busyTime).Private();
    RADIR_METHOD(Show);
    RADIR_METHOD(Hide);
    RADIR_METHOD(OnShowFinished);
    RADIR_METHOD(OnHideFinished);
    RADIR_METHOD(OnClosePressed);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
