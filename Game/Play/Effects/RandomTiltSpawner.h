#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Spawns a pooled object as its child with a small random roll, alternating left and right.
struct RandomTiltSpawner : RadirEngine::MonoBehaviour
{
    static constexpr float kMaxTilt = 4.0f;

    RadirEngine::GameObject* prefab;
    bool tiltNegative;

    void Spawn();
};
RADIR_MANAGED_TYPE(RandomTiltSpawner);
} // namespace Game
