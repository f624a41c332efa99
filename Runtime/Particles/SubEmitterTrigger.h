#pragma once

#include <cstddef>

class ParticleStore;
struct ParticleSystemParameters;
struct ParticleSystemRunState;
struct SubEmitterEmission;

// Collision and death emit once: a window of 1e-4 s at the start of a one-second cycle, so a rate
// adds rate * 1e-4 and only the bursts at time 0 fire.
constexpr float kOneShotTime = 1e-4f;
constexpr float kOneShotDuration = 1.0f;

// Makes one sub-emitter emit for particle `row`: the emission count of its copied settings over
// the window that ends at `time`, from the particle's world position and velocity. On the update
// job the birth is collected for the sync point (dropped when the buffer is full); an update run
// on the main thread spawns it into the sub-system's staging store at once. `pair` is the
// caller's {interval, carry}, updated. Returns the count.
int TriggerSubEmitter(float pair[2], SubEmitterEmission& entry, const ParticleSystemParameters& parameters,
    ParticleSystemRunState& runState, const ParticleStore& store, int kind, int index, size_t row, float time,
    float deltaTime, float duration);

// A particle's death: its death sub-emitters emit once, then the last particle moves into its row
// and `count` drops by one. The caller looks at the row again and shrinks the store after its walk.
void KillParticle(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState, ParticleStore& store,
    size_t row, size_t& count);
