#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Particles/Modules/EmissionModule.h"

#include <cstdint>

class ParticleSystem;

enum SubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};

// What a parent's update job needs of one sub-emitter system, copied on the main thread before
// the job: its emission settings and, for birth sub-emitters, the timeline a particle starts.
struct SubEmitterEmission
{
    EmissionModule emission;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    // "lengthInSec", or the largest finite float when the sub-system loops.
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

// One parent particle event that makes a sub-emitter emit, collected by the job and spawned at
// the sync point.
struct SubEmitterBirth
{
    float accumulatorInterval = 0.0f;
    float accumulatorCarry = 0.0f;
    Vector3f position; // world space
    Vector3f velocity; // world space
    int32_t kind = kSubEmitterBirth;
    int32_t slot = 0;
    int32_t count = 0;
    int32_t rateCount = 0;
    float step = 0.0f;
    float time = 0.0f;
    // Further sub-steps of the parent's update after the event, pre-simulated at spawning.
    float timeLeft = 0.0f;
};
