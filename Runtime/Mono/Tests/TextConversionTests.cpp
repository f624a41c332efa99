/*
 * Checks both ends of the language table: 0 and 39 are valid, 40 and -1 give an empty string.
 */
#include "Runtime/Mono/TextConversion.h"

#include <gtest/gtest.h>

TEST(TextConversion, LanguageCodes)
{
    EXPECT_STREQ(GetLanguageCode(0), "af");
    EXPECT_STREQ(GetLanguageCode(10), "en");
    EXPECT_STREQ(GetLanguageCode(26), "no");
    EXPECT_STREQ(GetLanguageCode(39), "vi");
    EXPECT_STREQ(GetLanguageCode(40), "");
    EXPECT_STREQ(GetLanguageCode(-1), "");
}
