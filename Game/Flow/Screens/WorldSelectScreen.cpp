/*
 * Runs the world select screen: locks, intro, one unlock and the way out to another scene. `Awake`
 * settles which buttons carry a lock, from the progress records. `Start` then runs a coroutine
 * that turns input off, waits, and lets `UnlockNextWorld` play at most one unlock, whose
 * continuation turns input on again. World 0 is never locked, so the lock loops start at 1.
 */
#include "Game/Flow/Screens/WorldSelectScreen.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

namespace Game
{
namespace
{
constexpr float kIntroAnimatorNudge = 0.01f;
} // namespace

int32_t WorldSelectScreen::ButtonCount() const
{
    // A missing array counts as no buttons, so the loops do nothing and `OnWorldPressed` rejects
    // every index.
    return worldButtons != nullptr ? static_cast<int32_t>(worldButtons->GetLength()) : 0;
}

WorldButton* WorldSelectScreen::Button(int32_t world)
{
    // Reads the array without a range test of its own; callers keep `world` from 0 to
    // `ButtonCount() - 1`.
    return SceneSetup::Present(worldButtons->Data()[world]);
}

// A world is earned by the last level of the world before it; an empty world (no last level) earns
// nothing.
bool WorldSelectScreen::IsWorldFinished(int32_t world)
{
    if (world < 0 || world >= progress->WorldCount())
        return false;
    // Levels count from 0: in a world of 10 levels the record of level 9 decides.
    const int32_t count = progress->GetWorldDefinition(world)->LevelCount();
    return count > 0 && progress->GetLevelRecord(world, count - 1)->get_Completed();
}

void WorldSelectScreen::Awake()
{
    RadirEngine::Application::set_targetFrameRate(60);
    progress = ProgressStore::get_Instance();
    // A world already played in never shows a lock, whatever the world before it.
    for (int32_t w = 1; w < ButtonCount(); ++w)
    {
        // Has to come before the loop below, which reads the flag set here to decide on the locks.
        if (progress->GetLevelRecord(w, 0)->get_Completed())
            progress->GetWorldRecord(w)->MarkUnlockShown();
    }
    for (int32_t w = 1; w < ButtonCount(); ++w)
    {
        if (!progress->GetWorldRecord(w)->UnlockShown())
            Button(w)->ShowLock();
    }
}

void WorldSelectScreen::Start()
{
    auto* intro = managed::New<WorldSelectIntro>();
    intro->screen = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(intro));
}

void WorldSelectScreen::BeginIntro()
{
    // The component is on while input is allowed: it goes off here and `EnableInput` switches it
    // back on.
    if (SceneSetup::IsLive(inputBlocker))
        inputBlocker->set_enabled(false);
    if (SceneSetup::IsLive(goalCounter))
    {
        goalCounter->SetValue(progress->get_Data()->CurrentSet()->GoalCount());
        // Added after the value is set, so a bump raised inside `SetValue` itself would not open
        // the popup.
        goalCounter->add_BumpFinished(HandlerOf<Continuation>(this, "OnGoalCounterBumped", 0));
    }
    if (SceneSetup::IsLive(animator))
    {
        animator->SetTrigger(managed::String::NewFromUTF8(kIntroTrigger));
        // Steps the animator by a small time at once, so the trigger is taken up now and not at
        // its next regular update.
        animator->Update(kIntroAnimatorNudge);
    }
    UiSoundPlayer::get_Instance()->PlaySound2();
}

void WorldSelectScreen::EndIntro()
{
    UnlockNextWorld(HandlerOf<Continuation>(this, "EnableInput", 0));
}

void WorldSelectScreen::EnableInput()
{
    if (SceneSetup::IsLive(inputBlocker))
        inputBlocker->set_enabled(true);
}

void WorldSelectScreen::OnGoalCounterBumped()
{
    if (SceneSetup::IsLive(goalsPopup))
        goalsPopup->Show();
}

// One unlock a visit: the lowest earned world still locked. Its flag reaches the file with the next
// save.
void WorldSelectScreen::UnlockNextWorld(Continuation* callback)
{
    for (int32_t w = 1; w < ButtonCount(); ++w)
    {
        WorldRecord* record = progress->GetWorldRecord(w);
        // With worlds 0 and 1 both finished and no unlock shown yet, this visit opens world 1 and
        // the next visit world 2.
        if (record->UnlockShown() || !IsWorldFinished(w - 1))
            continue;
        // `Awake` locked the buttons whose flag was unset, so the button opened here has a lock
        // and `Unlock` passes the callback on.
        record->MarkUnlockShown();
        Button(w)->Unlock(callback);
        return;
    }
    // With nothing to unlock the callback runs at once; without this, input would stay off after
    // the intro.
    if (callback != nullptr)
        callback->Invoke();
}

void WorldSelectScreen::OnWorldPressed(int32_t world)
{
    if (world < 0 || world >= ButtonCount() || Button(world)->IsLocked())
        return;
    EnterWorld(world);
}

void WorldSelectScreen::EnterWorld(int32_t world)
{
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(kLeaveTrigger));
    UiSoundPlayer::get_Instance()->PlaySound2();
    // The last played level counts only in its own world: after level 5 of world 2, entering world
    // 2 passes 5 and entering world 1 passes 0.
    const int32_t level = world == progress->LastPlayedWorld() ? progress->LastPlayedLevel() : 0;
    MenuRequest::Set(2, world, level);
    // The delay gives the leave animation triggered above time to play before the scene changes.
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kLevelListSceneName), kSceneDelay);
}

void WorldSelectScreen::OnBackPressed()
{
    // A back press during a load is dropped, so it neither repeats the animation and sound nor
    // asks for a second scene.
    if (SceneLoader::get_IsLoading())
        return;
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(kLeaveTrigger));
    UiSoundPlayer::get_Instance()->PlaySound2();
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kMenuSceneName), kSceneDelay);
}

bool WorldSelectIntro::MoveNext()
{
    // Cleared on each step, so the wait object from the first step is not handed out again by the
    // second.
    current_ = nullptr;
    if (state == 0)
    {
        // State 0 begins the intro and yields a 0.3 s wait; state 1 ends it; state 2 does nothing
        // more. The state moves on before the step's work runs.
        state = 1;
        screen->BeginIntro();
        current_ = RadirEngine::WaitForSeconds::New(WorldSelectScreen::kIntroWait);
        return true;
    }
    if (state == 1)
    {
        state = 2;
        screen->EndIntro();
    }
    return false;
}

RADIR_MANAGED_CLASS(WorldSelectScreen, RadirEngine::MonoBehaviour, kGameNamespace, "WorldSelectScreen")
{
    builder.AddInterface<RadirEngine::UI::CancelHandler>();
    RADIR_FIELD(animator);
    RADIR_FIELD(inputBlocker);
    RADIR_FIELD(goalCounter);
    RADIR_FIELD(goalsPopup);
    RADIR_FIELD(worldButtons);
    RADIR_FIELD(progress).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnWorldPressed);
    RADIR_METHOD(OnBackPressed);
    RADIR_METHOD(HandleCancel).Virtual();
    RADIR_METHOD(UnlockNextWorld);
    // `HandlerOf` is given this method and `EnableInput` as strings, so a rename has to change the
    // string and the registration together.
    RADIR_METHOD(OnGoalCounterBumped).Private();
    RADIR_METHOD(EnableInput).Private();
}

RADIR_MANAGED_CLASS(WorldSelectIntro, managed::Object, kGameNamespace, "WorldSelectIntro")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(screen).Private();
    RADIR_FIELD(state).Private();
    RADIR_FIELD(current_).Private();
}
} // namespace Game
