#include "Runtime/CoreServices/Hashing/SHA1HexString.h"

#include <gtest/gtest.h>

TEST(SHA1HexStringTests, FortyLowerCaseDigits)
{
    EXPECT_STREQ(ComputeSHA1HexString(nullptr, 0).c_str(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_STREQ(ComputeSHA1HexString("abc", 3).c_str(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
