#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// Particle systems whose emission is off from the start and switched on and off together.
struct EmissionToggleGroup : RadirEngine::MonoBehaviour
{
    managed::ArrayOf<RadirEngine::ParticleSystem*>* systems;
    managed::ArrayOf<RadirEngine::ParticleSystemEmissionModule>* emissions;

    void Awake();
    void EnableAll() { SetAll(true); }
    void DisableAll() { SetAll(false); }

private:
    void SetAll(bool enabled);
};
RADIR_MANAGED_TYPE(EmissionToggleGroup);
} // namespace Game
