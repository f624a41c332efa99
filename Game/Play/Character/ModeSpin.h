#pragma once

#include "Game/Play/Runner/RunnerColourMode.h"

namespace Game
{
// Turns its object once around the vertical axis at every colour switch, through 180 degrees.
struct ModeSpin : RadirEngine::MonoBehaviour
{
    RunnerColourMode* colourMode;
    float turnRate;
    float targetAngle;

    void Construct();
    void Start();
    void OnModeChanged(int32_t mode, bool programmatic);
    void Update();
};
RADIR_MANAGED_TYPE(ModeSpin);
} // namespace Game
