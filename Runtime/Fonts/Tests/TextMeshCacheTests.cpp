/*
 * Checks the cache that keeps laid-out text meshes between requests, together with the cursor and
 * anchor queries on its entries. A request either returns the existing entry with equal parameters
 * or lays out a new one, and entries not asked for are dropped as frames pass. The cache is shared
 * by the whole process, so the fixture installs its time manager before a test and empties the
 * cache after it.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Fonts/Layout/CachedTextMesh.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Fonts/Tests/TextLayoutTestSupport.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/TimeManager.h"

using namespace TextRenderingPrivate;

namespace
{
// The cache over the grid font, with a time manager whose frames the tests step.
class TextMeshCacheTest : public GridFontTest
{
protected:
    void SetUp() override
    {
        GridFontTest::SetUp();
        time->Reset();
        SetGameManager(kTimeManagerSlot, time.object);
    }
    // Flushing keeps entries from one test out of the next one's counts, and drops them while the
    // font and the time manager still exist.
    void TearDown() override
    {
        FlushTextMeshCache();
        SetGameManager(kTimeManagerSlot, nullptr);
    }

    void StepFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The frame moves on first, so that ageing sees the new frame.
            time->Update();
            AgeTextMeshCache();
        }
    }

    // A null font here means the grid font, so a request really made without a font has to call
    // GetCachedTextMesh directly.
    CachedTextMesh* Request(const char* text, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255), int anchor = 0,
        Font* requestFont = nullptr)
    {
        return GetCachedTextMesh(UTF16String(text), requestFont != nullptr ? requestFont : font.object, anchor, 0, true,
            true, color, 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    }

    ScopedManager<TimeManager> time;
};

TEST_F(TextMeshCacheTest, AnEntryIsLaidOutOnceIntoAMesh)
{
    CachedTextMesh* entry = Request("ab");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->mesh, nullptr);
    // Two letters and the closing flat quad make 12 vertices. The flat quad has no indices, which
    // leaves 2 x 6.
    EXPECT_EQ(entry->mesh->GetVertexCount(), 12u);
    EXPECT_EQ(entry->mesh->GetSubMesh(0).indexCount, 12u);
    EXPECT_FLOAT_EQ(entry->rectangle.width, 12.0f);
    EXPECT_EQ(entry->cursorPositions.size(), 3u);
    EXPECT_EQ(Request("ab"), entry);
    EXPECT_EQ(GetTextMeshCacheSize(), 1);
}

TEST_F(TextMeshCacheTest, AColourDifferenceMakesASecondEntry)
{
    CachedTextMesh* white = Request("ab");
    CachedTextMesh* red = Request("ab", ColorRGBA32(255, 0, 0, 255));
    EXPECT_NE(white, red);
    EXPECT_EQ(GetTextMeshCacheSize(), 2);
    StepFrames(1);
    // The same address shows that the first entry was found again, not rebuilt beside the red one.
    EXPECT_EQ(Request("ab"), white);
}

TEST_F(TextMeshCacheTest, EntriesAgeOutAfterMoreThanFiveFrames)
{
    // Starting at a later frame shows that age counts from the request and not from frame 0.
    StepFrames(3);
    Request("ab");
    StepFrames(5);
    // The size is read instead of asking for the text again, because a request would make a new
    // entry and hide the expiry.
    EXPECT_EQ(GetTextMeshCacheSize(), 1);
    StepFrames(1);
    EXPECT_EQ(GetTextMeshCacheSize(), 0);
}

// Anchor 9 acts as a wildcard in the lookup. It is never stored: a miss creates the entry with
// anchor 0.
TEST_F(TextMeshCacheTest, AnchorNineMatchesAnyAnchorAndCreatesWithZero)
{
    CachedTextMesh* lower = Request("ab", ColorRGBA32(255, 255, 255, 255), 8);
    EXPECT_EQ(Request("ab", ColorRGBA32(255, 255, 255, 255), 9), lower);
    CachedTextMesh* made = Request("cd", ColorRGBA32(255, 255, 255, 255), 9);
    EXPECT_EQ(made->anchor, 0);
}

TEST_F(TextMeshCacheTest, CursorQueries)
{
    CachedTextMesh* entry = Request("ab\ncd");
    const Rectf box(100.0f, 50.0f, 200.0f, 100.0f);
    // Indices are clamped to the text: -5 gives the box's corner, and 99 becomes 5, after "d", at
    // 100 + 12 and 50 + 12.
    const Vector2f first = GetTextMeshCursorPosition(*entry, box, -5);
    EXPECT_FLOAT_EQ(first.x, 100.0f);
    EXPECT_FLOAT_EQ(first.y, 50.0f);
    const Vector2f end = GetTextMeshCursorPosition(*entry, box, 99);
    EXPECT_FLOAT_EQ(end.x, 112.0f);
    EXPECT_FLOAT_EQ(end.y, 62.0f);
    EXPECT_EQ(GetTextMeshCursorIndex(*entry, box, Vector2f(99.0f, 55.0f)), 0);
    // 7 units into the box lies within "b", which spans 6 to 12.
    EXPECT_EQ(GetTextMeshCursorIndex(*entry, box, Vector2f(107.0f, 55.0f)), 1);
    EXPECT_EQ(GetTextMeshCursorIndex(*entry, box, Vector2f(113.0f, 65.0f)), 5);
    // A point below the last line gives the end of the text, even at the left edge.
    EXPECT_EQ(GetTextMeshCursorIndex(*entry, box, Vector2f(100.0f, 500.0f)), 5);
}

TEST_F(TextMeshCacheTest, AnchorPositionPlacesTheTextInTheRectangle)
{
    CachedTextMesh* entry = Request("ab", ColorRGBA32(255, 255, 255, 255), 4);
    const Vector2f middle = GetTextMeshAnchorPosition(*entry, Rectf(0.0f, 0.0f, 101.0f, 100.0f));
    // Half of 101 is 50.5, rounded to 51; the text's width is not subtracted. Vertically the
    // text's height is: (100 - 12) / 2 = 44.
    EXPECT_FLOAT_EQ(middle.x, 51.0f);
    EXPECT_FLOAT_EQ(middle.y, 44.0f);
}

TEST_F(TextMeshCacheTest, OverridesOnAFontThatIsNotDynamicWarnOnceAndAreDropped)
{
    LogMessageCapture log;
    CachedTextMesh* entry = GetCachedTextMesh(UTF16String("ab"), font.object, 0, 0, true, true,
        ColorRGBA32(255, 255, 255, 255), 30, 0.0f, 4.0f, 1.0f, 1.0f, 1);
    EXPECT_EQ(entry->fontSize, 0);
    EXPECT_EQ(entry->style, 0);
    // Size and style were both overridden, yet one message covers them.
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
}

// Fault: a request without a font when the built-in font is missing made an entry with no font.
TEST_F(TextMeshCacheTest, NoFontAndNoDefaultFontMakesNoEntry)
{
    EXPECT_EQ(GetCachedTextMesh(UTF16String("ab"), nullptr, 0, 0, true, true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f,
                  4.0f, 1.0f, 1.0f, 0),
        nullptr);
    // The refused request leaves nothing behind in the cache.
    EXPECT_EQ(GetTextMeshCacheSize(), 0);
}
} // namespace
