#pragma once

#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// A puff where the runner is when the player switches its colour, drifting with it; switches the
// game makes itself (level start, respawn) make none.
struct ColourSwitchParticle : RadirEngine::MonoBehaviour
{
    static constexpr float kDrift = 0.9f;

    RunnerColourMode* colourMode;
    RadirEngine::ParticleSystem* puff;
    RadirEngine::Rigidbody2D* body2D;
    float size;
    float lifetime;
    RadirEngine::Color colour;
    RadirEngine::ParticleSystemEmitParams emitParams;

    void Construct();
    void Start();
    void OnModeChanged(int32_t mode, bool programmatic);
};
RADIR_MANAGED_TYPE(ColourSwitchParticle);
} // namespace Game
