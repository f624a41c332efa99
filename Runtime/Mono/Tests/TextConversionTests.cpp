#include "Runtime/Mono/TextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<uint16_t> ToUTF16(const std::string& bytes, bool* ok)
{
    std::vector<uint16_t> units(bytes.size() + 1);
    size_t count = 99;
    *ok = ConvertUTF8ToUTF16(bytes.data(), bytes.size(), units.data(), count);
    units.resize(count);
    return units;
}

std::string ToUTF8(const std::vector<uint16_t>& units)
{
    std::string bytes(units.size() * 4, '\0');
    size_t count = 0;
    EXPECT_TRUE(ConvertUTF16ToUTF8(units.data(), units.size(), bytes.data(), count));
    bytes.resize(count);
    return bytes;
}
} // namespace

TEST(TextConversion, UTF8ToUTF16Cases)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        std::vector<uint16_t> units;
    } cases[] = {
        {"ascii", "ab", true, {'a', 'b'}},
        {"e acute", "\xC3\xA9", true, {0x00E9}},
        {"outside the basic plane keeps its pair", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"highest character", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
        {"cut off sequence keeps what came before", "a\xE2\x82", true, {'a'}},
        {"overlong", "\xC0\x80", false, {}},
        {"encoded surrogate", "\xED\xA0\x80", false, {}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}},
        {"stray continuation",
            "a\x80"
            "b",
            false, {}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false, {}},
        {"bad continuation", "\xE2\x28\xA1", false, {}},
        {"empty", "", true, {}},
    };
    for (const Case& c : cases)
    {
        bool ok = false;
        std::vector<uint16_t> units = ToUTF16(c.bytes, &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(units, c.units) << c.name;
    }
}

TEST(TextConversion, UTF16ToUTF8Cases)
{
    EXPECT_EQ(ToUTF8({0x00E9}), "\xC3\xA9");
    EXPECT_EQ(ToUTF8({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUTF8({0xD83D}), "\xED\xA0\xBD") << "a lone high surrogate at the end";
    EXPECT_EQ(ToUTF8({0xD83D, 'a'}),
        "\xED\xA0\xBD"
        "a")
        << "a high surrogate before a non-surrogate";
    EXPECT_EQ(ToUTF8({0xDE00, 0xD83D}), "\xED\xB8\x80\xED\xA0\xBD") << "a reversed pair is two lone surrogates";
    EXPECT_EQ(ToUTF8({0xFFFF, 0x7FF, 0x80}), "\xEF\xBF\xBF\xDF\xBF\xC2\x80");
}

TEST(TextConversion, RoundTripOfEveryBasicPlaneCharacter)
{
    for (uint32_t c = 1; c <= 0xFFFF; ++c)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string bytes = ToUTF8({uint16_t(c)});
        bool ok = false;
        ASSERT_EQ(ToUTF16(bytes, &ok), std::vector<uint16_t> {uint16_t(c)}) << c;
        ASSERT_TRUE(ok);
    }
}

TEST(TextConversion, LanguageCodes)
{
    EXPECT_STREQ(GetLanguageCode(0), "af");
    EXPECT_STREQ(GetLanguageCode(10), "en");
    EXPECT_STREQ(GetLanguageCode(26), "no");
    EXPECT_STREQ(GetLanguageCode(39), "vi");
    EXPECT_STREQ(GetLanguageCode(40), "");
    EXPECT_STREQ(GetLanguageCode(-1), "");
}
