/*
 * Checks the float4 comparison helpers: lane order in the mask, the any and all tests, and their
 * results for NaN.
 */
#include "Runtime/CoreServices/Math/Float4.h"

#include <gtest/gtest.h>

#include <limits>

// Lane i of every comparison lands in bit i, whichever lanes hold.
TEST(Float4, LaneMaskKeepsLaneOrder)
{
    const float4 values {0.0f, 1.0f, 2.0f, 3.0f};
    for (int pattern = 0; pattern < 16; ++pattern)
    {
        float4 limits = values;
        // A set bit puts the limit 0.5 above the value, a clear bit 0.5 below. Pattern 5 therefore
        // makes lanes 0 and 2 compare less, and the mask must read 5 again.
        for (int lane = 0; lane < 4; ++lane)
            limits[lane] += (pattern >> lane & 1) != 0 ? 0.5f : -0.5f;
        const int4 less = values < limits;
        EXPECT_EQ(LaneMask4(less), pattern);
        EXPECT_EQ(AnyLess4(values, limits), pattern != 0) << pattern;
        EXPECT_EQ(AllLanesSet(less), pattern == 0xF) << pattern;
    }
}

TEST(Float4, NaNLanesNeverCompareLess)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(AnyLess4(float4 {nan, nan, nan, nan}, Splat4(1.0f)));
    EXPECT_FALSE(AnyLess4(Splat4(0.0f), float4 {nan, nan, nan, nan}));
    // The three ordinary lanes hold, so the single NaN lane alone must make the result false.
    EXPECT_FALSE(AllLanesSet(float4 {0.0f, 0.0f, nan, 0.0f} < Splat4(1.0f)));
}
