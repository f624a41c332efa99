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

    // Unless a scene change is pending: the exit trigger on `screen`, the click and the change to
    // `scene`.
    static void Leave(RadirEngine::Animator* screen, const char* scene);
};
RADIR_MANAGED_TYPE(MenuSceneButton);

// The second fixed-scene button, the same but for its scene (the settings) and the check of its
// reference when it awakes.
struct SettingsSceneButton : RadirEngine::MonoBehaviour
{
    RadirEngine::Animator* animator;

    void Awake();
    void Start();
    void OnPressed();
};
RADIR_MANAGED_TYPE(SettingsSceneButton);
} // namespace Game
