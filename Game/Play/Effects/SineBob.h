#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Bobs an object up and down about its starting height with the level time.
struct SineBob : RadirEngine::MonoBehaviour
{
    static constexpr float kRate = 2.0f;
    static constexpr float kHeight = 0.4f;

    RadirEngine::Transform* cachedTransform;
    RadirEngine::Vector3 startPosition;

    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(SineBob);
} // namespace Game
