#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// A linear spring follower: its body is pulled toward the target's position plus `offset`.
struct RigidbodyFollow : RadirEngine::MonoBehaviour
{
    RadirEngine::Transform* target;
    RadirEngine::Vector3 offset;
    float damping;
    float strength;
    RadirEngine::Rigidbody2D* body2D;

    void Construct();
    void Start();
    void FixedUpdate();
};
RADIR_MANAGED_TYPE(RigidbodyFollow);
} // namespace Game
