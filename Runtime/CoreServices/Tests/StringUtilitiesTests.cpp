/*
 * Checks the byte-wise text helpers: comparison, case folding, joining, number parsing, trimming
 * and splitting, and the process's copy buffer. Case rules cover ASCII only, and malformed or
 * oversized numbers yield defined values instead of errors.
 */
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/CoreServices/Strings/SystemCopyBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(StringUtilities, ComparisonsUseUnsignedBytesAndAsciiFolding)
{
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_LT(StrCmp("abc", "abd"), 0);
    EXPECT_GT(StrCmp("\xC3", "a"), 0); // 0xC3 is above 'a' as an unsigned byte
    EXPECT_LT(StrCmp("ab", "abc"), 0);
    EXPECT_EQ(StrICmp("BatchMode", "batchmode"), 0);
    // The two texts are the UTF-8 forms of a capital and a small a with diaeresis, which differ in
    // their second byte.
    EXPECT_NE(StrICmp("\xC3\x84", "\xC3\xA4"), 0); // no folding outside ASCII
    EXPECT_LT(StrICmp("A", "b"), 0);
    EXPECT_LT(StrICmp("[", "A"), 0); // folding goes to lower case: '[' (0x5B) sorts before 'a' (0x61)
    EXPECT_STREQ(ToLowerASCII("Resources/Radir_Builtin_EXTRA \xC3\x84").c_str(), "resources/radir_builtin_extra \xC3\x84");
}

TEST(StringUtilities, PrefixAndSuffixTests)
{
    EXPECT_TRUE(StartsWith("player.log", "player"));
    EXPECT_FALSE(StartsWith("pl", "player"));
    EXPECT_TRUE(EndsWith("file.tar.gz", ".gz"));
    // A suffix longer than the text is a plain mismatch and must not read before its start.
    EXPECT_FALSE(EndsWith("gz", "tar.gz"));
    EXPECT_TRUE(EndsWithIgnoreCase("IMAGE.PNG", ".png"));
    EXPECT_FALSE(EndsWithIgnoreCase("IMAGE.PNG", ".jpg"));
}

TEST(StringUtilities, ConcatenationAndJoining)
{
    EXPECT_EQ(ConcatStrings("ab", "cd"), "abcd");
    EXPECT_EQ(JoinWithSeparator("a", ", ", "b"), "a, b");
    // The separator appears only between two non-empty parts.
    EXPECT_EQ(JoinWithSeparator("", ", ", "b"), "b");
    EXPECT_EQ(JoinWithSeparator("a", ", ", ""), "a");
}

TEST(StringUtilities, IntegerTexts)
{
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(StringToInt("  42xyz"), 42);
    EXPECT_EQ(StringToInt("-17"), -17);
    EXPECT_EQ(StringToInt("none"), 0);
    EXPECT_EQ(StringToInt("99999999999999999999"), INT_MAX); // saturates instead of overflowing
    EXPECT_EQ(StringToInt("-99999999999999999999"), INT_MIN);
}

TEST(StringUtilities, ParseSimpleFloat)
{
    // The consumed count tells a caller where parsing stopped. An exponent is not read, so
    // "-1.25e3" stops after five characters; a lone sign counts as one consumed character although
    // the value is zero.
    struct Case
    {
        const char* text;
        float value;
        int consumed;
    } cases[] = {
        {"-1.25e3", -1.25f, 5},
        {"7.", 7.0f, 2},
        {"+0.5x", 0.5f, 4},
        {"abc", 0.0f, 0},
        {"-", 0.0f, 1},
        {"12", 12.0f, 2},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a count that was never written fails the test.
        int consumed = -1;
        EXPECT_FLOAT_EQ(ParseSimpleFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(ParseSimpleFloat("3.75"), 3.75f);
}

TEST(StringUtilities, TrimCharacters)
{
    EXPECT_EQ(TrimCharacters("  x y  ", " "), "x y");
    EXPECT_EQ(TrimCharacters("   ", " "), "");
    // The second argument is a set of characters, stripped from both ends in whatever order they
    // occur.
    EXPECT_EQ(TrimCharacters("\t-x-\n", "\t\n-"), "x");
    EXPECT_EQ(TrimCharacters("", " "), "");
}

namespace
{
// Copies the pieces into standard strings so that a whole result can be compared, and printed on
// failure, at once.
std::vector<std::string> Pieces(const char* text, int maxPieces)
{
    dynamic_array<CoreString> out(kMemString);
    SplitString(text, ' ', out, maxPieces);
    std::vector<std::string> result;
    for (const CoreString& piece : out)
        result.emplace_back(piece.c_str());
    return result;
}
using Texts = std::vector<std::string>;
} // namespace

TEST(StringUtilities, SplitString)
{
    EXPECT_EQ(Pieces("a  b", 0), (Texts {"a", "b"}));
    EXPECT_EQ(Pieces("a b c", 2), (Texts {"a", "b c"}));
    // The last allowed piece takes the rest of the text as it is; only the separators in front of
    // it are skipped, so its inner and trailing spaces stay.
    EXPECT_EQ(Pieces("  a  b  c  ", 2), (Texts {"a", "b  c  "}));
    EXPECT_EQ(Pieces("a b c", 1), (Texts {"a b c"}));
    // Zero and negative limits both mean no limit.
    EXPECT_EQ(Pieces("a b c", -3), (Texts {"a", "b", "c"}));
    EXPECT_EQ(Pieces("", 0), Texts {});
    EXPECT_EQ(Pieces("   ", 0), Texts {});

    const dynamic_array<CoreString> parts = SplitStringSkipEmpty("x;;y;", ';');
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], "x");
    EXPECT_EQ(parts[1], "y");
}

TEST(StringUtilities, SystemCopyBufferStartsEmptyAndKeepsTheLastText)
{
    // Holds only while nothing has set the buffer earlier in the process.
    EXPECT_EQ(GetSystemCopyBuffer(), "");
    SetSystemCopyBuffer("copied text that is longer than the inline capacity");
    EXPECT_EQ(GetSystemCopyBuffer(), "copied text that is longer than the inline capacity");
    // Empties the buffer again, so a repeated run finds the state it expects.
    SetSystemCopyBuffer("");
}
