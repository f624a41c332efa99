/*
 * Checks conversion between UTF-8 and UTF-16 in both directions under a strict and a lenient
 * policy. Two helpers size the output buffer, call the converter and turn a negative count into a
 * value that stands for refusal. Tables compare the policies on valid and malformed input, and a
 * round trip then runs the two converters against each other.
 */
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// -1 units (as one element) stands for "refused".
std::vector<int> ToUTF16(const std::string& bytes, UnicodePolicy policy)
{
    // One unit per byte is enough, since even a four-byte sequence gives only two units. The extra
    // element keeps the buffer from being empty when the input is.
    std::vector<uint16_t> units(bytes.size() + 1);
    const int count = ConvertUTF8ToUTF16(bytes, units.data(), policy);
    if (count < 0)
        return {-1};
    return std::vector<int>(units.begin(), units.begin() + count);
}

std::string ToUTF8(const std::vector<uint16_t>& units, UnicodePolicy policy)
{
    // A single unit needs at most three bytes, and a surrogate pair takes four for its two units,
    // so this bound holds.
    std::string bytes(units.size() * 3, '\0');
    const int count = ConvertUTF16ToUTF8(units.data(), units.size(), bytes.data(), policy);
    if (count < 0)
        return "refused";
    bytes.resize(size_t(count));
    return bytes;
}

constexpr int kRefused = -1;
} // namespace

TEST(UnicodeConversion, UTF8ToUTF16UnderBothPolicies)
{
    // The policies differ only where the input ends in an unfinished sequence: lenient drops that
    // tail and keeps the text before it. A final 0xFF is dropped the same way. The literal for the
    // stray continuation is split because the hex escape would otherwise take in the b as another
    // digit.
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<int> strict;
        std::vector<int> lenient;
    } cases[] = {
        {"ascii", "ab", {'a', 'b'}, {'a', 'b'}},
        {"e acute", "\xC3\xA9", {0x00E9}, {0x00E9}},
        {"outside the basic plane keeps its pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, {0xD83D, 0xDE00}},
        {"highest character", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}, {0xDBFF, 0xDFFF}},
        {"cut off sequence", "a\xE2\x82", {kRefused}, {'a'}},
        {"cut off lead alone", "\xC3", {kRefused}, {}},
        {"overlong", "\xC0\x80", {kRefused}, {kRefused}},
        {"overlong three bytes", "\xE0\x80\xAF", {kRefused}, {kRefused}},
        {"encoded surrogate", "\xED\xA0\x80", {kRefused}, {kRefused}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kRefused}, {kRefused}},
        {"stray continuation", "a\x80" "b", {kRefused}, {kRefused}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {kRefused}, {kRefused}},
        {"bad continuation", "\xE2\x28\xA1", {kRefused}, {kRefused}},
        {"never valid byte", "\xFF", {kRefused}, {}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUTF16(c.bytes, UnicodePolicy::kStrict), c.strict) << c.name;
        EXPECT_EQ(ToUTF16(c.bytes, UnicodePolicy::kLenient), c.lenient) << c.name;
    }
}

TEST(UnicodeConversion, UTF16ToUTF8UnderBothPolicies)
{
    // Lenient encodes a lone surrogate as three bytes of its own, 0xD83D becoming ED A0 BD. The
    // UTF-8 table above refuses an encoded surrogate under both policies, so such output does not
    // convert back.
    struct Case
    {
        const char* name;
        std::vector<uint16_t> units;
        std::string strict;
        std::string lenient;
    } cases[] = {
        {"e acute", {0x00E9}, "\xC3\xA9", "\xC3\xA9"},
        {"pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"lone high surrogate at the end", {0xD83D}, "refused", "\xED\xA0\xBD"},
        {"high surrogate before a letter", {0xD83D, 'a'}, "refused", "\xED\xA0\xBD" "a"},
        {"reversed pair", {0xDE00, 0xD83D}, "refused", "\xED\xB8\x80\xED\xA0\xBD"},
        {"widths", {0xFFFF, 0x7FF, 0x80}, "\xEF\xBF\xBF\xDF\xBF\xC2\x80", "\xEF\xBF\xBF\xDF\xBF\xC2\x80"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUTF8(c.units, UnicodePolicy::kStrict), c.strict) << c.name;
        EXPECT_EQ(ToUTF8(c.units, UnicodePolicy::kLenient), c.lenient) << c.name;
    }
}

TEST(UnicodeConversion, BridgeFormReportsFailureWithCountZero)
{
    uint16_t units[8];
    // Starts at a value the call must overwrite, so the 0 is known to have been written.
    size_t count = 99;
    EXPECT_FALSE(ConvertUTF8ToUTF16("a\x80", 2, units, count));
    EXPECT_EQ(count, 0u);
    // This form drops a cut-off tail, as the lenient policy does.
    EXPECT_TRUE(ConvertUTF8ToUTF16("a\xE2\x82", 3, units, count));
    EXPECT_EQ(count, 1u);
}

TEST(UnicodeConversion, RoundTripOfEveryCharacter)
{
    // Covers each code point below 0x10000 except the surrogates, then every 97th from there on.
    for (uint32_t c = 1; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97))
    {
        // A surrogate alone is not a character, and the strict policy refuses it.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::vector<uint16_t> units;
        if (c < 0x10000)
            units = {uint16_t(c)};
        else
            units = {uint16_t(0xD800 | ((c - 0x10000) >> 10)), uint16_t(0xDC00 | ((c - 0x10000) & 0x3FF))};
        const std::string bytes = ToUTF8(units, UnicodePolicy::kStrict);
        ASSERT_EQ(ToUTF16(bytes, UnicodePolicy::kStrict), std::vector<int>(units.begin(), units.end())) << c;
    }
}
