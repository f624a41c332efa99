#pragma once

#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Game/Play/TimeControl.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
struct HudController;
struct PauseMenu;
struct RunnerController;

// Drives one attempt at a level: wires the level's parts when the scene awakes, begins the attempt
// when it starts, and switches the runner, the touch input and the head-up display with each
// state. Failure, completion, restart and quit all end with a scene load that replaces it. The
// state values are a contract: other parts compare against them.
struct GameSessionManager : RadirEngine::MonoBehaviour
{
    enum States : int32_t
    {
        kNotStarted = 0,
        kPlaying = 1,
        kResuming = 2,
        kFailed = 3,
        kCompleted = 4,
        kPaused = 5,
        kLeaving = 6,
    };
    static constexpr int32_t kTargetFrameRate = 60;
    static constexpr float kDeathFadeSeconds = 0.6f;
    static constexpr float kLeaveFadeSeconds = 0.1f;
    static constexpr int32_t kShowAllGoalLevel = 3;

    using StateHandler = RadirEngine::Events::EventAction<int32_t>;
    using Callback = RadirEngine::Events::EventAction<>;

    // Stored with the scene; nothing reads it.
    RadirEngine::Object* unusedReference;
    int32_t state;
    LevelReferences* levelReferences;
    LevelUiRoot* hud;
    TimeControl* timeControl;
    LevelPlayRequest* levelPlay;
    TouchGestures* touchInput;
    int32_t world;
    int32_t level;
    StateHandler* StateChanged;

    // The end-of-sequence callbacks that need no manager, made once.
    static inline Callback* reloadCallback = nullptr;
    static inline Callback* resultsCallback = nullptr;

    int32_t get_State() const { return state; }
    void SetState(int32_t newState);
    void add_StateChanged(StateHandler* handler);
    void remove_StateChanged(StateHandler* handler);
    bool IsSpecialLevel();

    void OnRunnerDied(managed::Object* sender, managed::Object* arguments);
    void OnPauseRequested();
    void OnResumeRequested();
    void OnResumeFinished();
    void OnQuitRequested();
    void OnRestartRequested();
    void OnFinishReached();
    void OnApplicationPause(bool paused);

    void Awake();
    void Start();
    void BeginLevel();

    // The ends of the fades and of the finishing sequence.
    static void ReloadActiveScene();
    static void LoadResultsScene();
    void QuitToLevelList();

private:
    HudController* Hud();
    PauseMenu* Menu();
    RunnerController* Runner();
    void HideHud();
    void EnterState(int32_t newState);
    void StopRun();
    void FadeOutThen(bool withEffect, Callback* onDone, float duration);
    static Callback* StaticCallback(Callback*& slot, const char* method);
};
RADIR_MANAGED_TYPE(GameSessionManager);
} // namespace Game
