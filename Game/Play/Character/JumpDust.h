#pragma once

#include "Game/Play/Runner/JumpController.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// One dust particle at each jump: from the ground system for a jump off the ground, from the air
// system for a jump in the air.
struct JumpDust : RadirEngine::MonoBehaviour
{
    RadirEngine::ParticleSystem* groundSystem;
    RadirEngine::ParticleSystem* airSystem;
    JumpController* jumps;
    RadirEngine::Transform* position;
    float groundSize;
    float airSize;
    float lifetime;
    RadirEngine::Color colour;
    RadirEngine::ParticleSystemEmitParams groundParams;
    RadirEngine::ParticleSystemEmitParams airParams;

    void Construct();
    void Start();
    void OnJumped(int32_t index);
};
RADIR_MANAGED_TYPE(JumpDust);
} // namespace Game
