/*
 * Tests the UTF-8 and UTF-16 coders against fixed byte sequences and then against each other. A
 * table drives validation and decoding together, so both must agree on what is malformed. Later
 * checks cover surrogates without a partner, and code points on both sides of each change in
 * encoded length.
 */
#include "Platform/System/UnicodeText.h"

#include <gtest/gtest.h>

namespace
{
struct Utf8Case
{
    const char* name;
    std::string bytes;
    bool valid;
    std::u16string units; // AppendUTF16's result
};

// Literals such as "a\x80" "b" are split because a hexadecimal escape takes in every hex digit
// after it, and "b" is one.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "plain", true, u"plain"},
    {"two three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, u"\u00E9\u20AC\U0001F600"},
    {"largest code point", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
    {"overlong two-byte zero", std::string("\xC0\x80", 2), false, u"\uFFFD"},
    {"overlong three-byte", "\xE0\x81\xBF", false, u"\uFFFD"},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF", false, u"\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", false, u"\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, u"\uFFFD"},
    {"lead byte past F4", "\xF5\x80\x80\x80", false, u"\uFFFD"},
    {"stray continuation", "a\x80" "b", false, u"a\uFFFDb"},
    {"cut short at the end", "a\xE2\x82", false, u"a\uFFFD"},
    // The byte that breaks a sequence starts the next one.
    {"broken in the middle", "\xE2\x82" "A", false, u"\uFFFDA"},
};

TEST(UnicodeText, UTF8IsValidatedAndDecodedWithOneReplacementPerMalformedSequence)
{
    for (const Utf8Case& entry : kUtf8Cases)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(unicode::IsValidUTF8(entry.bytes), entry.valid);
        std::u16string units;
        unicode::AppendUTF16(units, entry.bytes);
        EXPECT_EQ(units, entry.units);
    }
}

TEST(UnicodeText, UTF16EncodesPairsAsOneCodePointAndLoneSurrogatesAsThreeBytes)
{
    std::string bytes;
    unicode::AppendUTF8(bytes, std::u16string_view(u"\u00E9\U0001F600"));
    EXPECT_EQ(bytes, "\xC3\xA9\xF0\x9F\x98\x80");

    // Neither surrogate has its partner next to it: a letter follows the high one, and the low one
    // ends the text. The array has no terminating null, hence the explicit length of 4.
    const char16_t lone[] = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
    bytes.clear();
    unicode::AppendUTF8(bytes, std::u16string_view(lone, 4));
    // 0xD83D splits into the bit groups 0xD, 0x20 and 0x3D, which become ED A0 BD.
    EXPECT_EQ(bytes, "a\xED\xA0\xBD" "b\xED\xB8\x80");
    bytes.clear();
    unicode::AppendWellFormedUTF8(bytes, std::u16string_view(lone, 4));
    EXPECT_EQ(bytes, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // The replacement makes the text valid, which the plain encoder's ED A0 BD above would not be.
    EXPECT_TRUE(unicode::IsValidUTF8(bytes));

    // Every code point goes round the two coders unchanged.
    for (char32_t codePoint : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800),
             char32_t(0xFFFF), char32_t(0x10000), char32_t(0x10FFFF)})
    {
        std::u16string units;
        unicode::AppendUTF16(units, codePoint);
        size_t at = 0;
        EXPECT_EQ(unicode::DecodeUTF16(units, at), codePoint);
        // The position must reach the end: 0x10000 takes two units, and a decoder that stopped
        // after one would leave it at 1.
        EXPECT_EQ(at, units.size());
        std::string encoded;
        unicode::AppendUTF8(encoded, codePoint);
        at = 0;
        EXPECT_EQ(unicode::DecodeUTF8(encoded, at), int32_t(codePoint));
        EXPECT_EQ(at, encoded.size());
    }
}
} // namespace
