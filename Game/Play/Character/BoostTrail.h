#pragma once

#include "Game/Play/Runner/SwitchBoost.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// A short burst of particles ahead of the runner after each colour-switch boost: one particle
// every third fixed step for the burst's duration, flying off in a random direction. Bursts may
// overlap.
struct BoostTrail : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kStepsPerParticle = 3;

    RadirEngine::ParticleSystem* particles;
    SwitchBoost* boost;
    RadirEngine::Rigidbody2D* body2D;
    float size;
    float lifetime;
    float lead;
    float duration;
    RadirEngine::ParticleSystemEmitParams burstParams;

    void Construct();
    void Start();
    void OnBoostFired();
    void EmitOne();
};
RADIR_MANAGED_TYPE(BoostTrail);

// One burst: emits on every third fixed step until its duration has passed in fixed steps.
struct BoostTrailBurst : managed::Object
{
    BoostTrail* owner;
    float elapsed;
    int32_t counter;
    RadirEngine::WaitForFixedUpdate* wait;

    bool MoveNext();
    managed::Object* get_Current() { return wait; }
    void Reset();
};
RADIR_MANAGED_TYPE(BoostTrailBurst);
} // namespace Game
