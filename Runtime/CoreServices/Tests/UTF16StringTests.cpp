/*
 * Checks a UTF-16 string that either owns a converted copy of its text or borrows the caller's
 * characters, and how construction, copying and borrowing switch between the two.
 */
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint16_t> Units(const UTF16String& s)
{
    return std::vector<uint16_t>(s.GetText(), s.GetText() + s.GetLength());
}
} // namespace

TEST(UTF16String, ConvertsUTF8IncludingSurrogatePairs)
{
    // The last character, U+1F600, needs two units: 0x1F600 - 0x10000 = 0xF600, whose upper bits
    // give 0xD83D and whose lower ten bits give 0xDE00.
    const UTF16String s("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // A, e-acute, euro, grinning face
    EXPECT_TRUE(s.OwnsText());
    EXPECT_EQ(Units(s), (std::vector<uint16_t> {0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00}));
}

TEST(UTF16String, EmptyTextOwnsNothing)
{
    const UTF16String s("");
    EXPECT_EQ(s.GetText(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_FALSE(s.OwnsText());
}

TEST(UTF16String, InvalidUTF8GivesLengthZero)
{
    const char* invalid[] = {
        "\xC3", // cut short
        "\xC0\xAF", // overlong
        "\xED\xA0\x80", // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xFF", // never valid
        "a\x80", // stray continuation
    };
    for (const char* text : invalid)
    {
        const UTF16String s(text);
        EXPECT_EQ(s.GetLength(), 0) << text;
        // A failed conversion still owns a buffer, unlike empty text. Valid characters before the
        // fault, as in the last case, are lost too.
        EXPECT_TRUE(s.OwnsText());
    }
}

TEST(UTF16String, CopiesOwnAndBorrowedTextIsNeverFreed)
{
    // Static, because borrowed text is not copied and must outlive the string.
    static const uint16_t kScriptChars[] = {'h', 'i'};
    UTF16String a("abc");
    UTF16String b(a);
    EXPECT_NE(a.GetText(), b.GetText());
    EXPECT_EQ(Units(a), Units(b));

    b.Borrow(kScriptChars, 2);
    EXPECT_EQ(b.GetText(), kScriptChars);
    EXPECT_FALSE(b.OwnsText());
    a = b; // copies the borrowed characters into an owned buffer
    EXPECT_TRUE(a.OwnsText());
    EXPECT_EQ(Units(a), (std::vector<uint16_t> {'h', 'i'}));
    // A null pointer overrides the length passed with it.
    b.Borrow(nullptr, 5);
    EXPECT_EQ(b.GetText(), nullptr);
    EXPECT_EQ(b.GetLength(), 0);
}
