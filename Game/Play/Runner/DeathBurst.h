#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"

#include <cstdint>

namespace Game
{
// The particles where the runner dies: a splash beside the point and a burst turned along the
// surface normal. Either system may be missing from the scene; it is then skipped.
struct DeathBurst : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kSplashCount = 10;
    static constexpr int32_t kBurstCount = 5;
    static constexpr float kLift = 0.05f;
    static constexpr float kSplashShift = 0.08f;

    RadirEngine::ParticleSystem* directionalBurst;
    RadirEngine::ParticleSystem* splash;

    void Play(int32_t mode, RadirEngine::Vector3 position, RadirEngine::Vector3 normal);
};
RADIR_MANAGED_TYPE(DeathBurst);
} // namespace Game
