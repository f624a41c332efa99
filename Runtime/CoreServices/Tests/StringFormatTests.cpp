/*
 * Checks printf-style formatting and the fixed limit at which longer results are cut.
 */
#include "Runtime/CoreServices/Strings/StringFormat.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringFormat, FormatsLikePrintf)
{
    EXPECT_EQ(FormatString("%s=%d %.2f", "x", -4, 1.5), "x=-4 1.50");
    EXPECT_EQ(FormatString("%s", ""), "");
}

TEST(StringFormat, OutputBeyondTheLimitIsCut)
{
    const std::string long20000(20000, 'q');
    const CoreString result = FormatString("%s", long20000.c_str());
    EXPECT_EQ(result.size(), kMaxFormattedLength);
    EXPECT_EQ(result.size(), 10239u);
    EXPECT_EQ(FormatString("%s", std::string(10239, 'a').c_str()).size(), 10239u);
    // 10238 letters and the mark make exactly 10239 characters, so the last one must survive.
    EXPECT_EQ(FormatString("%s!", std::string(10238, 'a').c_str()).back(), '!');
}
