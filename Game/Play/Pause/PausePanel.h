#pragma once

#include "Game/Play/Pause/GoalRow.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// The pause panel: the level's three goals and the quit, restart and resume buttons. The buttons
// answer only once the panel has been shown for half a second of real time, so a double tap on
// the pause button does not resume at once.
struct PausePanel : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    static constexpr float kInputDelay = 0.5f;
    static constexpr const char* kShownParameter = "PauseShown";
    static constexpr const char* kSpecialTrigger = "PauseSpecial";
    // Applies the new animator state although game time is stopped.
    static constexpr float kAnimatorStep = 0.01f;

    RadirEngine::Animator* animator;
    GoalRow* rowA;
    GoalRow* rowB;
    GoalRow* rowC;
    bool shown;
    float shownTime;
    Handler* QuitPressed;
    Handler* RestartPressed;
    Handler* ResumePressed;

    void Show(int32_t world, int32_t level, int32_t collectedA, int32_t totalA, int32_t collectedB, int32_t totalB);
    void Hide();
    bool IsShown() const { return shown; }
    bool AcceptsInput() const;
    void OnQuitButton();
    void OnRestartButton();
    void OnResumeButton();

    void add_QuitPressed(Handler* handler);
    void remove_QuitPressed(Handler* handler);
    void add_RestartPressed(Handler* handler);
    void remove_RestartPressed(Handler* handler);
    void add_ResumePressed(Handler* handler);
    void remove_ResumePressed(Handler* handler);

    // "collected/total".
    static managed::String* CountText(int32_t collected, int32_t total);
};
RADIR_MANAGED_TYPE(PausePanel);
} // namespace Game
