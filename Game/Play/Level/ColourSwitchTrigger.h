#pragma once

#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// Toggles the runner's colour as the runner passes through; the player's switch flag is left
// alone.
struct ColourSwitchTrigger : RadirEngine::MonoBehaviour
{
    RadirEngine::LayerMask layerMask;
    RunnerColourMode* colourMode;

    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(ColourSwitchTrigger);
} // namespace Game
