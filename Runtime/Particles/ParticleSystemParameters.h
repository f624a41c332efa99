#pragma once

#include "Runtime/Particles/Modules/MinMaxCurve.h"

#include <cstdint>

// A particle system's serialized main parameters. They sit at the top level of the component's
// stored record; the system transfers them field by field (ParticleSystem::Transfer).
struct ParticleSystemParameters
{
    enum ScalingMode : int32_t
    {
        kScalingHierarchy = 0, // the emitter's whole hierarchy (world) scale
        kScalingLocal = 1, // the emitter's local scale only
        kScalingShape = 2, // only the shape
    };

    ParticleSystemParameters()
        : startDelay(0.0f)
    {
        startDelay.BuildOptimized();
    }

    // Clamps what a file may hold out of range and rebuilds the start delay's fast form.
    void Validate();

    MinMaxCurve startDelay;
    float lengthInSec = 5.0f; // one emission cycle
    float speed = 1.0f; // scales simulated time
    uint32_t randomSeed = 0; // 0: a fresh automatic seed
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true; // particles live in the emitter's space
    int32_t scalingMode = kScalingLocal;
};
