/*
 * Pins the four words of the random state for known seeds, then checks that the program's shared
 * state was built by the same function from a recent clock reading.
 */
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(GlobalRandom, SeedChainsEachWordFromThePreviousOne)
{
    struct Case
    {
        uint32_t seconds;
        GlobalRandomState expected;
    };
    // Seed 0 can be followed by hand: 0 * 1812433253 + 1 = 1, then 1 * 1812433253 + 1 =
    // 1812433254.
    const Case cases[] = {
        {0, {0, 1, 1812433254u, 1900727103u}},
        {1700000000u, {1700000000u, 2098664705u, 3009401446u, 3576731711u}},
    };
    for (const Case& c : cases)
    {
        const GlobalRandomState state = SeedGlobalRandom(c.seconds);
        EXPECT_EQ(state.x, c.expected.x);
        EXPECT_EQ(state.y, c.expected.y);
        EXPECT_EQ(state.z, c.expected.z);
        EXPECT_EQ(state.w, c.expected.w);
    }
}

TEST(GlobalRandom, IsSeededFromTheClockBeforeFirstUse)
{
    GlobalRandomState& state = GetGlobalRandom();
    EXPECT_EQ(&GetGlobalRandom(), &state);
    // Seeded at program start from the seconds since 1970: earlier than now, and recently.
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    EXPECT_LE(state.x, now);
    EXPECT_LT(now - state.x, 3600u);
    // w ends the chain, so it matches only if the shared state has not advanced since seeding.
    const GlobalRandomState reseeded = SeedGlobalRandom(state.x);
    EXPECT_EQ(reseeded.w, state.w);
}
