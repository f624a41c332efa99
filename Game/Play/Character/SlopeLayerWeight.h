#pragma once

#include "Game/Play/Runner/ContactTracker.h"
#include "ScriptApi/Animation/Animator.h"

namespace Game
{
// Turns the animator's second layer fully on while the character runs on gentle ground.
struct SlopeLayerWeight : RadirEngine::MonoBehaviour
{
    static constexpr float kGentleDegrees = 30.0f;
    static constexpr float kMinSpeed = 0.1f;

    ContactTracker* contacts;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Animator* animator;

    float Weight();
    void Awake();
    void Update();
};
RADIR_MANAGED_TYPE(SlopeLayerWeight);
} // namespace Game
