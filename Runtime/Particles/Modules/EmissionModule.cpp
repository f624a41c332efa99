#include "Runtime/Particles/Modules/EmissionModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParameters.h"

#include <algorithm>

void EmissionModule::ResetSeed(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void EmissionModule::CheckConsistency()
{
    rate.scalar = std::max(rate.scalar, 0.0f);
    rate.isOptimized = rate.BuildOptimized();
    // A stored count above four must not send burst loops past the four slots.
    m_BurstCount = std::min<uint8_t>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < m_BurstCount; ++i)
    {
        burstTimes[i] = std::max(burstTimes[i], 0.0f);
        burstMaxCounts[i] = std::max(burstMinCounts[i], burstMaxCounts[i]);
    }
}
