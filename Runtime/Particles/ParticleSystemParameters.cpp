#include "Runtime/Particles/ParticleSystemParameters.h"

void ParticleSystemParameters::Validate()
{
    // Written so that a NaN from a damaged file lands on the lower limit too.
    lengthInSec = lengthInSec >= 0.1f ? (lengthInSec <= 100000.0f ? lengthInSec : 100000.0f) : 0.1f;
    if (!(startDelay.scalar >= 0.0f))
        startDelay.scalar = 0.0f;
    startDelay.isOptimized = startDelay.BuildOptimized();
    if (!(speed >= 0.0f))
        speed = 0.0f;
}
