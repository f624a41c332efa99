/*
 * Turns an event of a parent particle into an emission of a sub-emitter system. The count comes
 * from the copied settings; with the particle's world position and velocity it becomes a birth
 * record, spawned at once or queued in the run state. Death takes the same path, once per death
 * sub-emitter, before the row is reused.
 */
#include "Runtime/Particles/SubEmitterTrigger.h"

#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

#include <algorithm>

int TriggerSubEmitter(float pair[2], SubEmitterEmission& entry, const ParticleSystemParameters& parameters,
    ParticleSystemRunState& runState, const ParticleStore& store, int kind, int index, size_t row, float time,
    float deltaTime, float duration)
{
    Vector3f position = store.position[row];
    Vector3f velocity = store.velocity[row] + store.animatedVelocity[row];
    if (parameters.moveWithTransform)
    {
        // Only the position takes the translation: with the emitter at (0, 10, 0), a particle at
        // (0, -1, 0) emits from (0, 9, 0) with its velocity unchanged.
        position = runState.localToWorld.MultiplyPoint3(position);
        velocity = runState.localToWorld.MultiplyVector3(velocity);
    }
    // Clamped at the cycle's start: time 0.01 with a step of 0.02 gives the window 0 to 0.01.
    const float t0 = std::max(time - deltaTime, 0.0f);
    // The copied settings draw from the sub-system's own generator, which only its parents use.
    EmissionModule& own = entry.system->GetEmissionModule();
    entry.emission.random = own.random;
    const EmissionModule::Count count = entry.emission.CalculateEmission(pair, velocity, t0, time, deltaTime, duration);
    // Written back before the early return, so the next trigger continues the sequence instead of
    // repeating these draws.
    own.random = entry.emission.random;
    if (count.total == 0)
        return 0;

    SubEmitterBirth birth;
    birth.accumulatorInterval = pair[0];
    birth.accumulatorCarry = pair[1];
    birth.position = position;
    birth.velocity = velocity;
    birth.kind = kind;
    birth.slot = index;
    birth.count = count.total;
    birth.rateCount = count.continuous;
    birth.step = deltaTime;
    birth.time = time;
    if (!runState.recordSubEmitterBirths)
        entry.system->SpawnBirth(birth, true);
    else if (int32_t(runState.subEmitterBirths.size()) < runState.subEmitterBirthCapacity)
        runState.subEmitterBirths.push_back(birth);
    // The count is returned even when a full buffer dropped the birth.
    return count.total;
}

void KillParticle(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState, ParticleStore& store,
    size_t row, size_t& count)
{
    for (size_t i = 0; i < runState.deathSubEmitters.size(); ++i)
    {
        // A fresh pair for each sub-emitter, so no carry passes from one to the next.
        float pair[2] = {0.0f, 0.0f};
        TriggerSubEmitter(pair, runState.deathSubEmitters[i], parameters, runState, store, kSubEmitterDeath, int(i),
            row, kOneShotTime, kOneShotTime, kOneShotDuration);
    }
    // Must come after the loop, which still reads the dying particle from `row`.
    store.Kill(row, count);
}
