#include "Runtime/Particles/Modules/CollisionModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParameters.h"

#include <algorithm>

CollisionModule::CollisionModule()
    : ParticleSystemModule(false)
    , m_Dampen(0.0f)
    , m_Bounce(1.0f)
    , m_EnergyLossOnCollision(0.0f)
{
    for (MinMaxCurve* curve : {&m_Dampen, &m_Bounce, &m_EnergyLossOnCollision})
        curve->BuildOptimized();
}

void CollisionModule::AfterLoad(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void CollisionModule::CheckConsistency()
{
    ClampCurveScalar(m_Dampen, 0.0f, 1.0f);
    ClampCurveScalar(m_Bounce, 0.0f, 2.0f);
    ClampCurveScalar(m_EnergyLossOnCollision, 0.0f, 1.0f);
    radiusScale = std::max(radiusScale, 0.01f);
}
