/*
 * Runs a pause from opening to closing. `Show` gathers the goal counts, presents the panel and
 * stops time, using the references that `Start` has looked up. A button press on the panel comes
 * back through a handler and is only passed on as the menu's own event; closing begins with a call
 * of `Resume`. That starts `ClosingRoutine` by name, and its `PauseClosing` calls `BeginClosing`,
 * counts the time and ends with `FinishClosing`. `isShown` stays true until that last step.
 */
#include "Game/Play/Pause/PauseMenu.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/Flow/RoutineShortcuts.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
namespace
{
// `ClosingRoutine` sets nothing but the owner, so the starting state has to be the zero that a new
// managed object's fields hold.
enum ClosingState : int32_t
{
    kClosingStarting = 0,
    kClosingCounting = 1,
    kClosingDone = 2,
};

void RaisePauseEvent(PauseMenu::Handler* handler)
{
    if (handler != nullptr)
        handler->Invoke();
}

// The messages panel is optional in a level.
HudMessages* Messages()
{
    HudMessages* messages = HudMessages::get_Instance();
    return SceneSetup::IsLive(messages) ? messages : nullptr;
}
} // namespace

void PauseMenu::Start()
{
    if (LevelReferences* references = LevelReferences::get_Instance(); SceneSetup::IsLive(references))
        backdropTween = RadirEngine::AsType<PositionTween>(references->finishTween);
    timeControl = TimeControl::get_Instance();
    if (LevelUiRoot* uiRoot = LevelUiRoot::get_Instance(); SceneSetup::IsLive(uiRoot))
        hud = RadirEngine::AsType<HudController>(uiRoot->get_Hud());
    levelPlay = LevelPlayRequest::get_Instance();
}

// Called from `Show` while there is no panel, so the panel is made at the first pause and kept for
// later ones. The handlers are therefore added once per panel, and a press raises each event once.
void PauseMenu::MakePanel()
{
    auto* made = RadirEngine::Object::Instantiate(panelPrefab);
    // `false` keeps the local placement set in the prefab, now relative to the menu, instead of
    // preserving the world position.
    made->get_transform()->SetParent(get_transform(), false);
    panel = made->GetComponent<PausePanel>();
    if (panel == nullptr)
        return;
    panel->add_QuitPressed(HandlerOf<PausePanel::Handler>(this, "OnPanelQuit", 0));
    panel->add_RestartPressed(HandlerOf<PausePanel::Handler>(this, "OnPanelRestart", 0));
    panel->add_ResumePressed(HandlerOf<PausePanel::Handler>(this, "OnPanelResume", 0));
}

void PauseMenu::Show()
{
    // This also holds during the closing countdown, when `isShown` is still true: a call then
    // neither reopens the panel nor stops the countdown.
    if (isShown)
        return;
    // A level without a live counter keeps these zeros, and an unachieved goal then reads "0/0".
    int32_t collectedA = 0, totalA = 0, collectedB = 0, totalB = 0;
    if (CollectibleCounter* counter = CollectibleCounter::get_Instance(); SceneSetup::IsLive(counter))
    {
        collectedA = counter->CollectedCount();
        totalA = counter->Total();
    }
    if (BonusCollectibleCounter* counter = BonusCollectibleCounter::get_Instance(); SceneSetup::IsLive(counter))
    {
        collectedB = counter->CollectedCount();
        totalB = counter->Total();
    }
    const int32_t world = LevelPlayRequest::World();
    const int32_t level = LevelPlayRequest::Level();
    if (panel == nullptr)
        MakePanel();
    SceneSetup::Present(panel)->Show(world, level, collectedA, totalA, collectedB, totalB);
    SceneSetup::Present(timeControl)->SetPaused(true);
    SceneSetup::Present(hud)->SetHidden(true);
    SceneSetup::Present(backdropTween)->MoveTo(kBackdropPaused);
    if (HudMessages* messages = Messages())
        messages->Hide();
    // Set last, so if a step above raises an exception the menu does not count as shown and a
    // later call is not turned away.
    isShown = true;
}

void PauseMenu::Resume()
{
    if (!isShown)
        return;
    // Each start makes a new `PauseClosing`, so the count begins again at zero: a second call 0.8
    // s into the countdown leads to another full 1.2 s.
    RoutineShortcuts::RestartRoutineNamed(this, managed::String::NewFromUTF8(kPauseClosingName), nullptr);
}

// Only builds the enumerator; no closing step happens until its first `MoveNext`. The cast is
// needed because `PauseClosing` does not derive from `IEnumerator` in C++.
managed::IEnumerator* PauseMenu::ClosingRoutine()
{
    auto* closing = managed::New<PauseClosing>();
    closing->owner = this;
    return reinterpret_cast<managed::IEnumerator*>(closing);
}

// Hiding the panel also makes its buttons stop answering, so they raise no further requests during
// the countdown. Game time stays stopped here.
void PauseMenu::BeginClosing()
{
    SceneSetup::Present(panel)->Hide();
    SceneSetup::Present(backdropTween)->MoveTo(kBackdropPlaying);
}

// The event comes last, so its handlers find the display back, time released and `IsShown` false,
// and can open the pause again.
void PauseMenu::FinishClosing()
{
    SceneSetup::Present(hud)->SetHidden(false);
    if (HudMessages* messages = Messages())
        messages->Show();
    SceneSetup::Present(timeControl)->SetPaused(false);
    isShown = false;
    RaisePauseEvent(ResumeFinished);
}

bool PauseClosing::MoveNext()
{
    if (owner == nullptr || state == kClosingDone)
        return false;
    // The first step falls through to the count below, so that frame's time is already included.
    if (state == kClosingStarting)
    {
        owner->BeginClosing();
        elapsed = 0.0f;
        state = kClosingCounting;
    }
    // The limit is tested before the frame's time is added, so the last progress can pass 1: from
    // 1.19 s, a frame of 0.02 s gives 1.21 / 1.2, about 1.008. The finish follows one step later.
    if (elapsed < PauseMenu::kClosingSeconds)
    {
        // Game time is stopped during the countdown, so the scaled frame time would stay at zero
        // and the closing would not end.
        elapsed += RadirEngine::Time::get_unscaledDeltaTime();
        SceneSetup::Present(owner->hud)->SetResumeProgress(elapsed / PauseMenu::kClosingSeconds);
        return true;
    }
    // Marked done before finishing, so a further `MoveNext` cannot finish twice, even if a handler
    // of the event raises an exception.
    state = kClosingDone;
    owner->FinishClosing();
    return false;
}

// Waiting for the end of the frame makes the count advance once per frame.
managed::Object* PauseClosing::get_Current()
{
    return state != kClosingDone ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void PauseClosing::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A pause closing cannot be restarted.");
}

void PauseMenu::OnPanelQuit()
{
    RaisePauseEvent(QuitRequested);
}

void PauseMenu::OnPanelRestart()
{
    RaisePauseEvent(RestartRequested);
}

void PauseMenu::OnPanelResume()
{
    RaisePauseEvent(ResumeRequested);
}

// In all the event methods below, `true` adds the handler and `false` removes it. The result must
// be stored back, since combining gives a handler instead of changing the old one.
void PauseMenu::add_QuitRequested(Handler* handler)
{
    QuitRequested = CombinedHandler(QuitRequested, handler, true);
}

void PauseMenu::remove_QuitRequested(Handler* handler)
{
    QuitRequested = CombinedHandler(QuitRequested, handler, false);
}

void PauseMenu::add_RestartRequested(Handler* handler)
{
    RestartRequested = CombinedHandler(RestartRequested, handler, true);
}

void PauseMenu::remove_RestartRequested(Handler* handler)
{
    RestartRequested = CombinedHandler(RestartRequested, handler, false);
}

void PauseMenu::add_ResumeRequested(Handler* handler)
{
    ResumeRequested = CombinedHandler(ResumeRequested, handler, true);
}

void PauseMenu::remove_ResumeRequested(Handler* handler)
{
    ResumeRequested = CombinedHandler(ResumeRequested, handler, false);
}

void PauseMenu::add_ResumeFinished(Handler* handler)
{
    ResumeFinished = CombinedHandler(ResumeFinished, handler, true);
}

void PauseMenu::remove_ResumeFinished(Handler* handler)
{
    ResumeFinished = CombinedHandler(ResumeFinished, handler, false);
}

RADIR_MANAGED_CLASS(PauseMenu, RadirEngine::MonoBehaviour, kGameNamespace, "PauseMenu")
{
    RADIR_FIELD(panelPrefab);
    RADIR_FIELD(isShown).Private();
    RADIR_FIELD(backdropTween).Private();
    RADIR_FIELD(timeControl).Private();
    RADIR_FIELD(hud).Private();
    RADIR_FIELD(panel).Private();
    RADIR_FIELD(levelPlay).Private();
    RADIR_FIELD(QuitRequested).Private();
    RADIR_FIELD(RestartRequested).Private();
    RADIR_FIELD(ResumeRequested).Private();
    RADIR_FIELD(ResumeFinished).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Show);
    RADIR_METHOD(Resume);
    RADIR_METHOD(IsShown);
    // `Resume` looks this method up by `kPauseClosingName`, so renaming it means changing that
    // string too.
    RADIR_METHOD(ClosingRoutine).Private();
    RADIR_METHOD(BeginClosing).Private();
    RADIR_METHOD(FinishClosing).Private();
    RADIR_METHOD(OnPanelQuit).Private();
    RADIR_METHOD(OnPanelRestart).Private();
    RADIR_METHOD(OnPanelResume).Private();
    RADIR_METHOD(add_QuitRequested);
    RADIR_METHOD(remove_QuitRequested);
    RADIR_METHOD(add_RestartRequested);
    RADIR_METHOD(remove_RestartRequested);
    RADIR_METHOD(add_ResumeRequested);
    RADIR_METHOD(remove_ResumeRequested);
    RADIR_METHOD(add_ResumeFinished);
    RADIR_METHOD(remove_ResumeFinished);
}

RADIR_MANAGED_CLASS(PauseClosing, managed::Object, kGameNamespace, "PauseClosing")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game
