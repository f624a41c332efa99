/*
 * Turns one simulation step into a whole number of particles to emit. CalculateEmission adds the
 * rate's share to a fractional carry kept by the caller, then, for the rate over time only, adds
 * the bursts CountBursts finds inside the step. Both draw from the module's one generator, so the
 * order of calls after ResetSeed decides the results.
 */
#include "Runtime/Particles/Modules/EmissionModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParameters.h"

#include <algorithm>
#include <cmath>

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

EmissionModule::Count EmissionModule::CalculateEmission(
    float accumulator[2], const Vector3f& emitterVelocity, float t0, float t1, float dt, float duration)
{
    const float r = random.NextFloat();
    const bool overDistance = m_Type != 0;
    float amount = 0.0f;
    if (overDistance)
        amount = std::max(rate.Evaluate(t1 / duration, r), 0.0f) * dt * Magnitude(emitterVelocity);
    else
    {
        // Negative cycle times emit nothing: a step from -0.2 to -0.1 becomes 0 to 0, an empty
        // range for the bursts too.
        t0 = std::max(t0, 0.0f);
        t1 = std::max(t1, 0.0f);
        // A wrapped step is split: with duration 5, t0 4.9 and t1 0.1, 0.1 s uses the rate at t1
        // and 0.1 s the rate at the cycle's end.
        if (t1 >= t0)
            amount = (t1 - t0) * std::max(rate.Evaluate(t1 / duration, r), 0.0f);
        else
            amount = t1 * std::max(rate.Evaluate(t1 / duration, r), 0.0f)
                + (duration - t0) * std::max(rate.Evaluate(1.0f, r), 0.0f);
    }
    accumulator[0] = amount >= 1e-4f ? 1.0f / amount : 1.0f;
    const float carried = amount + accumulator[1];
    Count count;
    count.continuous = int(std::trunc(carried));
    // An amount of 0.7 with 0.5 carried gives 1.2: one particle now, 0.2 kept for the next step.
    accumulator[1] = carried - float(count.continuous);
    count.total = count.continuous;
    if (overDistance)
        return count;

    float upper = t1;
    if (t1 < t0)
    {
        count.total += CountBursts(0.0f, t1);
        // A burst at exactly the duration fires as the cycle wraps.
        upper = duration + 1e-4f;
    }
    count.total += CountBursts(t0, upper);
    return count;
}

int EmissionModule::CountBursts(float from, float to)
{
    int total = 0;
    for (int i = 0; i < std::min<int>(m_BurstCount, kMaxBursts); ++i)
    {
        // The half-open range lets adjoining steps share an edge without firing its burst twice.
        if (!(from <= burstTimes[i] && burstTimes[i] < to))
            continue;
        const uint32_t low = burstMinCounts[i];
        const uint32_t high = burstMaxCounts[i];
        // Equal counts take the last branch, which keeps the modulo from dividing by zero.
        if (low < high)
            total += int(low + random.Next() % (high - low));
        else if (high < low)
            total += int(low - random.Next() % (low - high));
        else
            total += int(low);
    }
    return total;
}
