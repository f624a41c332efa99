#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// Holds the scene's shared pickup particle system, through which every pickup bursts.
struct PickupEffects : LazySingletonBehaviour<PickupEffects>
{
    RadirEngine::ParticleSystem* pickupParticles;

    RadirEngine::ParticleSystem* Particles() { return pickupParticles; }
    void Prepare() { }
};
RADIR_MANAGED_TYPE(PickupEffects);
} // namespace Game
