#include "Platform/System/Uuid.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Uuid, RandomUuidsAreVersion4AndDistinct)
{
    uint8_t a[16], b[16];
    GenerateRandomUuid(a);
    GenerateRandomUuid(b);
    EXPECT_NE(memcmp(a, b, 16), 0);
    EXPECT_EQ(a[6] >> 4, 4);
    EXPECT_EQ(a[8] & 0xC0, 0x80);
}
