#include "Runtime/CoreServices/Math/HalfFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

TEST(HalfFloat, FloatToHalfTruncates)
{
    struct Case
    {
        float value;
        uint16_t half;
    };
    const Case cases[] = {
        {1.0f, 0x3C00}, {-2.0f, 0xC000}, {0.0f, 0x0000}, {-0.0f, 0x8000}, {65504.0f, 0x7BFF},
        {65520.0f, 0x7BFF}, // would round up to infinity; truncation keeps the largest half
        {65536.0f, 0x7C00}, // overflow
        {std::ldexp(1.0f, -14), 0x0400}, // smallest normal half
        {std::ldexp(1.0f, -20), 0x0010}, // denormal
        {std::ldexp(1.0f, -24), 0x0001}, // smallest denormal
        {std::ldexp(1.0f, -30), 0x0000}, // underflow
        {1.0f + std::ldexp(1.0f, -11) * 1.5f, 0x3C00}, // more than half a step above 1 still truncates to 1
        {-INFINITY, 0xFC00}, {std::bit_cast<float>(0x7FC00000u), 0x7E00}, // quiet NaN keeps its top mantissa bit
        {std::bit_cast<float>(0x7F800001u), 0x7C00}, // NaN with only low bits set becomes infinity
    };
    HalfFloatTables tables;
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(tables, c.value), c.half) << c.value;
}

TEST(HalfFloat, TablesFillOnFirstUse)
{
    HalfFloatTables tables;
    EXPECT_FALSE(tables.ready);
    EXPECT_EQ(FloatToHalf(tables, 0.5f), 0x3800);
    EXPECT_TRUE(tables.ready);
    EXPECT_EQ(tables.base[127], 15 << 10);
    EXPECT_EQ(tables.shift[127], 13);
    EXPECT_EQ(tables.shift[0], 24);
}
