/*
 * Checks how CalculateEmission turns a rate, a time window and the emitter's velocity into whole
 * particle counts. The caller owns the two-float accumulator and passes it to successive calls:
 * element 0 receives the spawn interval and element 1 carries the unspent fraction into the next
 * step. Continuous emission and bursts are reported together in total, while continuous leaves the
 * bursts out. The helpers build a module with a consistent rate and fill its burst slots.
 */
#include "Runtime/Particles/Modules/EmissionModule.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
EmissionModule RateOverTime(float rate)
{
    EmissionModule module;
    module.rate = MinMaxCurve(rate);
    module.CheckConsistency();
    return module;
}

// Raises m_BurstCount just far enough to include slot i and never lowers it, so slots can be
// filled in any order. A slot skipped below i still counts as a burst.
void SetBurst(EmissionModule& module, int i, float time, uint16_t low, uint16_t high)
{
    module.burstTimes[i] = time;
    module.burstMinCounts[i] = low;
    module.burstMaxCounts[i] = high;
    module.m_BurstCount = uint8_t(std::max<int>(module.m_BurstCount, i + 1));
}
} // namespace

TEST(EmissionModuleTests, ARateBelowOnePerStepIsCarriedToTheNextStep)
{
    EmissionModule module = RateOverTime(10.0f);
    float accumulator[2] = {0.0f, 0.0f};
    // Rate 10 over 0.05 seconds is half a particle per step, so the carry completes a whole
    // particle on every second call.
    const int expected[] = {0, 1, 0, 1, 0, 1};
    float t = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        const EmissionModule::Count count
            = module.CalculateEmission(accumulator, Vector3f(), t, t + 0.05f, 0.05f, 5.0f);
        t += 0.05f;
        EXPECT_EQ(count.total, expected[i]) << "step " << i;
        EXPECT_EQ(count.continuous, count.total);
        EXPECT_FLOAT_EQ(accumulator[0], 2.0f) << "the interval is 1 / 0.5";
    }
}

TEST(EmissionModuleTests, ATinyAmountSetsTheIntervalToOneAndANegativeRateKeepsTheCarry)
{
    // Rate 1 over 0.00005 seconds asks for only 0.00005 particles. Its reciprocal would be an
    // interval of 20000, but the stored interval is 1 instead.
    EmissionModule module = RateOverTime(1.0f);
    float accumulator[2] = {0.0f, 0.7f};
    EmissionModule::Count count = module.CalculateEmission(accumulator, Vector3f(), 1.0f, 1.00005f, 0.00005f, 5.0f);
    EXPECT_EQ(count.total, 0);
    EXPECT_EQ(accumulator[0], 1.0f);

    // Clamped at 0 when evaluated; the consistency check would have raised the scalar.
    module.rate.scalar = -5.0f;
    accumulator[1] = 0.7f;
    count = module.CalculateEmission(accumulator, Vector3f(), 1.0f, 2.0f, 1.0f, 5.0f);
    EXPECT_EQ(count.total, 0);
    EXPECT_EQ(accumulator[1], 0.7f);
}

TEST(EmissionModuleTests, EveryCallDrawsOnceWhateverTheRate)
{
    EmissionModule module = RateOverTime(10.0f);
    // A copy taken before the call has the same state. One Next on it must land where the module's
    // own generator ends up.
    XorShiftRandom expected = module.random;
    float accumulator[2] = {0.0f, 0.0f};
    module.CalculateEmission(accumulator, Vector3f(), 0.0f, 0.1f, 0.1f, 5.0f);
    expected.Next();
    EXPECT_EQ(module.random.w, expected.w);
}

TEST(EmissionModuleTests, BurstsAtTheWrapFireAtTheDurationAndAtZero)
{
    EmissionModule module = RateOverTime(0.0f);
    // Counts of 1, 10 and 100 make the total show which bursts fired: 11 can only be the first
    // two.
    SetBurst(module, 0, 5.0f, 1, 1);
    SetBurst(module, 1, 0.0f, 10, 10);
    SetBurst(module, 2, 0.1f, 100, 100);
    float accumulator[2] = {0.0f, 0.0f};
    // The window runs from 4.9 past the duration of 5 and on to 0.1. A burst at the window's end
    // is left out, and the following window, starting at 0.1, picks it up.
    EmissionModule::Count count = module.CalculateEmission(accumulator, Vector3f(), 4.9f, 0.1f, 0.2f, 5.0f);
    EXPECT_EQ(count.total, 11) << "5.0 and 0.0 fire; 0.1 waits for the next step";
    EXPECT_EQ(count.continuous, 0);
    count = module.CalculateEmission(accumulator, Vector3f(), 0.1f, 0.3f, 0.2f, 5.0f);
    EXPECT_EQ(count.total, 100);
}

TEST(EmissionModuleTests, BurstCountsNeverReachTheExclusiveEnd)
{
    struct Case
    {
        uint16_t low, high;
        int smallest, largest;
    };
    // The second value is the exclusive end in either direction: 10 to 20 gives 10..19, while 20
    // to 10 counts down and gives 11..20. Equal values give that value.
    for (const Case& c : {Case {10, 20, 10, 19}, Case {20, 10, 11, 20}, Case {7, 7, 7, 7}})
    {
        EmissionModule module;
        SetBurst(module, 0, 1.0f, c.low, c.high);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(module.CountBursts(0.0f, 2.0f));
        EXPECT_EQ(*seen.begin(), c.smallest) << c.low << ".." << c.high;
        EXPECT_EQ(*seen.rbegin(), c.largest) << c.low << ".." << c.high;
    }
}

TEST(EmissionModuleTests, RateOverDistanceFollowsTheEmitterAndNeverBursts)
{
    EmissionModule module = RateOverTime(2.0f);
    module.m_Type = 1;
    // This burst lies inside the first window, so the total of 0 shows both that a resting emitter
    // spawns nothing and that bursts are ignored in this mode.
    SetBurst(module, 0, 0.0f, 30, 30);
    float accumulator[2] = {0.0f, 0.0f};
    EmissionModule::Count count = module.CalculateEmission(accumulator, Vector3f(), 0.0f, 1.0f, 1.0f, 5.0f);
    EXPECT_EQ(count.total, 0) << "at rest";
    // The velocity (0, 3, 4) has length 5, so one second covers 5 units.
    count = module.CalculateEmission(accumulator, Vector3f(0.0f, 3.0f, 4.0f), 1.0f, 2.0f, 1.0f, 5.0f);
    EXPECT_EQ(count.total, 10) << "2 per unit over 5 units";
}
