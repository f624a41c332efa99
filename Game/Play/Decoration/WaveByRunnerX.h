#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Sways about its place with the runner's x: one full wave per 1 / `frequency` units the runner
// runs, shifted by `phase` half-turns.
struct WaveByRunnerX : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 amplitude;
    float frequency;
    float phase;
    RadirEngine::Transform* cachedTransform;
    RadirEngine::Transform* runner;
    RadirEngine::Vector3 basePosition;

    void Construct() { frequency = 1.0f; }
    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(WaveByRunnerX);
} // namespace Game
