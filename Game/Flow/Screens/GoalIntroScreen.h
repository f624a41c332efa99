#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// The goal intro before a level: the panel of the requested intro mode, then, on the player's tap,
// the level scene named in the request.
struct GoalIntroScreen : RadirEngine::MonoBehaviour
{
    static constexpr float kSceneDelay = 0.4f;

    RadirEngine::Animator* animator;
    RadirEngine::GameObject* allGoalsPanel;
    RadirEngine::GameObject* firstGoalPanel;

    void Awake();
    void Start();
    void OnContinuePressed();
};
RADIR_MANAGED_TYPE(GoalIntroScreen);
} // namespace Game
