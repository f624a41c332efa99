#pragma once

#include "Game/Flow/Screens/TimerDisplay.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

#include <cstdint>

namespace Game
{
// The level's head-up display: the running level time, the pause button, and the ring that
// counts down the resume after a pause. The level session and the pause menu hide, show and
// block it as the attempt changes state; it hides through one animator bool.
struct HudController : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    static constexpr const char* kHiddenParameter = "HudHidden";

    RadirEngine::Animator* animator;
    TimerDisplay* timer;
    RadirEngine::UI::Image* resumeRing;
    RadirEngine::Behaviour* pauseButton;
    // Set by the level session when the level is completed: the finish time stays.
    bool timerFrozen;
    bool hidden;
    int32_t hiddenHash;
    Handler* PauseRequested;
    Handler* SecondButtonPressed;
    Handler* ThirdButtonPressed;

    void Start();
    void Update();
    void SetHidden(bool hide);
    bool IsHidden() const { return hidden; }
    void SetTimerVisible(bool visible);
    void SetPauseBlocked(bool blocked);
    void SetTimerFrozen(bool frozen) { timerFrozen = frozen; }
    // The finish comes in a physics step after this frame's display showed the frame's time, so the
    // time that stays is the finish time itself, the one the results show.
    void FreezeTimer(float finishTime);
    // Pressing pause while hidden (paused, failed, finishing) asks for nothing.
    void OnPausePressed();
    void OnSecondButtonPressed();
    void OnThirdButtonPressed();
    // The resume countdown at the fraction x of its time: the ring empties and pulses, and is
    // gone at 1.
    void SetResumeProgress(float x);

    void add_PauseRequested(Handler* handler);
    void remove_PauseRequested(Handler* handler);
    void add_SecondButtonPressed(Handler* handler);
    void remove_SecondButtonPressed(Handler* handler);
    void add_ThirdButtonPressed(Handler* handler);
    void remove_ThirdButtonPressed(Handler* handler);
};
RADIR_MANAGED_TYPE(HudController);
} // namespace Game
