/*
 * Drives the display from two sides: Update polls TimeControl for the running time, while callers
 * use the setters and the button methods turn presses into events. Once timerFrozen is set the
 * polling stops, so the time written by FreezeTimer stays. The hidden flag mirrors the animator's
 * bool and also gates the pause request. The parts are checked for life one by one, so a display
 * lacking one still runs the others.
 */
#include "Game/Flow/Screens/HudController.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/PlaySummary.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Game/Play/TimeControl.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"

#include <cmath>
#include <numbers>

namespace Game
{
namespace
{
// An event without subscribers is a null handler, and raising it does nothing.
void RaiseHudEvent(HudController::Handler* handler)
{
    if (handler != nullptr)
        handler->Invoke();
}
} // namespace

void HudController::Start()
{
    SceneSetup::Require(animator, this, "animator");
    SceneSetup::Require(timer, this, "timer");
    SceneSetup::Require(resumeRing, this, "resumeRing");
    SceneSetup::Require(pauseButton, this, "pauseButton");
    // Only a display with its animator hashes the parameter: the animation natives may be absent.
    if (!SceneSetup::IsLive(animator))
        return;
    // SetHidden reuses this hash, so it reaches the right parameter only after Start has run.
    hiddenHash = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kHiddenParameter));
    // Takes over the animator's own starting value, so the first SetHidden compares against what
    // is really shown.
    hidden = animator->GetBool(hiddenHash);
}

void HudController::Update()
{
    if (timerFrozen || !SceneSetup::IsLive(timer))
        return;
    // Without a TimeControl the timer keeps the last time it was given.
    if (TimeControl* timeControl = TimeControl::get_Instance())
        timer->SetTime(timeControl->LevelTime());
}

void HudController::FreezeTimer(float finishTime)
{
    // Set before the timer is checked, so the display counts as frozen even without one.
    timerFrozen = true;
    if (!SceneSetup::IsLive(timer))
        return;
    timer->SetTime(finishTime);
    // Read back from the label after SetTime, so the noted time is the very text on the screen, in
    // the timer's own format.
    if (SceneSetup::IsLive(timer->label))
        PlaySummary::NoteHudTime(timer->label->GetText()->ToUTF8());
}

void HudController::SetHidden(bool hide)
{
    if (hide == hidden)
        return;
    if (SceneSetup::IsLive(animator))
        animator->SetBool(hiddenHash, hide);
    // Updated even without an animator, because IsHidden and OnPausePressed go by this flag.
    hidden = hide;
}

void HudController::SetTimerVisible(bool visible)
{
    if (SceneSetup::IsLive(timer))
        timer->SetHidden(!visible);
}

void HudController::SetPauseBlocked(bool blocked)
{
    // Switches only the button component; OnPausePressed itself looks at hidden, not at this.
    if (SceneSetup::IsLive(pauseButton))
        pauseButton->set_enabled(!blocked);
}

void HudController::OnPausePressed()
{
    if (!hidden)
        RaiseHudEvent(PauseRequested);
}

// Unlike the pause request, this event and the third button's are raised even while the display is
// hidden.
void HudController::OnSecondButtonPressed()
{
    RaiseHudEvent(SecondButtonPressed);
}

void HudController::OnThirdButtonPressed()
{
    RaiseHudEvent(ThirdButtonPressed);
}

// At x = 0 the ring is full but has alpha 0; at 0.5 it is half full at its peak alpha of 0.5; at
// 0.75 it is a quarter full with alpha about 0.35. From 1 on it is disabled.
void HudController::SetResumeProgress(float x)
{
    if (!SceneSetup::IsLive(resumeRing))
        return;
    resumeRing->set_enabled(x < 1.0f);
    resumeRing->SetFillFraction(1.0f - x);
    resumeRing->SetColor(RadirEngine::Color {1.0f, 1.0f, 1.0f, std::sin(x * std::numbers::pi_v<float>) * 0.5f});
}

void HudController::add_PauseRequested(Handler* handler)
{
    // CombinedHandler returns the new handler, so each add and remove method must store the result
    // in its own field; the last argument is true to add and false to remove.
    PauseRequested = CombinedHandler(PauseRequested, handler, true);
}

void HudController::remove_PauseRequested(Handler* handler)
{
    PauseRequested = CombinedHandler(PauseRequested, handler, false);
}

void HudController::add_SecondButtonPressed(Handler* handler)
{
    SecondButtonPressed = CombinedHandler(SecondButtonPressed, handler, true);
}

void HudController::remove_SecondButtonPressed(Handler* handler)
{
    SecondButtonPressed = CombinedHandler(SecondButtonPressed, handler, false);
}

void HudController::add_ThirdButtonPressed(Handler* handler)
{
    ThirdButtonPressed = CombinedHandler(ThirdButtonPressed, handler, true);
}

void HudController::remove_ThirdButtonPressed(Handler* handler)
{
    ThirdButtonPressed = CombinedHandler(ThirdButtonPressed, handler, false);
}

RADIR_MANAGED_CLASS(HudController, RadirEngine::MonoBehaviour, kGameNamespace, "HudController")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(timer);
    RADIR_FIELD(resumeRing);
    RADIR_FIELD(pauseButton);
    RADIR_FIELD(timerFrozen).Private();
    RADIR_FIELD(hidden).Private();
    RADIR_FIELD(hiddenHash).Private();
    RADIR_FIELD(PauseRequested).Private();
    RADIR_FIELD(SecondButtonPressed).Private();
    RADIR_FIELD(ThirdButtonPressed).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(SetHidden);
    RADIR_METHOD(IsHidden);
    RADIR_METHOD(SetTimerVisible);
    RADIR_METHOD(SetPauseBlocked);
    RADIR_METHOD(SetTimerFrozen);
    RADIR_METHOD(FreezeTimer);
    RADIR_METHOD(OnPausePressed);
    RADIR_METHOD(OnSecondButtonPressed);
    RADIR_METHOD(OnThirdButtonPressed);
    RADIR_METHOD(SetResumeProgress);
    RADIR_METHOD(add_PauseRequested);
    RADIR_METHOD(remove_PauseRequested);
    RADIR_METHOD(add_SecondButtonPressed);
    RADIR_METHOD(remove_SecondButtonPressed);
    RADIR_METHOD(add_ThirdButtonPressed);
    RADIR_METHOD(remove_ThirdButtonPressed);
}
} // namespace Game
