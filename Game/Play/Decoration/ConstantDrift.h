#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Moves by a constant velocity each frame, in game time.
struct ConstantDrift : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 velocity;
    RadirEngine::Transform* cachedTransform;

    void Awake() { cachedTransform = get_transform(); }
    void Update();
};
RADIR_MANAGED_TYPE(ConstantDrift);
} // namespace Game
