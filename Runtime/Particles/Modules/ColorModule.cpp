/*
 * Multiplies the render colours in place by a gradient sampled at the particle's age, with a
 * random byte that the particle's seed keeps the same from call to call.
 */
#include "Runtime/Particles/Modules/ColorModule.h"

#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"

void ColorModule::Apply(const ParticleStore& store, uint32_t* colors, size_t first, size_t end) const
{
    OptimizedGradient lookups[2];
    gradient.BuildOptimized(lookups);
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t randomByte = RandomByteFromSeed(store.randomSeed[i] + kColorSalt);
        // Age is held in percent, so 25 samples the gradient at 0.25.
        const uint32_t tint = gradient.Evaluate(lookups, store.agePercent[i] * 0.01f, randomByte);
        colors[i - first] = ModulateColor32(colors[i - first], tint);
    }
}
