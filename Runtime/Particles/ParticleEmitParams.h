#pragma once

#include "Runtime/Particles/ParticleTemplate.h"

#include <cstddef>

// The script's emit record: one particle and, per field, whether the script gave it. Fields the
// script left alone are filled from the system's modules.
struct ParticleEmitParams
{
    ParticleTemplate particle;
    bool positionSet = false;
    bool velocitySet = false;
    bool axisOfRotationSet = false;
    bool rotationSet = false;
    bool rotationalSpeedSet = false;
    bool sizeSet = false;
    bool colorSet = false;
    bool randomSeedSet = false;
    bool startLifetimeSet = false;
};
static_assert(offsetof(ParticleEmitParams, positionSet) == 112 && offsetof(ParticleEmitParams, startLifetimeSet) == 120,
    "the script API's emit record puts its flag bytes after the particle");
