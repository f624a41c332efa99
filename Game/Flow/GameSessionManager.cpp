/*
 * Runs one play of a level as a state machine. Awake collects the scene's shared objects and
 * subscribes to the runner, the HUD and the pause menu; Start then sets up the level and enters
 * kPlaying. From there the event handlers ask SetState for changes, which runs the new state's
 * effects through EnterState, stores it and tells the listeners. A play ends through a screen fade
 * or the finish camera, whose callback loads the next scene.
 */
#include "Game/Flow/GameSessionManager.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/PlaySummary.h"
#include "Game/Flow/Progress/AttemptRecorder.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/ScreenFader.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/GameNames.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Input/Input.h"

namespace Game
{
namespace
{
using RadirEngine::Object;

// A scene reference held by its component base, as the class the session needs; a missing or
// mismatched one stops the operation as a call on null would.
template<class T> T* PartAs(RadirEngine::MonoBehaviour* reference)
{
    return SceneSetup::Present(RadirEngine::AsType<T>(reference));
}
} // namespace

void GameSessionManager::add_StateChanged(StateHandler* handler)
{
    // Combining gives back a delegate and does not alter the field, so the result must be stored.
    StateChanged = CombinedHandler(StateChanged, handler, true);
}

void GameSessionManager::remove_StateChanged(StateHandler* handler)
{
    StateChanged = CombinedHandler(StateChanged, handler, false);
}

// Fills the slot on first use and returns the same delegate afterwards. The method name counts
// only on that first call, so a slot must stay with one method: reloadCallback serves both failure
// and restart, each time with ReloadActiveScene. The target is null because the methods are
// static.
GameSessionManager::Callback* GameSessionManager::StaticCallback(Callback*& slot, const char* method)
{
    if (slot == nullptr)
        slot = Callback::Create(
            nullptr, managed::ClassOf<GameSessionManager>()->FindMethod(method, 0, managed::kSearchStaticOnly));
    return slot;
}

HudController* GameSessionManager::Hud()
{
    return PartAs<HudController>(SceneSetup::Present(hud)->hud);
}

PauseMenu* GameSessionManager::Menu()
{
    return PartAs<PauseMenu>(SceneSetup::Present(hud)->pauseMenu);
}

RunnerController* GameSessionManager::Runner()
{
    return PartAs<RunnerController>(SceneSetup::Present(levelReferences)->runner);
}

bool GameSessionManager::IsSpecialLevel()
{
    return ProgressStore::get_Instance()->GetLevelDefinition(world, level)->isSpecial;
}

void GameSessionManager::Awake()
{
    RadirEngine::Application::set_targetFrameRate(kTargetFrameRate);
    levelPlay = LevelPlayRequest::get_Instance();
    levelReferences = LevelReferences::get_Instance();
    timeControl = TimeControl::get_Instance();
    touchInput = TouchGestures::get_Instance();
    hud = LevelUiRoot::get_Instance();
    // Stops here if there is no play request, before the level is read from it through the static
    // calls.
    SceneSetup::Present(levelPlay);
    world = LevelPlayRequest::World();
    level = LevelPlayRequest::Level();
    // Handlers are looked up by name and parameter count, so these strings and numbers must match
    // the methods registered at the end of the file: two parameters for a death, none for the
    // others.
    Runner()->add_Died(HandlerOf<RunnerController::DiedHandler>(this, "OnRunnerDied", 2));
    Hud()->add_PauseRequested(HandlerOf<HudController::Handler>(this, "OnPauseRequested", 0));
    PauseMenu* menu = Menu();
    menu->add_ResumeRequested(HandlerOf<PauseMenu::Handler>(this, "OnResumeRequested", 0));
    menu->add_ResumeFinished(HandlerOf<PauseMenu::Handler>(this, "OnResumeFinished", 0));
    menu->add_QuitRequested(HandlerOf<PauseMenu::Handler>(this, "OnQuitRequested", 0));
    menu->add_RestartRequested(HandlerOf<PauseMenu::Handler>(this, "OnRestartRequested", 0));
}

void GameSessionManager::Start()
{
    BeginLevel();
}

void GameSessionManager::BeginLevel()
{
    SceneSetup::Present(timeControl)->StartLevelTimer();
    LevelLayout* layout = SceneSetup::Present(LevelLayout::get_Instance());
    ProgressStore* store = ProgressStore::get_Instance();
    LevelRecord* record = store->GetLevelRecord(world, level);
    store->SetLastPlayed(world, level);
    RunnerController* runner = Runner();
    runner->SetRunMode(RunnerController::kRunning);
    runner->SetColourMode(layout->startColourMode);
    const RadirEngine::Vector3 start = SceneSetup::Present(layout->startPoint)->get_position();
    // The start point gives only x and y; the runner is put at depth 0.
    runner->SetPosition(RadirEngine::Vector3 {start.x, start.y, 0.0f});
    // Comes after the runner is placed, so the snap does not work from the position the runner had
    // in the scene.
    PartAs<CameraTargetFollower>(levelReferences->cameraTarget)->Snap();
    // Subscribed here because the trigger belongs to the layout, which Awake does not fetch. Each
    // call adds the handler again, so BeginLevel should run once per loaded scene.
    SceneSetup::Present(layout->finishTrigger)
        ->add_Entered(HandlerOf<LayerTrigger::Handler>(this, "OnFinishReached", 0));
    // The boost pickups follow the number of goals in the record, unless the layout asks for the
    // objects of all goals.
    SceneSetup::Present(BoostPickupCounter::get_Instance())
        ->SetLevel(layout->showAllGoalObjects ? kShowAllGoalLevel : record->GoalCount());
    if (layout->challengeAlwaysAvailable || record->HasGoalsAB())
        SceneSetup::Present(SwapRegistry::get_Instance())->RestoreAll();
    // Pickups whose goal the record already holds are hidden; the layout can also hide both kinds
    // whatever the record says.
    SceneSetup::Present(CollectibleCounter::get_Instance())
        ->SetHidden(record->Goal(LevelRecord::kGoalA) || layout->hidePickups);
    SceneSetup::Present(BonusCollectibleCounter::get_Instance())
        ->SetHidden(record->Goal(LevelRecord::kGoalB) || layout->hidePickups);
    // Comes last, so listeners to the change find the level fully set up.
    SetState(kPlaying);
}

// Setting the current state again does nothing, so its effects and listeners do not run twice. For
// a pause during play, the axes are reset, gestures are disabled, the menu is shown, kPaused is
// stored and the listeners are called with it.
void GameSessionManager::SetState(int32_t newState)
{
    if (newState == state)
        return;
    RadirEngine::Input::ResetInputAxes();
    SceneSetup::Present(touchInput)->set_InputDisabled(newState != kPlaying);
    // Relies on kPlaying being the lowest and kLeaving the highest of the state numbers.
    if (newState < kPlaying || newState > kLeaving)
        return;
    // While the effects run, state still holds the old value. It is stored before the listeners
    // are called, so one that reads the state sees the new one.
    EnterState(newState);
    state = newState;
    PlaySummary::NoteState(newState);
    if (StateChanged != nullptr)
        StateChanged->Invoke(newState);
}

void GameSessionManager::EnterState(int32_t newState)
{
    switch (newState)
    {
    case kPlaying:
        // Lifts the block that failing, completing or leaving puts on the pause button.
        Hud()->SetPauseBlocked(false);
        break;
    case kResuming:
        // Play does not go on yet: the state stays kResuming until the menu reports that its
        // resume has finished.
        Menu()->Resume();
        break;
    case kFailed:
        AttemptRecorder::RecordAttemptProgress(world, level);
        HideHud();
        StopRun();
        FadeOutThen(true, StaticCallback(reloadCallback, "ReloadActiveScene"), kDeathFadeSeconds);
        break;
    case kCompleted:
    {
        AttemptRecorder::RecordCompletion(world, level);
        HudController* display = Hud();
        display->SetPauseBlocked(true);
        display->FreezeTimer(LevelResult::get_Time());
        display->SetHidden(true);
        Runner()->SetRunMode(RunnerController::kFinished);
        PartAs<PositionTween>(levelReferences->finishTween)->MoveTo(RadirEngine::Vector3 {0.0f, 0.0f, 1.0f});
        // The results scene is loaded by the callback given to the camera sequence, not here.
        PartAs<FinishCameraSequence>(levelReferences->finishSequence)
            ->Play(StaticCallback(resultsCallback, "LoadResultsScene"));
        break;
    }
    case kPaused:
        Menu()->Show();
        // The object goes at the first pause. A destroyed object converts to false, so later
        // pauses skip this.
        if (Object::op_Implicit(SceneSetup::Present(levelReferences)->destroyOnPause))
            Object::DestroyNow(levelReferences->destroyOnPause);
        break;
    case kLeaving:
        HideHud();
        StopRun();
        break;
    default:
        break;
    }
}

void GameSessionManager::HideHud()
{
    HudController* display = Hud();
    display->SetPauseBlocked(true);
    display->SetHidden(true);
}

// The runner stops as dead and the camera stops following it.
void GameSessionManager::StopRun()
{
    Runner()->SetRunMode(RunnerController::kDead);
    // The level references need no check here, since Runner has just stopped the operation if they
    // were missing.
    PartAs<CameraTargetFollower>(levelReferences->cameraTarget)->target = nullptr;
}

void GameSessionManager::FadeOutThen(bool withEffect, Callback* onDone, float duration)
{
    PartAs<ScreenFader>(SceneSetup::Present(levelReferences)->screenFader)->FadeOut(withEffect, onDone, duration);
}

void GameSessionManager::OnRunnerDied(managed::Object*, managed::Object*)
{
    // Each death is counted, including one that a checkpoint undoes.
    PlaySummary::NoteDeath();
    CheckpointTracker* tracker = CheckpointTracker::get_Instance();
    // With a current checkpoint the runner goes on from its position and colour mode, and the
    // session state does not change.
    if (Object::op_Implicit(tracker) && Object::op_Implicit(tracker->current))
    {
        Checkpoint* checkpoint = tracker->current;
        Runner()->RespawnAt(checkpoint->colourMode, checkpoint->get_transform()->get_position());
        return;
    }
    // A death after the finish or while leaving must not turn into a failure.
    if (state == kPlaying)
        SetState(kFailed);
}

void GameSessionManager::OnPauseRequested()
{
    SetState(kPaused);
}

void GameSessionManager::OnResumeRequested()
{
    SetState(kResuming);
}

void GameSessionManager::OnResumeFinished()
{
    // The menu may report late. If another state has been entered since, such as a new pause, play
    // must not restart.
    if (state == kResuming)
        SetState(kPlaying);
}

void GameSessionManager::OnQuitRequested()
{
    AttemptRecorder::RecordAttemptProgress(world, level);
    // Leaving comes before the fade, so the HUD is hidden, pausing is blocked and the runner is
    // stopped while the screen darkens.
    SetState(kLeaving);
    // This callback is bound to the instance, since QuitToLevelList needs its world and level, and
    // so it is not kept in a static slot.
    FadeOutThen(false, HandlerOf<Callback>(this, "QuitToLevelList", 0), kLeaveFadeSeconds);
}

void GameSessionManager::OnRestartRequested()
{
    // Unlike quitting, a restart does not record the attempt's progress.
    SetState(kLeaving);
    FadeOutThen(false, StaticCallback(reloadCallback, "ReloadActiveScene"), kLeaveFadeSeconds);
}

void GameSessionManager::OnFinishReached()
{
    // Only a running play can be completed, so touching the finish again has no effect.
    if (state == kPlaying)
        SetState(kCompleted);
}

void GameSessionManager::OnApplicationPause(bool paused)
{
    // Going to the background pauses a running play. Coming back does not resume it; that is left
    // to the pause menu.
    if (paused && state == kPlaying)
        SetState(kPaused);
}

void GameSessionManager::ReloadActiveScene()
{
    SceneLoader::LoadScene(SceneLoader::ActiveSceneName());
}

void GameSessionManager::LoadResultsScene()
{
    SceneLoader::LoadScene(managed::String::NewFromUTF8(kResultsSceneName));
}

void GameSessionManager::QuitToLevelList()
{
    // The request is set before the load, so it is in place when the list scene starts.
    MenuRequest::Set(1, world, level);
    SceneLoader::LoadScene(managed::String::NewFromUTF8(kLevelListSceneName));
}

// The registered names are also what HandlerOf and StaticCallback search for, so renaming a
// handler or a scene-loading method means changing its string in the code above too.
RADIR_MANAGED_CLASS(GameSessionManager, RadirEngine::MonoBehaviour, kGameNamespace, "GameSessionManager")
{
    RADIR_FIELD(unusedReference);
    RADIR_FIELD(state).Private();
    RADIR_FIELD(levelReferences).Private();
    RADIR_FIELD(hud).Private();
    RADIR_FIELD(timeControl).Private();
    RADIR_FIELD(levelPlay).Private();
    RADIR_FIELD(touchInput).Private();
    RADIR_FIELD(world).Private();
    RADIR_FIELD(level).Private();
    RADIR_FIELD(StateChanged).Private();
    RADIR_STATIC_FIELD(reloadCallback).Private();
    RADIR_STATIC_FIELD(resultsCallback).Private();
    RADIR_METHOD(get_State);
    RADIR_METHOD(SetState);
    RADIR_METHOD(add_StateChanged);
    RADIR_METHOD(remove_StateChanged);
    RADIR_METHOD(IsSpecialLevel);
    RADIR_METHOD(OnRunnerDied);
    RADIR_METHOD(OnPauseRequested);
    RADIR_METHOD(OnResumeRequested);
    RADIR_METHOD(OnResumeFinished);
    RADIR_METHOD(OnQuitRequested);
    RADIR_METHOD(OnRestartRequested);
    RADIR_METHOD(OnFinishReached);
    RADIR_METHOD(OnApplicationPause).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(BeginLevel);
    RADIR_METHOD(ReloadActiveScene);
    RADIR_METHOD(LoadResultsScene);
    RADIR_METHOD(QuitToLevelList);
}
} // namespace Game
