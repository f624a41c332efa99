/*
 * Checks the fixed bits, the text layout and the letter case of random UUIDs, and that two in a
 * row differ.
 */
#include "Platform/System/Uuid.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Uuid, RandomUuidsAreVersion4AndDistinct)
{
    uint8_t a[16], b[16];
    GenerateRandomUuid(a);
    GenerateRandomUuid(b);
    EXPECT_NE(memcmp(a, b, 16), 0);
    // Byte 6 carries the version in its high half; byte 8 starts with the bits 10, the variant.
    EXPECT_EQ(a[6] >> 4, 4);
    EXPECT_EQ(a[8] & 0xC0, 0x80);
}

TEST(Uuid, RandomUuidTextIsTheVersion4LayoutInTheCaseAsked)
{
    const auto check = [](const std::string& text, bool upper)
    {
        ASSERT_EQ(text.size(), 36u) << text;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const char c = text[i];
            if (i == 8 || i == 13 || i == 18 || i == 23)
                EXPECT_EQ(c, '-') << text;
            else
                EXPECT_TRUE((c >= '0' && c <= '9') || (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f')))
                    << text;
        }
        // Byte 6 follows 12 digits and two hyphens, so its first digit is at 14. Byte 8 follows 16
        // digits and three hyphens, at 19, where the bits 10xx give 8 to B.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string(upper ? "89AB" : "89ab").find(text[19]), std::string::npos) << text;
    };
    check(RandomUuidText(UuidCase::kLower), false);
    check(RandomUuidText(UuidCase::kUpper), true);
    EXPECT_NE(RandomUuidText(UuidCase::kLower), RandomUuidText(UuidCase::kLower));
}
