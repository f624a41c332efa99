// Styles measuring and placing text through the text module, with a dynamic font over DejaVu Sans
// (fonts-dejavu-core), and the font lookup when no font loads.
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Fonts/TextRenderingModule.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/Tests/IMGUITestSupport.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstdint>

using TextRenderingPrivate::Font;

namespace
{
GUIContentData TextContent(const char* text)
{
    GUIContentData content;
    content.text = UTF16String(text);
    return content;
}

// Gives each test a text module and a font object that stays empty until MakeFont fills it, so a
// test can also run with no font loaded.
class GUIStyleText : public IMGUITest
{
protected:
    void SetUp() override
    {
        IMGUITest::SetUp();
        m_SavedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 4096;
        // The module is created only if none exists, and TearDown destroys it only in that case,
        // leaving one that others made alone.
        if (GetITextRendering() == nullptr)
        {
            TextRendering::CreateTextRenderingModule();
            m_OwnsTextModule = true;
        }
    }
    void TearDown() override
    {
        // The cache is flushed while the module still exists and before the font and texture
        // members are destroyed, which happens after TearDown.
        TextRenderingPrivate::FlushTextMeshCache();
        if (m_OwnsTextModule)
            TextRendering::DestroyTextRenderingModule();
        GetGraphicsCaps().maxTextureSize = m_SavedMaxTextureSize;
        IMGUITest::TearDown();
    }

    // Fills the fixture's font the way loading would; the fields must be set before OnAfterLoad
    // builds on them. The check is EXPECT because a fatal one can't be used in a function that
    // returns a value.
    Font& MakeFont()
    {
        const std::vector<char> bytes = ReadFontFile(kDejaVuSansPath);
        EXPECT_FALSE(bytes.empty()) << kDejaVuSansPath;
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = 16;
        font->m_FontData.assign(bytes.begin(), bytes.end());
        font->m_FontNames.emplace_back("Arial");
        font->m_Texture = texture.object;
        font->OnAfterLoad(kAwakeFromFileLoad);
        return *font;
    }
    GUIStyle StyleWithFont()
    {
        GUIStyle style;
        style.font.SetInstanceID(MakeFont().GetInstanceID());
        // Left, right, top, bottom: 8 across and 6 down in total. All four differ, so a mix-up of
        // sides would change a result.
        style.padding = RectOffset {3, 5, 2, 4};
        return style;
    }

    ScopedManager<Font> font;
    ScopedManager<Texture2D> texture;
    int m_SavedMaxTextureSize = 0;
    bool m_OwnsTextModule = false;
};

TEST_F(GUIStyleText, TextContentIsMeasuredFromItsMeshWithPaddingAndTheFontsLineHeight)
{
    GUIStyle style = StyleWithFont();
    EXPECT_FLOAT_EQ(GetStyleLineHeight(style), font->m_LineSpacing);
    // The font's own size is 16, so 32 doubles the line spacing. A font size of 0 goes back to the
    // font's own.
    style.fontSize = 32;
    EXPECT_FLOAT_EQ(GetStyleLineHeight(style), 2.0f * font->m_LineSpacing);
    style.fontSize = 0;

    // The bare text size without padding; CalcStyleSize has to add exactly 8 and 6 to it.
    const Vector2f mesh = GetStyleTextSize(style, TextContent("Hello"), Rectf());
    ASSERT_GT(mesh.x, 0.0f);
    ASSERT_GT(mesh.y, 0.0f);
    const Vector2f size = CalcStyleSize(style, TextContent("Hello"));
    EXPECT_FLOAT_EQ(size.x, mesh.x + 8.0f);
    EXPECT_FLOAT_EQ(size.y, mesh.y + 6.0f);
    EXPECT_GT(CalcStyleSize(style, TextContent("Hello world")).x, size.x);
    // Empty content is one line high.
    EXPECT_FLOAT_EQ(CalcStyleSize(style, GUIContentData {}).y, font->m_LineSpacing + 6.0f);

    float minWidth = 0.0f, maxWidth = 0.0f;
    CalcStyleMinMaxWidth(style, TextContent("Hello"), minWidth, maxWidth);
    EXPECT_FLOAT_EQ(maxWidth, size.x);
    EXPECT_FLOAT_EQ(minWidth, size.x);
    // Without wrapping, both widths equal the full size. With it, the minimum no longer depends on
    // the text: 32 plus the padding of 8 gives 40.
    style.wordWrap = true;
    CalcStyleMinMaxWidth(style, TextContent("Hello world, a longer line"), minWidth, maxWidth);
    EXPECT_FLOAT_EQ(minWidth, 32.0f + 8.0f);
    EXPECT_GT(maxWidth, minWidth);

    // Wrapped into a narrow column the text takes more lines.
    const float oneLine = CalcStyleHeight(style, TextContent("Hello world again"), 1000.0f);
    const float wrapped = CalcStyleHeight(style, TextContent("Hello world again"), 60.0f);
    EXPECT_GT(wrapped, oneLine);
}

TEST_F(GUIStyleText, CursorPositionsAndIndexesRoundTripAndCharactersThatFitCount)
{
    GUIStyle style = StyleWithFont();
    style.contentOffset[0] = 7.0f;
    const GUIContentData content = TextContent("abc def");
    const Rectf rect(10.0f, 20.0f, 300.0f, 40.0f);
    const float h = GetStyleLineHeight(style);
    float previous = -1.0f;
    // Runs up to and including the length, as a cursor can also stand after the last character: 8
    // positions for 7 characters.
    for (int index = 0; index <= content.text.GetLength(); ++index)
    {
        const Vector2f at = GetStyleCursorPixelPosition(style, rect, content, index);
        EXPECT_GT(at.x, previous) << index;
        previous = at.x;
        // The point is moved half a pixel right and half a line down, so it falls inside the line
        // and just past the cursor, not on a boundary.
        EXPECT_EQ(GetStyleCursorStringIndex(style, rect, content, Vector2f(at.x + 0.5f, at.y + 0.5f * h)), index)
            << index;
    }
    // The first cursor stands at the content's left edge, moved by the content offset.
    EXPECT_FLOAT_EQ(GetStyleCursorPixelPosition(style, rect, content, 0).x, rect.x + 3.0f + 7.0f);

    // Taking the difference cancels the rectangle, padding and content offset, leaving the width
    // of "abc" alone.
    const float three = GetStyleCursorPixelPosition(style, rect, content, 3).x
        - GetStyleCursorPixelPosition(style, rect, content, 0).x;
    // The 8 is the padding. The half pixel absorbs rounding and is too little for a fourth
    // character.
    EXPECT_EQ(GetStyleCharactersThatFit(style, content.text, three + 8.0f + 0.5f), 3);
    EXPECT_EQ(GetStyleCharactersThatFit(style, content.text, 1000.0f), content.text.GetLength());
}

// A stored skin's insets may be anything: the largest still measure as their sum, never as an
// overflowed int.
TEST_F(GUIStyleText, InsetsAtTheEndsOfTheIntRangeMeasureAsTheirSum)
{
    GUIStyle style = StyleWithFont();
    style.padding = RectOffset {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    // Computed in float, giving 4294967296, which an int can't hold. Neighbouring floats of that
    // size lie hundreds apart, so the width of "Hello" vanishes in rounding; hence the comparisons
    // allow equality.
    const float sum = 2.0f * float(INT32_MAX);
    const Vector2f size = CalcStyleSize(style, TextContent("Hello"));
    EXPECT_GE(size.x, sum);
    EXPECT_GE(size.y, sum);
    EXPECT_GE(CalcStyleHeight(style, TextContent("Hello"), 100.0f), sum);
    style.padding = RectOffset {INT32_MIN, INT32_MIN, 0, 0};
    EXPECT_LE(CalcStyleSize(style, TextContent("Hello")).x, -sum);
}

TEST_F(GUIStyleText, WithoutAnyFontTheLookupLogsAndTextHasNoSize)
{
    GUIStyle style;
    style.padding = RectOffset {1, 1, 2, 2};
    EXPECT_EQ(GetStyleFont(style), nullptr);
    EXPECT_EQ(CountLogged("Couldn't load default font or font material!"), 1);
    EXPECT_FLOAT_EQ(GetStyleLineHeight(style), 0.0f);
    // Just the padding, 1 + 1; the text adds nothing without a font.
    EXPECT_FLOAT_EQ(CalcStyleSize(style, TextContent("Hello")).x, 2.0f);
    // The cursor's x is a plain 0, not even the rectangle's 5.
    EXPECT_EQ(GetStyleCursorPixelPosition(style, Rectf(5, 5, 50, 20), TextContent("Hello"), 2).x, 0.0f);

    // The font scripts set as default stands in for a style without one.
    SetGUIStyleDefaultFont(MakeFont().GetInstanceID());
    // The style itself is unchanged; the lookup now ends at the default, and the same text
    // measures wider than its padding.
    EXPECT_EQ(GetStyleFont(style), font.object);
    EXPECT_GT(CalcStyleSize(style, TextContent("Hello")).x, 2.0f);
}
} // namespace
