#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// Keeps a body's simulation off until the runner is close before it, and off again (for good)
// once the runner is past it.
struct PhysicsActivationRange : RadirEngine::MonoBehaviour
{
    RadirEngine::Rigidbody2D* body;
    float activateAhead;
    float deactivateBehind;
    bool activated;
    float startX;
    RadirEngine::Rigidbody2D* runnerBody;

    void Construct();
    void Awake();
    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(PhysicsActivationRange);
} // namespace Game
