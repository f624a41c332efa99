/*
 * Scales render-time sizes by a curve read at each particle's speed, taken from base plus animated
 * velocity and mapped through the range.
 */
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"

#include "Runtime/Particles/Modules/ParticleModuleSpace.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>

void SizeBySpeedModule::Apply(const ParticleStore& store, float* sizes, size_t first, size_t end) const
{
    const RangeScaleOffset map = GetRangeScaleOffset(range);
    for (size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(store.velocity[i] + store.animatedVelocity[i]);
        // The clamp holds speeds outside the range at the curve's ends instead of reading past
        // them.
        const float s = std::clamp(speed * map.scale + map.offset, 0.0f, 1.0f);
        const float r = Random01FromSeed(store.randomSeed[i] + kSizeBySpeedCurveSalt);
        sizes[i - first] *= std::max(curve.Evaluate(s, r), 0.0f);
    }
}
