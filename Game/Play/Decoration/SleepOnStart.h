#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// Puts a body to sleep when the level starts, so it waits until something wakes it.
struct SleepOnStart : RadirEngine::MonoBehaviour
{
    RadirEngine::Rigidbody2D* body;

    void Start();
};
RADIR_MANAGED_TYPE(SleepOnStart);
} // namespace Game
