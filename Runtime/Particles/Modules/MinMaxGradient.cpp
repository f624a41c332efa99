/*
 * Yields a packed particle colour from fixed colours or gradients, with the stored state choosing
 * the source. One Evaluate reads the gradients directly; the other reads lookups that
 * BuildOptimized must have filled under the same state, since the second lookup is written only
 * for two gradients.
 */
#include "Runtime/Particles/Modules/MinMaxGradient.h"

#include "Runtime/Particles/Modules/ParticleColor32.h"

void MinMaxGradient::BuildOptimized(OptimizedGradient lookups[2]) const
{
    BuildOptimizedGradient(maxGradient, lookups[0]);
    if (minMaxState == kMinMaxGradientTwoGradients)
        BuildOptimizedGradient(minGradient, lookups[1]);
}

uint32_t MinMaxGradient::Evaluate(float t, uint32_t randomByte) const
{
    switch (minMaxState)
    {
        case kMinMaxGradientOneGradient:
            return PackColor32(maxGradient.EvaluateAtTime(QuantizeGradientTime(t)));
        case kMinMaxGradientTwoColors:
            // The factor is out of 256 but the byte stops at 255: blending a channel from 0 to 255
            // with byte 255 gives 254.
            return LerpColor32(PackColor32(minColor), PackColor32(maxColor), randomByte);
        case kMinMaxGradientTwoGradients:
        {
            const uint32_t q = QuantizeGradientTime(t);
            return LerpColor32(
                PackColor32(minGradient.EvaluateAtTime(q)), PackColor32(maxGradient.EvaluateAtTime(q)), randomByte);
        }
        // The fixed colour and any unknown state end here.
        default:
            return PackColor32(maxColor);
    }
}

uint32_t MinMaxGradient::Evaluate(const OptimizedGradient lookups[2], float t, uint32_t randomByte) const
{
    switch (minMaxState)
    {
        case kMinMaxGradientOneGradient:
            return EvaluateGradientLookup(lookups[0], QuantizeGradientTime(t));
        case kMinMaxGradientTwoColors:
            return LerpColor32(PackColor32(minColor), PackColor32(maxColor), randomByte);
        case kMinMaxGradientTwoGradients:
        {
            const uint32_t q = QuantizeGradientTime(t);
            // The minimum gradient sits in the second lookup, hence the reversed indices.
            return LerpColor32(EvaluateGradientLookup(lookups[1], q), EvaluateGradientLookup(lookups[0], q), randomByte);
        }
        default:
            return PackColor32(maxColor);
    }
}
