#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A button that leaves for the world select, after the screen's exit animation, unless a scene
// change is already pending.
struct MenuSceneButton : RadirEngine::MonoBehaviour
{
    static constexpr const char* kExitTrigger = "Exit";
    static constexpr float kSceneDelay = 0.4f;

    RadirEngine::Animator* animator;

    void Start();
    void OnPressed();
};
RADIR_MANAGED_TYPE(MenuSceneButton);
} // namespace Game
