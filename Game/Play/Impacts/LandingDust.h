#pragma once

#include "Game/Play/Impacts/DebrisSpawner.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// Dust and debris where the runner lands: the harder the impact along the surface normal, the
// more of both.
struct LandingDust : RadirEngine::MonoBehaviour
{
    static constexpr float kMaxImpact = 6.0f;
    static constexpr float kDustThreshold = 2.0f;
    static constexpr float kDustPerImpact = 4.0f;
    static constexpr int32_t kMinDust = 2;
    static constexpr int32_t kMaxDust = 6;

    RunnerColourMode* colourMode;
    ContactTracker* contacts;
    RadirEngine::ParticleSystem* dust;
    DebrisSpawner* debris;

    // Dust particles of a landing at this impact speed: 2 to 6.
    static int32_t DustCount(float impact);

    void Start();
    void OnContactAdded(ContactRecord* record, int32_t count, RadirEngine::Vector2 velocity);
};
RADIR_MANAGED_TYPE(LandingDust);
} // namespace Game
