#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Button.h"

namespace Game
{
// A modal popup that ignores requests while its opening or closing animation runs, so a double
// tap cannot reopen a closing popup. The animations end with `OnShowFinished` / `OnHideFinished`.
struct PopupDialog : RadirEngine::MonoBehaviour
{
    // An animation that never reaches its finishing event would leave the popup busy for ever;
    // after this much real time it finishes as the event would.
    static constexpr float kBusyTimeout = 3.0f;

    RadirEngine::Animator* animator;
    RadirEngine::UI::Button* closeButton;
    bool busy;
    bool opening;
    float busyTime;

    void Show();
    void Hide();
    void OnShowFinished();
    void OnHideFinished();
    void OnClosePressed() { Hide(); }

    void Start();
    void Update();

private:
    void BeginAnimation(bool open);
};
RADIR_MANAGED_TYPE(PopupDialog);
} // namespace Game
