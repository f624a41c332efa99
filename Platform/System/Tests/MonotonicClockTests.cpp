/*
 * Checks that the clock starts at zero on its first use, does not go backwards, and advances by at
 * least the time slept.
 */
#include "Platform/System/MonotonicClock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(MonotonicClock, StartsAtZeroAndNeverGoesBackwards)
{
    // This test is the first user of the clock in its process.
    EXPECT_EQ(GetMonotonicSeconds(), 0.0);
    double previous = 0.0;
    for (int i = 0; i < 1000; ++i)
    {
        const double now = GetMonotonicSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep is 20 ms; the limit of 0.019 leaves 1 ms of slack.
    EXPECT_GE(GetMonotonicSeconds(), 0.019);
}

TEST(MonotonicClock, TicksAreNanoseconds)
{
    // The conversion leaves the number unchanged.
    EXPECT_EQ(MachTicksToNanoseconds(123456789ull), 123456789ull);
    const uint64_t before = GetMonotonicTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(MachTicksToNanoseconds(GetMonotonicTicks() - before), 5000000ull);
}
