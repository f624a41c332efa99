/*
 * Adds spin that follows each particle's speed, by handing AddRotationalSpeeds a range and a salt
 * of its own.
 */
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"

#include "Runtime/Particles/Modules/ParticleSalts.h"

void RotationBySpeedModule::Update(
    ParticleStore& store, size_t first, size_t end, float randomizeRotationDirection) const
{
    AddRotationalSpeeds(
        store, first, end, randomizeRotationDirection, x, y, curve, separateAxes, kRotationBySpeedCurveSalt, &range);
}
