#include "Runtime/Particles/Modules/InitialModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParameters.h"

#include <algorithm>

void InitialModule::ResetSeed(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void InitialModule::CheckConsistency()
{
    ClampCurveScalar(startLifetime, 0.05f, 100000.0f);
    startSize.scalar = std::max(startSize.scalar, 0.0f);
    startSize.isOptimized = startSize.BuildOptimized();
    maxNumParticles = std::max(maxNumParticles, 0);
    randomizeRotationDirection = std::clamp(randomizeRotationDirection, 0.0f, 1.0f);
}
