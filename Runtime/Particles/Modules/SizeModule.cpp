/*
 * Multiplies render-time sizes by a curve over normalized age; agePercent 50 reads the curve at
 * 0.5, and a negative curve value gives size 0.
 */
#include "Runtime/Particles/Modules/SizeModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>

void SizeModule::Apply(const ParticleStore& store, float* sizes, size_t first, size_t end) const
{
    for (size_t i = first; i < end; ++i)
    {
        const float r = Random01FromSeed(store.randomSeed[i] + kSizeCurveSalt);
        sizes[i - first] *= std::max(curve.Evaluate(store.agePercent[i] * 0.01f, r), 0.0f);
    }
}
