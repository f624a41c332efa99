#pragma once

#include "Game/Play/Impacts/DebrisSpawner.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"

#include <cstdint>

namespace Game
{
// Where the runner dies: a splash beside the point, a burst of particles turned along the surface
// normal and a hard throw of debris. Any of the three may be missing from the scene; it is then
// skipped.
struct DeathBurst : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kSplashCount = 10;
    static constexpr int32_t kBurstCount = 5;
    static constexpr float kLift = 0.05f;
    static constexpr float kSplashShift = 0.08f;
    static constexpr float kDebrisIntensity = 7.0f;

    DebrisSpawner* debris;
    RadirEngine::ParticleSystem* directionalBurst;
    RadirEngine::ParticleSystem* splash;

    void Play(int32_t mode, RadirEngine::Vector3 position, RadirEngine::Vector3 normal);
};
RADIR_MANAGED_TYPE(DeathBurst);
} // namespace Game
