#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Enables a behaviour when the level starts. The second reference must be set in the scenes (a
// missing one is logged) and is otherwise unused.
struct EnableOnStart : RadirEngine::MonoBehaviour
{
    RadirEngine::Behaviour* behaviour;
    RadirEngine::Object* companion;

    void Start();
};
RADIR_MANAGED_TYPE(EnableOnStart);
} // namespace Game
