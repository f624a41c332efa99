#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// A trigger that pushes the body inside it with a constant force each fixed step. It holds one
// body: the last to enter; the first collider to leave clears it.
struct ForceZone : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 force;
    RadirEngine::Rigidbody2D* body;

    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
    void OnTriggerExit2D(RadirEngine::Collider2D* other);
    void FixedUpdate();
};
RADIR_MANAGED_TYPE(ForceZone);
} // namespace Game
