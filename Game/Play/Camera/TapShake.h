#pragma once

#include "Game/Play/Camera/NoiseShake.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Shakes a `NoiseShake` for `shakeTime` on each new touch (the primary button going down).
struct TapShake : RadirEngine::MonoBehaviour
{
    float shakeTime;
    NoiseShake* shake;

    void Construct() { shakeTime = 0.2f; }
    void Update();
};
RADIR_MANAGED_TYPE(TapShake);
} // namespace Game
