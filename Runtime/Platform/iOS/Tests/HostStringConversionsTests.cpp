#include "Runtime/Platform/iOS/HostStringConversions.h"

#include <gtest/gtest.h>

namespace
{
TEST(HostStringConversions, InvalidTextBecomesEmpty)
{
    EXPECT_EQ(CStringToNSString(nullptr), u"");
    EXPECT_EQ(CStringToNSString("a\xC3"), u"") << "cut off";
    EXPECT_EQ(CStringToNSString("\xED\xA0\x80"), u"") << "encoded surrogate";
    EXPECT_EQ(CStringToNSString("caf\xC3\xA9"), u"caf\u00E9");
    EXPECT_EQ(NSStringToEngineString(nullptr), "");
    const PlatformString loneSurrogate(1, char16_t(0xD83D));
    EXPECT_EQ(NSStringToEngineString(&loneSurrogate), "") << "no UTF-8 form";
    const PlatformString face = u"\U0001F600!";
    EXPECT_EQ(StringFromNSString(face), "\xF0\x9F\x98\x80!");
    EXPECT_EQ(EngineStringToNSString(CoreString("\xF0\x9F\x98\x80!")), face);
}

TEST(HostStringConversions, EmojiSequences)
{
    struct Case
    {
        PlatformString text;
        bool emoji;
    } cases[] = {
        {u"\u00A9", false},
        {u"\u2122", true},
        {u"1\u20E3", true},
        {u"a\u0301", false},
        {PlatformString(1, char16_t(0xD83D)), false},
        {u"\U0001F600", true},
        {u"\U0001FA70", false},
        {u"\u270A\U0001F3FB", true},
        {u"\u2B05", true},
        {u"\u2B04", false},
        {u"plain text \u2930", true},
        {u"", false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(StringContainsEmoji(entry.text), entry.emoji) << int(entry.text.empty() ? 0 : entry.text[0]);
}
} // namespace
