#pragma once

#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/WorldButton.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"

#include <cstdint>

namespace Game
{
// One button per world; a world stays locked until the last level of the world before it is
// completed. The first visit after earning a world plays its lock's unlock, one world a visit,
// with input blocked until it has finished.
struct WorldSelectScreen : RadirEngine::MonoBehaviour
{
    using Continuation = RadirEngine::Events::EventAction<>;
    static constexpr const char* kIntroTrigger = "Intro";
    static constexpr const char* kLeaveTrigger = "Leave";
    static constexpr float kIntroWait = 0.3f;
    static constexpr float kSceneDelay = 0.4f;

    RadirEngine::Animator* animator;
    RadirEngine::Behaviour* inputBlocker;
    GoalCounter* goalCounter;
    PopupDialog* goalsPopup;
    managed::ArrayOf<WorldButton*>* worldButtons;
    ProgressStore* progress;

    void Awake();
    void Start();

    void OnWorldPressed(int32_t world);
    void EnterWorld(int32_t world);
    void OnBackPressed();
    void HandleCancel(RadirEngine::UI::EventData* eventData) { (void)eventData, OnBackPressed(); }
    void UnlockNextWorld(Continuation* callback);
    void OnGoalCounterBumped();
    void EnableInput();

    // The intro's steps.
    void BeginIntro();
    void EndIntro();

private:
    int32_t ButtonCount() const;
    WorldButton* Button(int32_t world);
    bool IsWorldFinished(int32_t world);
    void Leave(const char* scene);
};
RADIR_MANAGED_TYPE(WorldSelectScreen);

// The intro: its first step, the wait, the unlock.
struct WorldSelectIntro : managed::Object
{
    WorldSelectScreen* screen;
    int32_t state;
    managed::Object* current_;

    bool MoveNext();
    managed::Object* get_Current() { return current_; }
    void Reset() { state = 0; }
};
RADIR_MANAGED_TYPE(WorldSelectIntro);
} // namespace Game
