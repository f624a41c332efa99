/*
 * Checks the generator that turns text into quads, cursor positions, lines and per-material index
 * lists, using the grid font's round metrics. Vertices and cursor positions are addressed by
 * character index in the source text, so hidden markup and control characters take up places in
 * them, while the index lists hold just the quads that are drawn. One more quad and one more
 * cursor position follow the last character. Here y grows downwards from the top of the first
 * line.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Fonts/Tests/TextLayoutTestSupport.h"

#include <vector>

using TextRenderingPrivate::TextMeshGenerator;
using TextMeshGeneratorTest = GridFontTest;

namespace
{
TEST_F(TextMeshGeneratorTest, QuadsRunPerCharacterAndAFlatQuadEndsTheStream)
{
    const Layout layout = Run(u"abc");
    EXPECT_TRUE(layout.prepared);
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout->GetVertexCount(), 16);
    const dynamic_array<uint16_t>& indices = layout->GetIndices(0);
    // Each quad is two triangles, (1, 2, 0) and (2, 3, 0), moved on by 4 per character. The last
    // four of the 16 vertices are not referenced.
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4, 9, 10, 8, 10, 11, 8};
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.end()), expected);
    ASSERT_EQ(layout->GetCursorPositions().size(), 4u);
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[3].x, 18.0f);
    // The glyph of "b" stands on the base line, the ascent below the line's top.
    EXPECT_FLOAT_EQ(layout.vertices[4].position.x, 6.0f);
    EXPECT_FLOAT_EQ(layout.vertices[4].position.y, 0.0f);
    EXPECT_FLOAT_EQ(layout.vertices[6].position.y, 8.0f);
    ASSERT_EQ(layout->GetLines().size(), 1u);
    EXPECT_EQ(layout->GetLines()[0].height, 12);
    const Rectf rect = layout->GetTextRect();
    EXPECT_FLOAT_EQ(rect.width, 18.0f);
    EXPECT_FLOAT_EQ(rect.height, 12.0f);
}

TEST_F(TextMeshGeneratorTest, AnEmptyTextIsOneFlatQuadAndOneLine)
{
    const Layout layout = Run(u"");
    EXPECT_EQ(layout->GetVertexCount(), 4);
    EXPECT_EQ(layout->GetCursorPositions().size(), 1u);
    ASSERT_EQ(layout->GetLines().size(), 1u);
    // An empty text still has a line of full height, so a cursor can be placed in it.
    EXPECT_EQ(layout->GetLines()[0].height, 12);
    EXPECT_FLOAT_EQ(layout->GetTextRect().height, 12.0f);
}

TEST_F(TextMeshGeneratorTest, TabsStopAtMultiplesOfTheTabWidth)
{
    // Four spaces of 5 bring the pen to 20; a tab of 4 spaces goes on to 40.
    EXPECT_FLOAT_EQ(Run(u"    \tx")->GetCursorPositions()[5].x, 40.0f);
}

// Fault: a tab size below one space's advance made the tab width 0 and divided by it.
TEST_F(TextMeshGeneratorTest, ATabWidthOfZeroHasNoTabStops)
{
    // With no stops the tab leaves the pen at 20, after four spaces of 5, and gets a width of 0.
    TextRenderingPrivate::TextMeshSettings settings = Settings();
    settings.tabSize = 0;
    const Layout layout = Run(u"    \tx", settings);
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[5].x, 20.0f);
    EXPECT_FLOAT_EQ(layout->GetCharacterWidths()[4], 0.0f);
}

TEST_F(TextMeshGeneratorTest, EdgesSnapToThePixelGrid)
{
    TextRenderingPrivate::TextMeshSettings settings = Settings();
    settings.pixelsPerUnit = 2.0f;
    // Two pixels per unit make a grid of 0.5: 3.3 x 2 = 6.6, rounded to 7, gives 3.5.
    EXPECT_FLOAT_EQ(Run(u"q", settings).vertices[0].position.x, 3.5f);
    settings.pixelSnapping = false;
    EXPECT_FLOAT_EQ(Run(u"q", settings).vertices[0].position.x, 3.3f);
}

TEST_F(TextMeshGeneratorTest, TooLongATextIsCutWithAnError)
{
    LogMessageCapture log;
    const std::u16string text(16383, u'a');
    const Layout layout = Run(text);
    EXPECT_EQ(log.Count("String too long for TextMeshGenerator. Cutting off characters."), 1);
    // 16382 characters and the closing quad make 65532 vertices, whose highest index still fits
    // the 16-bit index lists.
    EXPECT_EQ(layout->GetCharacterLimit(), 16382);
    EXPECT_EQ(layout->GetCursorPositions().size(), 16383u);
    EXPECT_EQ(layout->GetVertexCount(), 4 * 16383);
}

TEST_F(TextMeshGeneratorTest, MaterialsAboveSevenAreRefused)
{
    LogMessageCapture log;
    const Layout layout = Run(u"<material=9>a</material><material=3>b</material>");
    EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 1);
    // The count is the highest material used plus one, so 1 and 2 are included although nothing
    // uses them. The "a" with the refused material is drawn with material 0.
    EXPECT_EQ(layout->GetMaterialCount(), 4);
    EXPECT_EQ(layout->GetIndices(0).size(), 6u);
    EXPECT_EQ(layout->GetIndices(3).size(), 6u);
}

TEST_F(TextMeshGeneratorTest, MarkupColoursItsCharactersAndHidesItsTags)
{
    const Layout layout = Run(u"<color=red>a</color>b");
    // The opening tag takes characters 0 to 10 and the closing tag 12 to 19, which puts "a" at 11
    // and "b" at 20.
    const int a = 11;
    EXPECT_EQ(layout.vertices[4 * a].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(layout.vertices[4 * 20].color, ColorRGBA32(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[20].x, 6.0f);
    EXPECT_FLOAT_EQ(layout->GetCharacterWidths()[3], 0.0f);
    EXPECT_EQ(layout->GetIndices(0).size(), 12u);
}

TEST_F(TextMeshGeneratorTest, AQuadIsLaidOutLikeAGlyph)
{
    const Layout layout = Run(u"a<quad width=2 height=1>b");
    // Size 10 at aspect 2 gives a quad 20 wide; "b" follows it.
    EXPECT_FLOAT_EQ(layout->GetCharacterWidths()[1], 20.0f);
    // The tag covers characters 1 to 23, so "b" is 24, at 6 + 20. The quad's width and indices
    // belong to the tag's first character.
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[24].x, 26.0f);
    // The quad's own width of 2 ends up in the texture coordinates of its second vertex.
    EXPECT_FLOAT_EQ(layout.vertices[4 * 1 + 1].uv0.x, 2.0f);
    EXPECT_EQ(layout->GetIndices(0).size(), 18u);
}

TEST_F(TextMeshGeneratorTest, WordsWrapBeforeTheWordThatPassesTheWidth)
{
    TextRenderingPrivate::TextMeshSettings settings = Settings();
    // "aaa " takes 23 and two more letters would bring it to 35, so the second word moves down as
    // a whole. The space stays on the first line.
    settings.extents.x = 30.0f;
    const Layout layout = Run(u"aaa aaa", settings);
    EXPECT_TRUE(layout.fits);
    ASSERT_EQ(layout->GetLines().size(), 2u);
    EXPECT_EQ(layout->GetLines()[1].startCharIdx, 4);
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[4].x, 0.0f);
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[4].y, 12.0f);
}

TEST_F(TextMeshGeneratorTest, AWordLongerThanTheWidthIsBrokenAndDoesNotFit)
{
    TextRenderingPrivate::TextMeshSettings settings = Settings();
    settings.extents.x = 20.0f;
    const Layout layout = Run(u"aaaaaaa", settings);
    // Three letters take 18 of the 20, which breaks the seven into 3, 3 and 1. Breaking inside a
    // word is what makes the result false.
    EXPECT_FALSE(layout.fits);
    EXPECT_EQ(layout->GetLines().size(), 3u);
    EXPECT_FLOAT_EQ(layout->GetCursorPositions()[3].x, 0.0f);
}

TEST_F(TextMeshGeneratorTest, ALineBelowTheHeightIsCut)
{
    TextRenderingPrivate::TextMeshSettings settings = Settings();
    settings.extents.y = 12.0f;
    const Layout layout = Run(u"ab\ncd", settings);
    // Cutting lines at the height does not count as a failure to fit, unlike a broken word.
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout->GetCursorPositions().size(), 3u);
    // The stream ends with the quad of the first dropped character.
    EXPECT_EQ(layout->GetVertexCount(), 16);
}

TEST_F(TextMeshGeneratorTest, AlignmentMovesLinesAndTheRectangle)
{
    TextRenderingPrivate::TextMeshSettings settings = Settings();
    settings.alignment = 2;
    const Layout right = Run(u"ab", settings);
    // With a width of 0 the origin is the right edge, so the line runs from -12 to 0; centred, it
    // starts at -6.
    EXPECT_FLOAT_EQ(right->GetCursorPositions()[0].x, -12.0f);
    EXPECT_FLOAT_EQ(right->GetTextRect().x, -12.0f);
    EXPECT_FLOAT_EQ(right->GetTextRect().width, 12.0f);
    settings.alignment = 1;
    EXPECT_FLOAT_EQ(Run(u"ab", settings)->GetCursorPositions()[0].x, -6.0f);
}

// Fault: a tag reaching past the last character (a value or quad running to the end of the text,
// or a tag cut by the character limit) wrote past the arrays.
TEST_F(TextMeshGeneratorTest, TagsReachingPastTheEndStopThere)
{
    const Layout open = Run(u"<quad x=1");
    EXPECT_EQ(open->GetCursorPositions().size(), 10u);
    EXPECT_LE(open->GetVertexCount(), int(open.vertices.size()));
    // Room for five characters ends the text inside "<b>", after its "<". That gives 5 + 1 cursor
    // positions and 4 x 5 + 4 vertices.
    const Layout cut = Run(u"abcd<b>x</b>", Settings(), 5);
    EXPECT_EQ(cut->GetCursorPositions().size(), 6u);
    EXPECT_EQ(cut->GetVertexCount(), 24);
}

// The anchor is row times 3 plus column. The last argument acts as the free height: row 2 moves
// down by all of 8.6, rounded to 9, and row 1 by half. For anchor 4 the pivot takes off 10, and
// -10 + 4.3 = -5.7 rounds to -6. Anchor 9 lies outside the grid and gets no row or column offset,
// which leaves the pivot's -20.
TEST(TextMeshGeneratorAnchorTest, OffsetsByRowColumnAndPivot)
{
    const struct
    {
        int anchor;
        Vector2f pivot;
        Vector3f expected;
    } cases[] = {
        {0, Vector2f(0, 1), Vector3f(0, 0, 0)},
        {4, Vector2f(0.5f, 0.5f), Vector3f(0, -6, 0)},
        {8, Vector2f(0, 1), Vector3f(100, 9, 0)},
        {9, Vector2f(0, 0), Vector3f(0, -20, 0)},
    };
    for (const auto& c : cases)
    {
        const Vector3f offset
            = TextMeshGenerator::ComputeAnchorOffset(Vector2f(100, 20), c.anchor, c.pivot, true, 8.6f);
        EXPECT_FLOAT_EQ(offset.x, c.expected.x) << c.anchor;
        EXPECT_FLOAT_EQ(offset.y, c.expected.y) << c.anchor;
    }
}
} // namespace
