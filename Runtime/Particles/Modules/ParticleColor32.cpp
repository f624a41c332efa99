/*
 * Finds the interval of a flattened gradient that holds a quantized time and blends its two end
 * colours.
 */
#include "Runtime/Particles/Modules/ParticleColor32.h"

#include <algorithm>

uint32_t EvaluateGradientLookup(const OptimizedGradient& lookup, uint32_t time)
{
    const int count = std::min(lookup.count, 16);
    if (count < 2)
        return 0xFFFFFFFFu;
    // The upper bound is raised to at least the first time because std::clamp requires ordered
    // bounds.
    const uint32_t q = std::clamp(time, lookup.times[0], std::max(lookup.times[0], lookup.times[count - 1]));
    int i = count - 2;
    for (int k = 0; k < count - 1; ++k)
    {
        if (lookup.times[k + 1] >= q)
        {
            i = k;
            break;
        }
    }
    // reciprocalSteps[i] is the 24-bit reciprocal of the interval that ends at entry i + 1.
    const uint32_t f = (lookup.reciprocalSteps[i] * (q - lookup.times[i])) >> 16;
    return LerpColor32(PackColor32(lookup.colors[i]), PackColor32(lookup.colors[i + 1]), f);
}
