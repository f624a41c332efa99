#include "Runtime/Fonts/Scripting/NativeTextGenerator.h"
#include "Runtime/Fonts/Tests/TextLayoutTestSupport.h"

#include <vector>

using TextRenderingPrivate::NativeTextGenerator;
using TextRenderingPrivate::TextPopulateSettings;
using NativeTextGeneratorTest = GridFontTest;

namespace
{
TextPopulateSettings PopulateSettings(Vector2f extents)
{
    TextPopulateSettings settings;
    settings.fontSize = 10;
    settings.extents = extents;
    settings.pivot = Vector2f(0.0f, 1.0f);
    return settings;
}

TEST_F(NativeTextGeneratorTest, PopulatesWithYUpFromTheUpperLeft)
{
    NativeTextGenerator generator;
    generator.Populate("ab", font.object, PopulateSettings(Vector2f(100.0f, 50.0f)));
    ASSERT_TRUE(generator.populated);
    EXPECT_EQ(generator.vertexCount, 12);
    EXPECT_EQ(generator.vertices.size(), 12u);
    ASSERT_EQ(generator.characters.size(), 3u);
    EXPECT_FLOAT_EQ(generator.characters[1].cursorPos.x, 6.0f);
    EXPECT_FLOAT_EQ(generator.characters[1].charWidth, 6.0f);
    // The glyph of "a" spans 0 to 8 below the top: -0 to -8 with y up.
    EXPECT_FLOAT_EQ(generator.vertices[2].position.y, -8.0f);
    EXPECT_FLOAT_EQ(generator.vertices[2].normal.z, -1.0f);
    EXPECT_FLOAT_EQ(generator.vertices[2].tangent.w, -1.0f);
    ASSERT_EQ(generator.lines.size(), 1u);
    EXPECT_EQ(generator.lines[0].height, 12);
    EXPECT_FLOAT_EQ(generator.rectExtents.x, 100.0001f);
}

TEST_F(NativeTextGeneratorTest, WithoutAFontNothingChanges)
{
    NativeTextGenerator generator;
    generator.Populate("ab", font.object, PopulateSettings(Vector2f(100.0f, 50.0f)));
    generator.Populate("abcdef", nullptr, PopulateSettings(Vector2f(100.0f, 50.0f)));
    EXPECT_FALSE(generator.populated);
    EXPECT_EQ(generator.vertices.size(), 12u);
}

TEST_F(NativeTextGeneratorTest, ExtentsScaleIntoTheWrapWidth)
{
    // 200.0001 holds 33 letters of 6 (198) but not 34.
    TextPopulateSettings settings = PopulateSettings(Vector2f(100.0f, 20.0f));
    settings.scaleFactor = 2.0f;
    settings.fontSize = 5;
    settings.verticalOverflow = 1;
    NativeTextGenerator generator;
    generator.Populate(std::string(34, 'a'), font.object, settings);
    ASSERT_EQ(generator.lines.size(), 2u);
    EXPECT_EQ(generator.lines[1].startCharIdx, 33);
    EXPECT_FLOAT_EQ(generator.rectExtents.x, 200.0001f);
}

// Line heights grow with the size (12 per 10): a box 30 high holds one line up to size 25.
TEST_F(NativeTextGeneratorTest, BestFitBisectsToTheLargestSizeThatFits)
{
    TextPopulateSettings settings = PopulateSettings(Vector2f(100.0f, 30.0f));
    settings.bestFit = true;
    settings.fontSize = 30;
    settings.minSize = 10;
    settings.maxSize = 40;
    NativeTextGenerator generator;
    generator.Populate("a", font.object, settings);
    EXPECT_TRUE(generator.populated);
    EXPECT_EQ(generator.fontSizeUsed, 25);
    EXPECT_EQ(generator.lines[0].height, 30);

    settings.verticalOverflow = 1;
    settings.horizontalOverflow = 1;
    generator.Populate("a", font.object, settings);
    EXPECT_EQ(generator.fontSizeUsed, 30);
}

} // namespace

namespace
{
using NativeTextBestFitTest = DynamicFontTest;

// A dynamic font renders each size it is asked for once, in the order asked: its glyph records
// show the sizes that best fit tried. In a box one line of size 25 high the search between 10 and
// 40 starts at 30 and bisects: 30, 20, 25, 27, 26, keeping 25.
TEST_F(NativeTextBestFitTest, BestFitTriesTheSizesInBisectionOrder)
{
    MakeDynamicFont(kDejaVuSansPath, 16);
    TextPopulateSettings fixed = PopulateSettings(Vector2f(100.0f, 500.0f));
    NativeTextGenerator measure;
    // Measured on another letter, so that the letter laid out below is rendered by best fit alone.
    fixed.fontSize = 25;
    measure.Populate("b", font.object, fixed);
    ASSERT_TRUE(measure.populated);
    const float lineOf25 = float(measure.lines[0].height);
    fixed.fontSize = 26;
    measure.Populate("b", font.object, fixed);
    ASSERT_GT(float(measure.lines[0].height), lineOf25) << "a size more needs a taller line";

    TextPopulateSettings settings = PopulateSettings(Vector2f(100.0f, lineOf25));
    settings.bestFit = true;
    settings.fontSize = 30;
    settings.minSize = 10;
    settings.maxSize = 40;
    NativeTextGenerator generator;
    generator.Populate("a", font.object, settings);
    EXPECT_EQ(generator.fontSizeUsed, 25);
    std::vector<int32_t> tried;
    for (const CharacterInfo& record : font->m_CharacterRects)
        if (record.index == uint32_t('a'))
            tried.push_back(record.size);
    EXPECT_EQ(tried, (std::vector<int32_t> {30, 20, 25, 27, 26}));
}

TEST_F(NativeTextGeneratorTest, ABoxShorterThanALineKeepsTheFirstLineAtTheTop)
{
    TextPopulateSettings settings = PopulateSettings(Vector2f(100.0f, 5.0f));
    settings.anchor = 7;
    NativeTextGenerator generator;
    generator.Populate("ab", font.object, settings);
    // Nothing fits, and the text is placed as upper centre: at the box's top, not 5 below it.
    ASSERT_FALSE(generator.characters.empty());
    EXPECT_FLOAT_EQ(generator.characters[0].cursorPos.y, 0.0f);
    EXPECT_FLOAT_EQ(generator.characters[0].cursorPos.x, 50.0f);
}

TEST_F(NativeTextGeneratorTest, UpdatedBoundsReportTheTextHeightAroundThePivot)
{
    TextPopulateSettings settings = PopulateSettings(Vector2f(100.0f, 5.0f));
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    settings.pivot = Vector2f(0.0f, 0.5f);
    NativeTextGenerator generator;
    generator.Populate("a\nb", font.object, settings);
    EXPECT_FLOAT_EQ(generator.rectExtents.y, 24.0f);
    EXPECT_FLOAT_EQ(generator.lines[0].topY, 12.0f);
}
} // namespace

namespace
{
// The world's converter agrees with ours on characters beyond the basic plane, and the vertex
// array sized from UTF-8 bytes holds a quad per UTF-16 unit.
TEST_F(NativeTextGeneratorTest, TextBeyondTheBasicPlaneMatchesIconv)
{
    const std::string text = "a\xF0\x9F\x98\x80 b\xF0\xA0\x80\x80\xC3\xA9";
    FILE* pipe = popen(("printf '%s' '" + text + "' | iconv -f UTF-8 -t UTF-16LE").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> bytes;
    for (int c; (c = fgetc(pipe)) != EOF;)
        bytes.push_back(uint8_t(c));
    ASSERT_EQ(pclose(pipe), 0);
    const UTF16String ours(text);
    ASSERT_EQ(size_t(ours.GetLength()) * 2, bytes.size());
    for (int i = 0; i < ours.GetLength(); ++i)
        EXPECT_EQ(ours.GetText()[i], uint16_t(bytes[size_t(2 * i)] | bytes[size_t(2 * i + 1)] << 8)) << i;

    NativeTextGenerator generator;
    generator.Populate(text, font.object, PopulateSettings(Vector2f(1000.0f, 1000.0f)));
    EXPECT_EQ(generator.vertexCount, 4 * ours.GetLength() + 4);
    EXPECT_EQ(generator.characters.size(), size_t(ours.GetLength()) + 1);
}
} // namespace
