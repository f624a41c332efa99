#pragma once

#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
// Colours a material in a dimmed version of the current colour mode's colour: each mode's
// source colour at a fixed brightness, opaque.
struct ModeTint : RadirEngine::MonoBehaviour
{
    RadirEngine::Material* materialMode1;
    RadirEngine::Material* materialMode2;
    RunnerColourMode* colourMode;
    RadirEngine::Material* target;
    float brightness;
    RadirEngine::Color tintMode1;
    RadirEngine::Color tintMode2;

    void Construct();
    // The colour's hue and saturation at value v, alpha 1.
    static RadirEngine::Color WithBrightness(RadirEngine::Color colour, float value);
    void Apply(int32_t mode);

    void Start();
    void OnModeChanged(int32_t mode, bool programmatic);
};
RADIR_MANAGED_TYPE(ModeTint);
} // namespace Game
