/*
 * Checks how markup in UTF-16 text becomes a list of tag records, and how those records drive a
 * stack of text formats. The parser reports opening and closing tags in text order, with start and
 * length counted in code units, and gives an empty list when the markup does not pair up. The
 * stack test feeds such a list to the formats one tag at a time, so it depends on that order:
 * openings push, closings pop back to the initial format.
 */
#include "Runtime/Fonts/Layout/RichTextTag.h"
#include "Runtime/Fonts/Layout/TextFormatStack.h"

#include <gtest/gtest.h>

#include <string>

using namespace TextRenderingPrivate;

namespace
{
RichTextTags Parse(const std::u16string& text)
{
    RichTextTags tags;
    ParseRichTextTags(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), tags);
    return tags;
}

TEST(RichTextTagTest, BoldTagsInEitherCaseHideSevenCharacters)
{
    // The opening tag covers units 0 to 2, the letters are 3 and 4, and the closing tag covers 5
    // to 8, so 3 + 4 units are hidden.
    for (const std::u16string text : {u"<b>ab</b>", u"<B>ab</B>"})
    {
        const RichTextTags tags = Parse(text);
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].start, 0);
        EXPECT_EQ(tags[0].length, 3);
        EXPECT_EQ(tags[0].flags, kTagBold);
        EXPECT_EQ(tags[1].start, 5);
        EXPECT_EQ(tags[1].length, 4);
        EXPECT_EQ(tags[1].flags, kTagBold | kTagClosing);
    }
}

TEST(RichTextTagTest, MarkupThatDoesNotNestIsPlainText)
{
    // In the crossed pair neither tag survives: one mismatch leaves the whole list empty. The
    // width attribute is no tag of its own outside a quad.
    for (const std::u16string text :
        {u"<b>ab", u"<b><i>a</b></i>", u"</b>a", u"<x>a</x>", u"<width=3>a", u"<quad></quad>", u"a<color=red"})
        EXPECT_TRUE(Parse(text).empty()) << std::string(text.begin(), text.end());
}

TEST(RichTextTagTest, ColourValues)
{
    // An unknown name, a hex value of two digits and an empty quoted value still make a tag, with
    // opaque white as its colour. Matching quotes are dropped, and the last two digits of an
    // eight-digit value are the alpha: 0x80 is 128.
    const struct
    {
        std::u16string text;
        ColorRGBA32 color;
    } cases[] = {
        {u"<color=red>a</color>", {255, 0, 0, 255}},
        {u"<color=#11223380>a</color>", {0x11, 0x22, 0x33, 128}},
        {u"<color=darkblue>a</color>", {0, 0, 160, 255}},
        {u"<color=tomato>a</color>", {255, 255, 255, 255}},
        {u"<color=#12>a</color>", {255, 255, 255, 255}},
        {u"<color='red'>a</color>", {255, 0, 0, 255}},
        {u"<color=\"red\">a</color>", {255, 0, 0, 255}},
        {u"<color=''>a</color>", {255, 255, 255, 255}},
    };
    for (const auto& c : cases)
    {
        const RichTextTags tags = Parse(c.text);
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].flags, kTagColor);
        EXPECT_EQ(tags[0].color, c.color) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(RichTextTagTest, SizeAndMaterialTakeTheLeadingInteger)
{
    // A value without a leading number gives 0, but the tag itself remains; "24px" stops at the
    // "p" and gives 24.
    EXPECT_EQ(Parse(u"<size=abc>a</size>")[0].size, 0);
    EXPECT_EQ(Parse(u"<size=24px>a</size>")[0].size, 24);
    EXPECT_EQ(Parse(u"<material=3>a</material>")[0].material, 3);
}

TEST(RichTextTagTest, AQuadCarriesItsAttributesAndClosesItself)
{
    const RichTextTags tags = Parse(u"a<quad material=2 size=20 x=0.1 y=0.2 width=0.5 height=0.25>b");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].flags, 0x38);
    EXPECT_EQ(tags[0].start, 1);
    // The length runs from "<" to ">" inclusive, so "b" is unit 60.
    EXPECT_EQ(tags[0].length, 59);
    EXPECT_EQ(tags[0].material, 2);
    EXPECT_EQ(tags[0].size, 20);
    EXPECT_FLOAT_EQ(tags[0].x, 0.1f);
    EXPECT_FLOAT_EQ(tags[0].y, 0.2f);
    EXPECT_FLOAT_EQ(tags[0].width, 0.5f);
    EXPECT_FLOAT_EQ(tags[0].height, 0.25f);
    // The closing record shares the opening's start and has length 0: it hides no further
    // characters but still gives the format stack something to pop.
    EXPECT_EQ(tags[1].flags, 0x38 | kTagClosing);
    EXPECT_EQ(tags[1].length, 0);
    EXPECT_EQ(tags[1].start, 1);
}

TEST(RichTextTagTest, ABoldTagWithAValueEndsOnTheEqualsSign)
{
    const RichTextTags tags = Parse(u"<b=1>a</b>");
    ASSERT_EQ(tags.size(), 2u);
    // The three units are "<b=", so "1>" lies outside the tag's range.
    EXPECT_EQ(tags[0].length, 3);
}

TEST(RichTextTagTest, ATagNameAtTheEndOfTheTextIsNoTag)
{
    EXPECT_TRUE(Parse(u"a<b").empty());
}

// Fault: names compared on the low byte made U+0162 a "b".
TEST(RichTextTagTest, OnlyAsciiCodeUnitsSpellTagNames)
{
    EXPECT_TRUE(Parse(u"<\u0162>a</\u0162>").empty());
    EXPECT_TRUE(Parse(u"<\u0142\u016F\u0161\u0164>a</\u0142\u016F\u0161\u0164>").empty());
}

TEST(TextFormatStackTest, RecordsPushAndPopFormats)
{
    TextFormatStack formats;
    formats.Init(ColorRGBA32(1, 2, 3, 4), 12, 0);
    const RichTextTags tags = Parse(u"<b><color=red><size=30><material=2>a</material></size></color></b>");
    ASSERT_EQ(tags.size(), 8u);
    // Tags 0 to 3 are the openings. Each changes one property and inherits the rest, so the top
    // format ends up with all four.
    for (size_t i = 0; i < 4; ++i)
        formats.Apply(tags[i]);
    EXPECT_EQ(formats.Top().style, 1);
    EXPECT_EQ(formats.Top().color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(formats.Top().size, 30);
    EXPECT_EQ(formats.Top().material, 2);
    // Tags 4 to 7 close in reverse order, which brings back the values given to Init.
    for (size_t i = 4; i < 8; ++i)
        formats.Apply(tags[i]);
    EXPECT_EQ(formats.Top().style, 0);
    EXPECT_EQ(formats.Top().color, ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(formats.Top().size, 12);
}
} // namespace
