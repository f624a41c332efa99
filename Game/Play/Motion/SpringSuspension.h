#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
// Sets up the body's spring joints so that it hangs from points just above its anchors and bobs
// when loaded.
struct SpringSuspension : RadirEngine::MonoBehaviour
{
    static constexpr float kDampingRatio = 0.4f;
    static constexpr float kFrequency = 2.5f;
    static constexpr float kDistance = 0.005f;

    RadirEngine::Vector2 anchorOffset;

    void Construct();
    void Start();
};
RADIR_MANAGED_TYPE(SpringSuspension);
} // namespace Game
