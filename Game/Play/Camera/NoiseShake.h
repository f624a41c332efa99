#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Shakes its local position with the shared fractal noise while shake time is left; shakes add
// up to at most `maxTime`. Off while still, back at its place when it stops.
struct NoiseShake : RadirEngine::MonoBehaviour
{
    float amplitude;
    float noiseSpeed;
    float maxTime;
    RadirEngine::Transform* cachedTransform;
    RadirEngine::Vector3 basePosition;
    float remaining;

    void Construct();
    void Awake();
    void OnDisable();
    void Update();
    void AddShake(float seconds);
};
RADIR_MANAGED_TYPE(NoiseShake);
} // namespace Game
