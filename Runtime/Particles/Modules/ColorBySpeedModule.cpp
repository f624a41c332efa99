/*
 * Tints the render colours in place by a gradient sampled at the particle's speed. The random byte
 * comes from the particle's seed plus a salt, so its choice stays the same from call to call.
 */
#include "Runtime/Particles/Modules/ColorBySpeedModule.h"

#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/ParticleModuleSpace.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>

void ColorBySpeedModule::Apply(const ParticleStore& store, uint32_t* colors, size_t first, size_t end) const
{
    OptimizedGradient lookups[2];
    gradient.BuildOptimized(lookups);
    const RangeScaleOffset map = GetRangeScaleOffset(range);
    for (size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(store.velocity[i] + store.animatedVelocity[i]);
        // Speeds beyond either end of the range are held at that end of the gradient, since t
        // stays within 0 to 1.
        const float t = std::clamp(speed * map.scale + map.offset, 0.0f, 1.0f);
        const uint32_t randomByte = RandomByteFromSeed(store.randomSeed[i] + kColorBySpeedSalt);
        colors[i - first] = ModulateColor32(colors[i - first], gradient.Evaluate(lookups, t, randomByte));
    }
}
