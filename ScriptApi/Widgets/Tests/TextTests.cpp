/*
 * Checks text display from the stored format up to the vertices it produces. TextFormat keeps
 * sizes within bounds and is reachable from scripts; FontRebuildTracker lists the enabled texts of
 * each font, so that a rebuilt atlas reaches them; Text turns its string, font and settings into
 * quads. The fonts hold fixed glyphs of known width, which lets widths and vertex counts be worked
 * out by hand. Most tests let one update run first, because the dirty flags and logs they look at
 * would otherwise still hold traces of the setup.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Masking/MaskTargets.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Tests/FixedGlyphFonts.h"
#include "ScriptApi/Widgets/Tests/GraphicTestScripts.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"
#include "ScriptApi/Widgets/Text/FontRebuildTracker.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/Text/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using RadirEngine::Vector2;
using RadirEngine::UI::CanvasRebuildQueue;
using RadirEngine::UI::FontRebuildTracker;
using RadirEngine::UI::Text;
using RadirEngine::UI::TextFormat;
using RadirEngine::UI::VertexHelper;
using WidgetsTests::ShiftEffect;

managed::String* Str(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// AfterLoad limits the size first and then fits the automatic sizes around it, with the minimum
// between 0 and the size and the maximum between the size and 300. In the first row 500 becomes
// 300, so a maximum of 1000 ends at 300. In the second a maximum of 8 is raised to the size of 12;
// in the third a minimum of 20 is lowered to it.
TEST(TextFormats, LoadingKeepsSizesWithinBoundsAndTheAutoSizeLimitsAroundTheSize)
{
    const struct
    {
        int size, min, max;
        int loadedSize, loadedMin, loadedMax;
    } cases[] = {
        {500, -3, 1000, 300, 0, 300},
        {12, 10, 8, 12, 10, 12},
        {12, 20, 40, 12, 12, 40},
        {14, 10, 40, 14, 10, 40},
    };
    for (const auto& c : cases)
    {
        TextFormat* format = TextFormat::GetDefault();
        format->m_FontSize = c.size;
        format->m_AutoSizeMin = c.min;
        format->m_AutoSizeMax = c.max;
        format->AfterLoad();
        EXPECT_EQ((std::array<int, 3> {format->m_FontSize, format->m_AutoSizeMin, format->m_AutoSizeMax}),
            (std::array<int, 3> {c.loadedSize, c.loadedMin, c.loadedMax}))
            << c.size << " " << c.min << " " << c.max;
    }
    // Taken after the loop has changed other records, so it also shows that those changes did not
    // reach the defaults.
    TextFormat* defaults = TextFormat::GetDefault();
    EXPECT_TRUE(defaults->m_FontSize == 14 && defaults->m_AutoSizeMin == 10 && defaults->m_AutoSizeMax == 40
        && defaults->m_RichText && defaults->m_LineSpacing == 1.0f && defaults->m_Font == nullptr);
    EXPECT_NE(TextFormat::GetDefault(), defaults) << "a new record each call";
}

// Scripts reach every field of the record through a getter and a setter of its own.
TEST(TextFormats, ScriptsReadAndWriteEveryFieldThroughItsAccessors)
{
    // The accessors are looked up by name and invoked as a script would do it, then compared with
    // the native fields. Setting is checked in the field itself and getting through the accessor,
    // so a pair that agreed on a wrong field would still fail.
    const managed::Class* klass = managed::ClassOf<TextFormat>();
    TextFormat* format = TextFormat::GetDefault();
    // A value argument is passed by its address, a reference as itself; a getter takes none.
    const auto call = [&](const std::string& name, void* argument) -> managed::Object*
    {
        // True only if the name begins with the prefix. It decides the number of parameters the
        // lookup asks for: one for a setter, none for a getter.
        const bool setter = name.rfind("set_", 0) == 0;
        const managed::Method* method = klass->FindMethod(name.c_str(), setter ? 1 : 0, managed::kSearchInstanceOnly);
        // A missing accessor is reported and gives nullptr, so the loops below can go on to the
        // other names. They test the result before they unbox it.
        if (method == nullptr)
        {
            ADD_FAILURE() << "no " << name;
            return nullptr;
        }
        void* arguments[] = {argument};
        managed::Exception* exception = nullptr;
        managed::Object* result = method->Invoke(format, arguments, &exception);
        EXPECT_EQ(exception, nullptr) << name;
        return result;
    };
    const struct
    {
        const char* name;
        int32_t TextFormat::*field;
    } integers[] = {{"fontSize", &TextFormat::m_FontSize}, {"fontStyle", &TextFormat::m_FontStyle},
        {"autoSizeMin", &TextFormat::m_AutoSizeMin}, {"autoSizeMax", &TextFormat::m_AutoSizeMax},
        {"alignment", &TextFormat::m_Alignment}, {"horizontalWrap", &TextFormat::m_HorizontalWrap},
        {"verticalWrap", &TextFormat::m_VerticalWrap}};
    int32_t value = 3;
    for (const auto& entry : integers)
    {
        // The seven fields get 4 to 10, each a different number, so a setter bound to a
        // neighbour's field leaves the expected one with another value. The fallback of -1 used
        // for a missing getter matches none of them.
        ++value;
        call(std::string("set_") + entry.name, &value);
        EXPECT_EQ(format->*entry.field, value) << entry.name;
        managed::Object* read = call(std::string("get_") + entry.name, nullptr);
        EXPECT_EQ(read != nullptr ? managed::UnboxAs<int32_t>(read) : -1, value) << entry.name;
    }
    const struct
    {
        const char* name;
        bool TextFormat::*field;
    } flags[] = {{"autoSize", &TextFormat::m_AutoSize}, {"geometryAlign", &TextFormat::m_GeometryAlign},
        {"richText", &TextFormat::m_RichText}};
    for (const auto& entry : flags)
    {
        // The opposite of what the field holds now, so a setter that did nothing would be noticed
        // whatever the default is.
        bool flipped = !(format->*entry.field);
        call(std::string("set_") + entry.name, &flipped);
        EXPECT_EQ(format->*entry.field, flipped) << entry.name;
        managed::Object* read = call(std::string("get_") + entry.name, nullptr);
        EXPECT_EQ(read != nullptr && managed::UnboxAs<bool>(read), flipped) << entry.name;
    }
    float spacing = 1.5f;
    call("set_lineSpacing", &spacing);
    managed::Object* readSpacing = call("get_lineSpacing", nullptr);
    EXPECT_EQ(readSpacing != nullptr ? managed::UnboxAs<float>(readSpacing) : 0.0f, 1.5f);
    // The font is a reference, so nullptr here is the argument itself, meaning no font, and not a
    // missing address.
    call("set_font", nullptr);
    EXPECT_EQ(format->m_Font, nullptr);
    EXPECT_EQ(call("get_font", nullptr), nullptr);
}

// Texts over a font of stored glyphs (its own size 10, line height 12, letters 6 wide).
class Texts : public WidgetsTests::GraphicTest
{
protected:
    // The fonts are cleared last, because the texts that the fixture made may still refer to them
    // while the base tears down.
    void TearDown() override
    {
        GraphicTest::TearDown();
        m_Fonts.Clear();
    }
    RadirEngine::Font* NewFont(int size = 10) { return m_Fonts.New(size); }
    // Makes a label in the middle of its canvas, so its rect runs symmetrically around 0. The
    // update at the end works off the dirty flags that the setters raised, and a test starts from
    // a settled label.
    Text* NewText(Radir::GameObject& canvas, RadirEngine::Font* font, const char* text, float width = 100.0f,
        float height = 20.0f)
    {
        Text* label = NewGraphic<Text>("Label", canvas, width, height);
        RectOf(*static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(label->get_gameObject())))
            ->set_anchoredPosition({0.0f, 0.0f});
        label->SetFont(font);
        label->SetText(Str(text));
        Update();
        return label;
    }
    // Counts the texts listed for a font. Both a missing table and a font without an entry count
    // as 0, and the null test has to come first because the lookup needs the table.
    static int32_t Listed(RadirEngine::Font* font)
    {
        managed::List<Text*>* texts = nullptr;
        return FontRebuildTracker::s_Tracked != nullptr && FontRebuildTracker::s_Tracked->TryGetValue(font, texts)
            ? texts->get_Count()
            : 0;
    }

    WidgetsTests::FixedGlyphFonts m_Fonts;
};

TEST_F(Texts, TheTrackerListsEachTextOncePerFontAndListensWhileAnyIsListed)
{
    Radir::GameObject& canvas = NewCanvas();
    RadirEngine::Font* font = NewFont();
    Text* a = NewText(canvas, font, "a");
    Text* b = NewText(canvas, font, "b");
    // Both texts are already listed from being set up, so this second call for the first one must
    // not add to the count.
    FontRebuildTracker::TrackText(a);
    EXPECT_EQ(Listed(font), 2) << "a text is listed once";
    EXPECT_NE(RadirEngine::Font::textureRebuilt, nullptr);

    FontRebuildTracker::UntrackText(a);
    FontRebuildTracker::UntrackText(b);
    // The entry goes with its last text, not just the text out of the entry. Once no font is left,
    // the tracker also drops its subscription to the atlas event.
    EXPECT_FALSE(FontRebuildTracker::s_Tracked->ContainsKey(font));
    EXPECT_EQ(RadirEngine::Font::textureRebuilt, nullptr) << "the last untrack unsubscribes";
    // One more untrack and a rebuild for a font without an entry: both must find nothing and
    // return.
    FontRebuildTracker::UntrackText(b);
    FontRebuildTracker::RebuildForFont(NewFont()) /* a font no text uses */;

    // The second text stays untracked here, so disabling the first empties the table again.
    FontRebuildTracker::TrackText(a);
    EXPECT_NE(RadirEngine::Font::textureRebuilt, nullptr) << "tracking again subscribes again";
    SetEnabled(a, false);
    EXPECT_EQ(RadirEngine::Font::textureRebuilt, nullptr) << "a disabled text is untracked";
}

TEST_F(Texts, ClearingTheTextDirtiesOnlyTheVerticesAndSettingItAgainTheLayoutToo)
{
    Radir::GameObject& canvas = NewCanvas();
    Text* label = NewText(canvas, NewFont(), "abc");
    // Borrowed as a static method, which is why the listener is created without a target. Each
    // time the layout is marked dirty it leaves one entry in the log.
    const managed::Method* note = managed::ClassOf<WidgetsTests::PlainGraphic>()->FindMethod("NoteDirty", 0, 0);
    label->AddLayoutDirtyListener(RadirEngine::Events::EventAction<>::Create(nullptr, note));
    const struct
    {
        const char* text;
        bool vertices, layout;
    } cases[] = {
        {"", true, false},
        {"", false, false},
        {"abc", true, true},
        {"abc", false, false},
    };
    for (const auto& c : cases)
    {
        // Clears the flags of the previous row, so that what is read below belongs to this SetText
        // alone.
        Update();
        label->SetText(Str(c.text));
        EXPECT_EQ(label->m_VertsDirty, c.vertices) << "\"" << c.text << "\"";
        EXPECT_EQ(TakeLog().size(), c.layout ? 1u : 0u) << "\"" << c.text << "\"";
    }
    Update();
    label->SetGeometryAlign(true);
    EXPECT_TRUE(label->m_VertsDirty);
    EXPECT_TRUE(TakeLog().empty()) << "geometry alignment moves no layout";
}

// The library's own callers (input field label, drop-down caption, the game's screens) set a
// label's text natively; a derived text's override must still run, as it does for the clip mask's
// cull through the clip-target interface.
TEST_F(Texts, NativeCallersReachADerivedTextsOverrides)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* noted = NewGraphic<WidgetsTests::NotedText>("Noted", canvas);
    TakeLog();
    // The pointer has the base type, so the call finds the override only if SetText is dispatched
    // virtually. The logged entry shows that it was.
    Text* label = noted;
    label->SetText(Str("abc"));
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"text:abc"});
    EXPECT_EQ(label->GetText()->ToUTF8(), "abc") << "the override's base step stores it";
    RadirEngine::UI::IRectClipTarget::CullOf(noted, {}, false);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"cull:invalid"});
}

// The scale is the font's own size divided by the label's: 32 / 16 = 2 and 32 / 64 = 0.5. A label
// size of 0 cannot be divided by and gives 1.
TEST_F(Texts, AFontOfFixedGlyphsIsScaledThroughThePixelsPerUnit)
{
    Radir::GameObject& canvas = NewCanvas();
    Text* label = NewText(canvas, NewFont(32), "abc");
    const struct
    {
        int size;
        float pixelsPerUnit;
    } cases[] = {{16, 2.0f}, {0, 1.0f}, {64, 0.5f}};
    for (const auto& c : cases)
    {
        label->SetFontSize(c.size);
        EXPECT_EQ(label->PixelsPerUnit(), c.pixelsPerUnit) << c.size;
        const RadirEngine::TextSettings settings = label->BuildSettings({10.0f, 10.0f});
        EXPECT_EQ(settings.fontSize, 0) << "fixed glyphs have one size";
        EXPECT_EQ(settings.scaleFactor, c.pixelsPerUnit);
    }
    // The anchors run in rows of three from the top left, with x as 0, 0.5 or 1 and y falling from
    // 1 to 0: anchor 5 is (1, 0.5). The values 9 and -1 lie outside and fall back to (0, 0).
    const int32_t anchors[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    const Vector2 pivots[]
        = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {0, 0}, {0, 0}};
    for (size_t i = 0; i < std::size(anchors); ++i)
    {
        const Vector2 pivot = Text::AnchorPivot(anchors[i]);
        EXPECT_TRUE(pivot.x == pivots[i].x && pivot.y == pivots[i].y) << anchors[i];
    }
}

// Letters 6 wide at pixels per unit 1: "ab" centred in (-50, -10, 100, 20) lies on (-6, 6).
TEST_F(Texts, GlyphQuadsGoToTheBuilderInCanvasUnitsWithoutTheLastFourVertices)
{
    Radir::GameObject& canvas = NewCanvas();
    Text* label = NewText(canvas, NewFont(), "ab");
    // Equal to the font's own size, so the scale is 1 and glyph units are canvas units. Alignment
    // 4 is the centre, which puts two letters of width 6 from -6 to 6.
    label->SetFontSize(10);
    label->SetAlignment(4);
    VertexHelper* helper = VertexHelper::New();
    label->OnPopulateMesh(helper);
    const int32_t generated = label->GetGenerator()->Vertices()->get_Count();
    // Two letters give 8 vertices and the generator adds 4 at the end, 12 in all. Those last 4 are
    // not passed on, which leaves 8.
    EXPECT_EQ(helper->get_currentVertCount(), generated - 4);
    ASSERT_EQ(helper->get_currentVertCount(), 8);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex& v : VerticesOf(helper))
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(minX, -6.0f, 1e-3f);
    EXPECT_NEAR(maxX, 6.0f, 1e-3f);

    label->SetText(Str(""));
    // The helper still holds 8 vertices from before, so the 0 below also shows that an empty text
    // clears out what was there.
    label->OnPopulateMesh(helper);
    EXPECT_EQ(label->GetGenerator()->Vertices()->get_Count(), 4) << "the generator's own end vertices";
    EXPECT_EQ(helper->get_currentVertCount(), 0) << "four generated vertices draw nothing";

    label->SetText(Str("abc"));
    label->SetFontSize(14);
    // Read while the size is still 14: 3 * 6 = 18 units at size 10 become 18 * 14 / 10 = 25.2. At
    // size 10 nothing is scaled, so 18 can be compared exactly.
    const float width = label->GetPreferredWidth();
    label->SetFontSize(10);
    EXPECT_EQ(label->GetPreferredWidth(), 18.0f);
    EXPECT_FLOAT_EQ(width, 18.0f * 14.0f / 10.0f) << "fixed glyphs of size 10 shown at 14 are scaled up";
    helper->Release();
}

// A rebuilt atlas regenerates at once inside the canvas update's rebuilds, is ignored during the
// text's own population, and otherwise marks the text for the next update.
TEST_F(Texts, ARebuiltAtlasRegeneratesTheTextsOfItsFont)
{
    Radir::GameObject& canvas = NewCanvas();
    RadirEngine::Font* font = NewFont();
    Text* label = NewText(canvas, font, "abc");
    // The effect logs "shift" when the mesh is built, which makes a regeneration visible from
    // outside. The update and the emptied log after it remove the entry of its first run.
    Add<ShiftEffect>(*static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(label->get_gameObject())));
    Update();
    TakeLog();

    CanvasRebuildQueue* queue = CanvasRebuildQueue::GetInstance();
    // Stands in for a running canvas update, in which the text must not wait for a later pass. It
    // has to be switched off again before the other two cases.
    queue->performingLayoutUpdate = true;
    RadirEngine::Font::InvokeTextureRebuilt_Internal(font);
    queue->performingLayoutUpdate = false;
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"shift"}) << "regenerated at once";
    EXPECT_FALSE(label->m_VertsDirty);

    label->m_DisableFontTextureRebuiltCallback = true;
    // Raised by hand so that an invalidation would be visible. The ignored callback has to leave
    // it as it is.
    label->GetGenerator()->m_HasGenerated = true;
    RadirEngine::Font::InvokeTextureRebuilt_Internal(font);
    EXPECT_TRUE(label->GetGenerator()->m_HasGenerated) << "ignored while populating";
    label->m_DisableFontTextureRebuiltCallback = false;

    // Now neither condition holds. The generated glyphs are dropped and the vertices marked, but
    // no "shift" appears because the mesh waits for the next update. The generator was still
    // marked as generated a moment ago, so the change comes from this call.
    RadirEngine::Font::InvokeTextureRebuilt_Internal(font);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(label->m_VertsDirty);
    EXPECT_FALSE(label->GetGenerator()->m_HasGenerated);
}

// A missing font is a normal state: two updates pass without a log entry, and populating returns
// before it touches the builder.
TEST_F(Texts, ATextWithoutAFontDrawsNothingAndBadMarkupDrawsAsText)
{
    Radir::GameObject& canvas = NewCanvas();
    BindingTests::LogEntries entries;
    Text* label = NewGraphic<Text>("Label", canvas);
    label->SetText(Str("score"));
    Update();
    Update();
    VertexHelper* helper = VertexHelper::New();
    // Put in beforehand so that untouched can be told from emptied: a builder cleared by the call
    // would report 0 and not 1.
    helper->AddVert({1, 1, 0}, {255, 255, 255, 255}, {0, 0});
    label->OnPopulateMesh(helper);
    EXPECT_EQ(helper->get_currentVertCount(), 1) << "the builder is left untouched";
    EXPECT_TRUE(BindingTests::LogEntries::Entries().empty());

    // Broken markup lays out as the plain characters it is made of.
    label->SetFont(NewFont());
    label->SetFontSize(10);
    label->SetText(Str("<b>ab"));
    label->OnPopulateMesh(helper);
    // All five characters of the string are drawn, with four vertices each, which makes 20. Had
    // the unclosed tag been taken as markup, two letters and 8 vertices would be left. The vertex
    // added by hand is gone too, since this time the builder is filled anew.
    EXPECT_EQ(helper->get_currentVertCount(), 5 * 4);
    EXPECT_TRUE(BindingTests::LogEntries::Entries().empty());
    helper->Release();
}
} // namespace
