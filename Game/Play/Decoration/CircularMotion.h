#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// Circles round where it started in the x-z plane, by the time since the level loaded.
struct CircularMotion : RadirEngine::MonoBehaviour
{
    float radius;
    float frequency;
    RadirEngine::Vector3 startPosition;

    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(CircularMotion);
} // namespace Game
