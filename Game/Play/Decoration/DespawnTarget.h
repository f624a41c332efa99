#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A scene-wired call that hands a game object back to its object pool.
struct DespawnTarget : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* target;

    void Despawn();
};
RADIR_MANAGED_TYPE(DespawnTarget);
} // namespace Game
