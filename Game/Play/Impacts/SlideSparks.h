#pragma once

#include "Game/Play/Runner/ContactTracker.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// A spark each frame while the runner touches a floor no steeper than 40 degrees from level;
// walls and steep slopes give none.
struct SlideSparks : RadirEngine::MonoBehaviour
{
    static constexpr float kMaxFloorAngle = 40.0f;
    static constexpr float kLift = 0.03f;

    ContactTracker* contacts;
    RadirEngine::ParticleSystem* sparks;
    RadirEngine::ParticleSystemEmitParams emitParams;

    void Awake();
    void Update();
    // Whether its particle system still has live particles; false without one.
    bool IsAlive();
};
RADIR_MANAGED_TYPE(SlideSparks);
} // namespace Game
