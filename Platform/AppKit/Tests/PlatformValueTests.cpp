#include "Platform/AppKit/PlatformValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

// A push payload's badge is whatever number the sender wrote: reals beyond the 32-bit range read
// as its ends, NaN as 0, never as an undefined conversion.
TEST(PlatformValue, Int32ValueOfARealSaturates)
{
    const struct
    {
        double real;
        int32_t expected;
    } cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {1e10, INT32_MAX},
        {-1e10, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(PlatformValue::Double(entry.real)->Int32Value(), entry.expected) << entry.real;
        EXPECT_EQ(PlatformValue::Float(float(entry.real))->Int32Value(), entry.expected) << entry.real;
    }
    EXPECT_EQ(PlatformValue::Int64(7)->Int32Value(), 7);
    EXPECT_EQ(PlatformValue::String("12")->Int32Value(), 12);
}
