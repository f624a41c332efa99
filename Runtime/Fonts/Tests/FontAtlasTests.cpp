/*
 * Checks the glyph atlas of dynamic fonts, from the rectangle packer up to whole character
 * requests, and the lookup of character records. The packer is tested by worked placements and
 * against a slow reference packer that follows the plain rule step by step. The atlas tests make a
 * font from a real font file, request characters and then inspect the pixel uploads recorded by
 * the test device, clearing that record first where a test counts uploads. The lookup tests fill
 * character records by hand and need no font file.
 */
#include "Runtime/Fonts/ITextRendering.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
using TextRenderingPrivate::FontAtlasPacker;

TEST(FontAtlasPacker, GlyphsFillACellFromItsCornerAndSlideIntoGaps)
{
    // The used rectangle leaves two corners, (11, 0) to its right and (0, 13) below it, listed by
    // the sum of their coordinates, 11 before 13.
    FontAtlasPacker packer;
    int32_t x = -1;
    int32_t y = -1;
    // A 10 x 12 glyph with spacing 1 takes 11 x 13 at the corner.
    ASSERT_TRUE(packer.Place(11, 13, 128, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    std::vector<std::pair<int, int>> candidates;
    for (const auto& point : packer.GetCandidates())
        candidates.emplace_back(point.x, point.y);
    EXPECT_EQ(candidates, (std::vector<std::pair<int, int>> {{11, 0}, {0, 13}}));
    ASSERT_TRUE(packer.Place(5, 5, 128, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(11, 0));
    // The search goes on from where the last glyph went: the corner below the first glyph.
    ASSERT_TRUE(packer.Place(3, 3, 128, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 13));

    // A full cell refuses; nothing overlaps on the way there.
    FontAtlasPacker full;
    int placed = 0;
    while (full.Place(16, 16, 64, x, y))
        ++placed;
    // A 64-pixel cell holds four rows of four 16-pixel squares, so the seventeenth is refused.
    EXPECT_EQ(placed, 16);
    // Compares each pair once. The strict comparisons let rectangles share an edge, as neighbours
    // in a full cell do.
    const auto& used = full.GetUsedRects();
    for (size_t i = 0; i < used.size(); ++i)
        for (size_t j = i + 1; j < used.size(); ++j)
            EXPECT_FALSE(used[i].x < used[j].x + used[j].width && used[j].x < used[i].x + used[i].width
                && used[i].y < used[j].y + used[j].height && used[j].y < used[i].y + used[i].height);
}

// Stands in for the text rendering module and counts cache flushes, the sign that laid-out meshes
// have lost their texture coordinates. The other calls return empty answers.
class CountingTextRendering : public TextRendering::ITextRendering
{
public:
    TextRenderingPrivate::CachedTextMesh* GetTextMesh(
        const UTF16String&, Font*, int, int, bool, bool, ColorRGBA32, int, float, float, float, float, int) override
    {
        return nullptr;
    }
    Vector2f GetCursorPosition(TextRenderingPrivate::CachedTextMesh&, const Rectf&, int) override { return {}; }
    int GetCursorIndex(TextRenderingPrivate::CachedTextMesh&, const Rectf&, Vector2f) override { return 0; }
    void FlushTextMeshCache() override { ++flushes; }
    int GetCharacterIndexAtWidth(Font&, const uint16_t*, int, int, int, float) override { return 0; }
    int flushes = 0;
};

using FontAtlasTest = DynamicFontTest;

TEST_F(FontAtlasTest, TheAtlasStartsAtTheFontsSizeAndGrowsByDoubling)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    EXPECT_EQ(font.GetTextureWidth(), 256u);
    EXPECT_EQ(font.GetTextureHeight(), 256u);
    EXPECT_EQ(font.GetCellSize(), 128u);
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    ASSERT_FALSE(GetCamerasTestDevice().m_SubUploads.empty());
    // The last upload is the clearing one: it covers all 65536 pixels and holds nothing but zeros.
    const auto& clear = GetCamerasTestDevice().m_SubUploads.back();
    EXPECT_EQ(clear.width * clear.height, 256 * 256);
    EXPECT_EQ(std::count(clear.bytes.begin(), clear.bytes.end(), 0), 256 * 256);

    // Growth doubles one side at a time: the height goes from 256 to 512 here, and the two later
    // calls take the atlas through 512 x 512 to 512 x 1024.
    font.GrowTexture(100);
    EXPECT_EQ(font.GetTextureWidth(), 256u);
    EXPECT_EQ(font.GetTextureHeight(), 512u);
    EXPECT_EQ(font.GetCellSize(), 256u);
    // The texture's own data height is checked after the reset, which must bring it to the grown
    // size without changing the cell size.
    ASSERT_TRUE(font.ResetCachedTexture());
    EXPECT_EQ(font.GetCellSize(), 256u);
    EXPECT_EQ(texture->GetDataHeight(), 512);
    font.GrowTexture(0);
    font.GrowTexture(0);
    EXPECT_EQ(font.GetTextureWidth(), 512u);
    EXPECT_EQ(font.GetTextureHeight(), 1024u);
}

TEST_F(FontAtlasTest, RequestedGlyphsAreDrawnIntoTheAtlasAndFound)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    // Drops the upload that cleared the new atlas, so that the count below is of glyphs alone.
    GetCamerasTestDevice().m_SubUploads.clear();
    ASSERT_TRUE(Request("AB\n A"));
    // "A" and "B" drawn once each; the space takes a record without pixels; the newline none.
    EXPECT_EQ(GetCamerasTestDevice().m_SubUploads.size(), 2u);
    EXPECT_EQ(font.m_CharacterRects.size(), 3u);
    EXPECT_TRUE(font.IsCharacterInTexture('A', 0, 0));
    EXPECT_TRUE(font.IsCharacterInTexture('A', 16, 0)); // the font's own size is size 0
    EXPECT_FALSE(font.IsCharacterInTexture('\n', 0, 0));
    EXPECT_FALSE(font.IsCharacterInTexture('C', 0, 0));
    Rectf vert;
    Rectf uv;
    bool flipped = true;
    font.GetCharacterInfo('A', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    // The texture rectangle starts at the glyph's last row and has a negative height: an upload at
    // y 0 that is 12 high gives y 12/256 and height -12/256.
    const auto& upload = GetCamerasTestDevice().m_SubUploads[0];
    EXPECT_EQ(uv.x, float(upload.x) / 256.0f);
    EXPECT_EQ(uv.width, float(upload.width) / 256.0f);
    EXPECT_EQ(uv.y, float(upload.y + upload.height) / 256.0f);
    EXPECT_EQ(uv.height, -float(upload.height) / 256.0f);
    EXPECT_GT(font.GetAdvance('A', 0, 0), 0.0f);
    // This character was never requested, so the answer does not depend on what the atlas holds.
    EXPECT_TRUE(font.HasCharacter(0x4E2D, 0, 0));
    EXPECT_FALSE(font.HasCharacter(31, 0, 0));

    // Sizes above 500 are 500; other sizes and styles are their own records.
    ASSERT_TRUE(Request("A", 600));
    EXPECT_TRUE(font.IsCharacterInTexture('A', 500, 0));
    ASSERT_TRUE(Request("A", 0, 1));
    EXPECT_TRUE(font.IsCharacterInTexture('A', 0, 1));
    // The two records are 'A' at size 500 and 'A' in style 1. Those at size 0 and style 0 are not
    // counted, as low characters of that kind have a direct table.
    EXPECT_EQ(font.GetDynamicTableSize(), 2u);
}

TEST_F(FontAtlasTest, WideGlyphsAreStoredMirroredAcrossTheDiagonal)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    GlyphBitmap drawn;
    ASSERT_NE(font.RenderGlyph('_', 0, 1.0f, 0, drawn), nullptr);
    const int width = drawn.width;
    const int height = drawn.height;
    // The mirrored storage applies to glyphs wider than high, so the test is meaningless unless
    // the underscore is one.
    ASSERT_GT(width, height);
    std::vector<uint8_t> original;
    // Copies row by row because the pitch may differ from the width; the index formula below needs
    // rows without gaps.
    for (int y = 0; y < height; ++y)
        original.insert(original.end(), drawn.pixels + y * drawn.pitch, drawn.pixels + y * drawn.pitch + width);
    GetCamerasTestDevice().m_SubUploads.clear();
    ASSERT_TRUE(Request("_"));
    ASSERT_EQ(GetCamerasTestDevice().m_SubUploads.size(), 1u);
    const auto& stored = GetCamerasTestDevice().m_SubUploads[0];
    EXPECT_EQ(stored.width, height);
    EXPECT_EQ(stored.height, width);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x)
            ASSERT_EQ(
                stored.bytes[size_t(y * height + x)], original[size_t((height - 1 - x) * width + (width - 1 - y))]);
    // The drawn top-left pixel is the stored bottom-right one.
    EXPECT_EQ(stored.bytes.back(), original.front());
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    font.GetCharacterInfo('_', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
}

TEST_F(FontAtlasTest, AFullAtlasRebuildsKeepingThisFramesGlyphs)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    CountingTextRendering counting;
    TextRendering::ITextRendering* saved = GetITextRendering();
    SetITextRendering(&counting);
    std::string first;
    for (char c = 'A'; c <= 'Z'; ++c)
        first += c;
    // Capitals at the font's own size fit into the first atlas, so nothing is flushed yet.
    ASSERT_TRUE(Request(first.c_str()));
    EXPECT_EQ(counting.flushes, 0);
    // Large glyphs until the 256 x 256 atlas overflows.
    std::string second;
    for (char c = 'a'; c <= 'z'; ++c)
        second += c;
    ASSERT_TRUE(Request(second.c_str(), 100));
    // One rebuild has to be enough for the whole request, and it must flush the cached meshes,
    // since glyphs move to new places in the atlas.
    EXPECT_EQ(counting.flushes, 1);
    // The earlier letters were requested in the same frame and must survive the rebuild beside the
    // large ones.
    for (char c : first)
        EXPECT_TRUE(font.IsCharacterInTexture(uint32_t(c), 0, 0)) << c;
    for (char c : second)
        EXPECT_TRUE(font.IsCharacterInTexture(uint32_t(c), 100, 0)) << c;
    EXPECT_GT(font.GetTextureWidth() * font.GetTextureHeight(), 256u * 256u);
    SetITextRendering(saved);
}

TEST_F(FontAtlasTest, AnAtlasBeyondTheLargestTextureFailsTheRequest)
{
    // Set before the font is made, so the atlas starts at the limit and has no room to grow.
    GetGraphicsCaps().maxTextureSize = 256;
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    font.SetName("Big");
    SettingsLogCapture capture;
    EXPECT_FALSE(Request("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 200));
    ASSERT_FALSE(capture.Messages().empty());
    EXPECT_EQ(capture.Messages().back(),
        "Failed to update dynamic font (Big) texture; all the needed characters do not fit onto a single texture "
        "(max size 256). Try using less text or a smaller font size.");
    // A failed request leaves the atlas at its old size and without records, so no character
    // claims a place that was never drawn.
    EXPECT_EQ(font.GetTextureWidth(), 256u);
    EXPECT_EQ(font.GetTextureHeight(), 256u);
    EXPECT_TRUE(font.m_CharacterRects.empty());
}

// A font whose "m_Texture" is another kind of texture has no atlas: the request fails and that
// texture is never written.
TEST_F(FontAtlasTest, AnotherKindOfTextureIsNeverWritten)
{
    ScopedManager<RenderTexture> target;
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    // Takes the place of the atlas texture the font was made with. Uploads are cleared afterwards,
    // so any write during the request would show.
    font.m_Texture = target.object;
    GetCamerasTestDevice().m_SubUploads.clear();
    EXPECT_FALSE(Request("ABC"));
    EXPECT_TRUE(GetCamerasTestDevice().m_SubUploads.empty());
    EXPECT_FALSE(font.IsCharacterInTexture('A', 0, 0));
}

// A large atlas is cleared in several uploads: together they write a zero over every pixel once.
TEST_F(FontAtlasTest, AResetWritesZeroOverEveryPixelOfALargeAtlas)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    // Three doublings lead from 256 x 256 through 256 x 512 and 512 x 512 to 512 x 1024.
    for (int i = 0; i < 3; ++i)
        font.GrowTexture(0);
    const int width = int(font.GetTextureWidth());
    const int height = int(font.GetTextureHeight());
    ASSERT_EQ(width * height, 512 * 1024);
    GetCamerasTestDevice().m_SubUploads.clear();
    ASSERT_TRUE(font.ResetCachedTexture());
    // One counter for each pixel: a gap between uploads would leave a 0 and an overlap a 2, so the
    // final count of ones must equal the number of pixels.
    std::vector<int> writes(size_t(width) * size_t(height), 0);
    for (const auto& upload : GetCamerasTestDevice().m_SubUploads)
    {
        ASSERT_TRUE(upload.x >= 0 && upload.y >= 0 && upload.x + upload.width <= width
            && upload.y + upload.height <= height);
        ASSERT_EQ(upload.bytes.size(), size_t(upload.width) * size_t(upload.height));
        EXPECT_EQ(std::count(upload.bytes.begin(), upload.bytes.end(), 0), long(upload.bytes.size()));
        for (int row = upload.y; row < upload.y + upload.height; ++row)
            for (int column = upload.x; column < upload.x + upload.width; ++column)
                ++writes[size_t(row) * size_t(width) + size_t(column)];
    }
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 1), long(writes.size()));
}

TEST_F(FontAtlasTest, CharacterIndexAtWidth)
{
    MakeDynamicFont(kDejaVuSansPath, 16);
    const std::u16string text = u"WWW";
    const auto* characters = reinterpret_cast<const uint16_t*>(text.data());
    EXPECT_EQ(font->GetCharacterIndexAtWidth(characters, 3, 0, 0, 0.0f), 0);
    const float advance = font->GetAdvance('W', 0, 0);
    // Two and a half advances hold two whole characters; a character that fits in part is not
    // counted. A width beyond the text gives its full length of 3.
    EXPECT_EQ(font->GetCharacterIndexAtWidth(characters, 3, 0, 0, advance * 2.5f), 2);
    EXPECT_EQ(font->GetCharacterIndexAtWidth(characters, 3, 0, 0, 1000.0f), 3);
    // The font has no record for the control character, and the call reports that with -1 instead
    // of skipping it.
    const std::u16string withControl = u"W\x01W";
    EXPECT_EQ(
        font->GetCharacterIndexAtWidth(reinterpret_cast<const uint16_t*>(withControl.data()), 3, 0, 0, 1000.0f), -1);
}

TEST(FontGlyphCache, FontsThatAreNotDynamicAnswerOnlyTheirOwnSize)
{
    ScopedManager<Font> font;
    font->m_AsciiStartOffset = 32;
    font->m_ConvertCase = 1;
    CharacterInfo record;
    // Records are stored relative to the start offset: 'A' is 65, so its index is 33.
    record.index = 'A' - 32;
    record.advance = 3.0f;
    record.vert = Rectf(0, 0, 4, -4);
    font->m_CharacterRects.push_back(record);
    font->m_Tracking = 2.0f;
    font->OnAfterLoad(kAwakeFromFileLoad);
    // The lower-case letter finds the record of 'A', and the stored advance 3 is multiplied by the
    // tracking 2.
    EXPECT_EQ(font->GetAdvance('a', 0, 0), 6.0f); // upper-cased, tracked
    SettingsLogCapture capture;
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    // Asking for size 20 still returns the font's single record, along with one logged message.
    font->GetCharacterInfo('A', 20, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0, 0, 4, -4));
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], "Font size and style overrides are only supported for dynamic fonts.");
    // Succeeds with a null pointer because the length is 0 and a font that is not dynamic has
    // nothing to draw.
    EXPECT_TRUE(font->RequestCharacters(nullptr, 0, 20, 0, TextRenderingPrivate::RichTextTags(), 1.0f));
    EXPECT_FALSE(font->HasCharacter('B', 0, 0));
}

// Glyphs come size by size, so most keys enter the dynamic table between earlier ones; each key
// must still answer with its own record, the first one entered for a key.
TEST(FontGlyphCache, EveryKeyAnswersItsOwnRecordWhateverOrderTheyCameIn)
{
    ScopedManager<Font> font;
    font->m_ConvertCase = Font::kDynamicFont;
    const struct
    {
        uint32_t character;
        int size;
        uint32_t style;
        float advance;
    } glyphs[] = {
        {'B', 20, 0, 1.0f}, {'A', 20, 0, 2.0f}, {'C', 20, 0, 3.0f}, {'C', 12, 0, 4.0f}, {'A', 12, 0, 5.0f},
        {'B', 12, 1, 6.0f}, {0x4E2D, 0, 0, 7.0f}, {'A', 12, 2, 8.0f}, {'A', 0, 0, 9.0f},
    };
    for (const auto& glyph : glyphs)
        font->AddCharacterInfo(glyph.character, Rectf(), Rectf(), false, glyph.size, glyph.style, glyph.advance);
    // The advance of 99 must be ignored: the loop below still expects 5 for 'A' at size 12.
    font->AddCharacterInfo('A', Rectf(), Rectf(), false, 12, 0, 99.0f); // a key already entered
    // The first pass reads the tables as they grew entry by entry, the second after they were
    // rebuilt from the records; both must give the same answers.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ(font->GetDynamicTableSize(), 8u) << "the direct table holds 'A' at size 0";
        for (const auto& glyph : glyphs)
            EXPECT_EQ(font->GetAdvance(glyph.character, glyph.size, glyph.style), glyph.advance)
                << glyph.character << " at " << glyph.size << " style " << glyph.style << ", pass " << pass;
        EXPECT_EQ(font->GetAdvance('B', 20, 1), 0.0f) << "no such key";
        font->RebuildLookupTables();
    }
}
} // namespace

namespace
{
// The packer's placements equal those of the plain rule: walk the corners in order from the
// search position, slide one column left then one row up while the rectangle fits.
class OneStepPacker
{
public:
    bool Place(int w, int h, int cell, int& x, int& y)
    {
        // A search that began at the first corner has seen them all, so a second round could find
        // nothing new.
        const bool fromStart = m_Search == 0;
        if (Search(w, h, cell, x, y))
            return true;
        if (fromStart)
            return false;
        m_Search = 0;
        return Search(w, h, cell, x, y);
    }

private:
    struct Box
    {
        int x, y, w, h;
    };
    bool Fits(int x, int y, int w, int h, int cell) const
    {
        // The far edges may touch the cell's border: a rectangle 16 wide at x 48 still fits a cell
        // of 64.
        if (x < 0 || y < 0 || x + w > cell || y + h > cell)
            return false;
        for (const Box& b : m_Used)
            if (x < b.x + b.w && b.x < x + w && y < b.y + b.h && b.y < y + h)
                return false;
        return true;
    }
    bool Search(int w, int h, int cell, int& x, int& y)
    {
        for (size_t i = m_Search; i < m_Points.size(); ++i)
        {
            int px = m_Points[i].first;
            int py = m_Points[i].second;
            if (!Fits(px, py, w, h, cell))
                continue;
            // Left comes before up, and each slide stops at the first position that does not fit.
            // Swapping the two could end in another place and break the comparison with the real
            // packer.
            while (px > 0 && Fits(px - 1, py, w, h, cell))
                --px;
            while (py > 0 && Fits(px, py - 1, w, h, cell))
                --py;
            m_Used.push_back(Box {px, py, w, h});
            m_Points.erase(m_Points.begin() + long(i));
            // Must precede the two inserts, as these move the search position on when a new corner
            // lands at or before it.
            m_Search = i;
            Insert({px + w, py});
            Insert({px, py + h});
            x = px;
            y = py;
            return true;
        }
        return false;
    }
    // Sorted by x + y then x, held once; inserting before the search position moves it on.
    void Insert(std::pair<int, int> point)
    {
        // Corners nearer the origin come first: (11, 0) with sum 11 goes before (0, 13) with 13.
        // On equal sums the smaller x wins, so (11, 5) goes before (16, 0).
        const auto order = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first + a.second != b.first + b.second ? a.first + a.second < b.first + b.second
                                                            : a.first < b.first;
        };
        const auto at = std::lower_bound(m_Points.begin(), m_Points.end(), point, order);
        if (at != m_Points.end() && *at == point)
            return;
        // An insertion exactly at the search position counts too. After the first rectangle of 11
        // x 13 the position moves from 0 to 2, past both new corners, so the next call finds
        // nothing there and starts over from the first corner.
        if (size_t(at - m_Points.begin()) <= m_Search)
            ++m_Search;
        m_Points.insert(at, point);
    }
    // An empty cell offers its origin as the first corner.
    std::vector<std::pair<int, int>> m_Points {{0, 0}};
    std::vector<Box> m_Used;
    size_t m_Search = 0;
};

// Rectangles of up to maxWidth x maxHeight, packed by both until the cell is full, 20 times over.
void ExpectPlacementsOfTheOneStepRule(int cell, int maxWidth, int maxHeight)
{
    // A fixed seed makes each run produce the same sizes. It is not reset between rounds, so the
    // 20 rounds differ from one another.
    uint32_t seed = 12345;
    const auto next = [&seed](int range)
    {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so they are shifted out. The result
        // lies between 1 and range, never 0.
        return int((seed >> 8) % uint32_t(range)) + 1;
    };
    for (int round = 0; round < 20; ++round)
    {
        FontAtlasPacker packer;
        OneStepPacker reference;
        for (int i = 0; i < 300; ++i)
        {
            const int w = next(maxWidth);
            const int h = next(maxHeight);
            int32_t x = -1;
            int32_t y = -1;
            int rx = -1;
            int ry = -1;
            const bool placed = packer.Place(w, h, cell, x, y);
            // Refusals are compared as well as successes: both packers must find the cell full at
            // the same rectangle, which ends the round.
            ASSERT_EQ(placed, reference.Place(w, h, cell, rx, ry)) << round << " " << i;
            if (!placed)
                break;
            ASSERT_EQ(std::make_pair(int(x), int(y)), std::make_pair(rx, ry)) << round << " " << i;
        }
    }
}

TEST(FontAtlasPacker, PlacesAsThePlainOneStepRule)
{
    // Rectangles at most 24 wide in a cell of two 64-column words lie within one word or cross one
    // boundary.
    ExpectPlacementsOfTheOneStepRule(128, 24, 32);
}

// Rectangles wider than a 64-column word of the used-pixel rows, in a cell several words wide.
TEST(FontAtlasPacker, WideRectanglesPlaceAsThePlainOneStepRule)
{
    // The cell is five words wide, and a rectangle of 150 columns touches at least three of them.
    ExpectPlacementsOfTheOneStepRule(320, 150, 40);
}
} // namespace

namespace
{
// A font stored without a size starts with cells of one pixel: a sized request grows them through
// a rebuild instead of walking every cell of the atlas.
TEST_F(FontAtlasTest, AFontWithoutASizeGrowsItsCellsForSizedRequests)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 0);
    EXPECT_EQ(font.GetCellSize(), 1u);
    // A glyph of size 20 cannot fit a one-pixel cell, so the request has to enlarge the cells
    // before it can place anything.
    ASSERT_TRUE(Request("ABC", 20));
    EXPECT_TRUE(font.IsCharacterInTexture('B', 20, 0));
    EXPECT_GE(font.GetCellSize(), 32u);
}
} // namespace
