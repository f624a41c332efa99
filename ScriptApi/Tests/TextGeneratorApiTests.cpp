/*
 * Drives the script text generator, the GUI text calls and the font calls against native objects
 * built in memory. The font has fixed metrics, so vertex counts and cursor positions can be worked
 * out by hand. Script wrappers are tied to their native objects through a cached pointer, and
 * clearing that pointer makes a call raise. The generator keeps its last layout and the lists read
 * from it, and several tests look at its cache flag to see whether a layout ran.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Text/TextGenerator.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::TextGenerator;
using RadirEngine::TextSettings;
using ScriptApiTests::CatchManaged;
using TextRenderingPrivate::Font;

// Registers the font and GUI text classes and then the script calls that work on them. The tests
// create both kinds of object by class ID, which depends on this registration.
void StartTextModules()
{
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
    RegisterClassCallbacks(TextRenderingPrivate::GUIText::kClassID, &TextRenderingPrivate::GUIText::RegisterClass);
    RegisterTextBindingCalls();
}
// The constant exists for its initialiser: it hands over the start function during static
// initialisation, before main runs the tests. The comma expression supplies the value true.
const bool kTextModulesSet = (ScriptApiTests::SetProgramEngineModules(&StartTextModules, nullptr), true);

// Script text generators over a font of stored glyphs (size 10, line height 12, letters 6 wide),
// reached through a plain engine-object wrapper: the natives take the font as any engine object.
class TextGeneratorApi : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = static_cast<Font*>(Object::CreateByClassID(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Font->m_FontSize = 10;
        m_Font->m_LineSpacing = 12.0f;
        m_Font->m_Ascent = 8.0f;
        // One record for each code from 0 to 127, all with the same advance, so the width of a
        // line is six times its letters.
        for (uint32_t c = 0; c < 128; ++c)
        {
            TextRenderingPrivate::CharacterInfo record;
            record.index = c;
            record.advance = 6.0f;
            record.vert = Rectf(0.0f, 8.0f, 6.0f, -8.0f);
            m_Font->m_CharacterRects.push_back(record);
        }
        // The lookup tables have to be rebuilt after the records are added, or they would not
        // cover the new glyphs.
        m_Font->RebuildLookupTables();
        m_FontWrapper = managed::New<RadirEngine::Font>();
        // Ties the wrapper to the native font. The script calls reach the font through this
        // pointer.
        ScriptingObjectSetCachedPtr(m_FontWrapper, m_Font);
        m_Generator = managed::New<TextGenerator>();
        // Creating the managed object does not set up the generator; that takes this separate
        // call.
        m_Generator->Construct();
    }
    void TearDown() override
    {
        // The generator goes first, then the wrapper lets go of the font, and the font is
        // destroyed last, so neither is left pointing at a destroyed font.
        m_Generator->Dispose();
        ScriptingObjectSetCachedPtr(m_FontWrapper, nullptr);
        DestroyObjectNow(m_Font);
    }

    // The default box is far larger than the short texts used here, so they neither wrap nor get
    // cut off. Tests that need wrapping pass a smaller box.
    TextSettings Settings(float width = 1000.0f, float height = 1000.0f) const
    {
        // The empty braces zero every setting that is not assigned below.
        TextSettings settings {};
        settings.font = m_FontWrapper;
        settings.color = RadirEngine::Color {1.0f, 1.0f, 1.0f, 1.0f};
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.generationExtents = RadirEngine::Vector2 {width, height};
        settings.pivot = RadirEngine::Vector2 {0.0f, 1.0f};
        return settings;
    }

    Font* m_Font = nullptr;
    RadirEngine::Font* m_FontWrapper = nullptr;
    TextGenerator* m_Generator = nullptr;
};

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

TEST_F(TextGeneratorApi, APopulationYieldsVerticesCharactersAndLines)
{
    EXPECT_TRUE(m_Generator->Populate(Text("abc"), Settings()));
    // Three letters and one closing character make 4 characters, and at 4 vertices each that is
    // 16.
    EXPECT_EQ(m_Generator->get_vertexCount(), 16);
    EXPECT_EQ(m_Generator->get_characterCount(), 4);
    EXPECT_EQ(m_Generator->get_lineCount(), 1);
    EXPECT_EQ(m_Generator->Vertices()->size, 16);
    // The second character starts after one advance of 6.
    EXPECT_FLOAT_EQ(m_Generator->Characters()->get_Item(1).cursorPos.x, 6.0f);
    EXPECT_EQ(m_Generator->Lines()->get_Item(0).height, 12);
    EXPECT_FLOAT_EQ(m_Generator->get_rectExtents().m_Width, 1000.0001f);
    // The closing character is not counted: 16 / 4 - 1 = 3.
    EXPECT_EQ(m_Generator->VisibleCharacterCount(), 3);
}

// The cache flag serves as the probe: reading the vertices sets it and a new layout clears it, so
// a flag that is still set after Populate means the old layout was reused.
TEST_F(TextGeneratorApi, UnchangedInputIsLaidOutOnce)
{
    TextSettings settings = Settings();
    m_Generator->Populate(Text("abc"), settings);
    m_Generator->Vertices();
    ASSERT_TRUE(m_Generator->m_CachedVerts);
    // The nearest float to this sum is one step above 1. The comparison of settings must take it
    // as unchanged.
    settings.color.r = 1.0f + 1e-7f;
    m_Generator->Populate(Text("abc"), settings);
    EXPECT_TRUE(m_Generator->m_CachedVerts) << "a layout ran again";
    // A real change of colour forces a new layout, and reading the vertices sets the flag again
    // for the next step.
    settings.color.g = 0.0f;
    m_Generator->Populate(Text("abc"), settings);
    m_Generator->Vertices();
    // A difference of the same size as the one accepted near 1 counts as a change near 0, so the
    // tolerance is not a fixed amount.
    settings.color.g = 1e-7f;
    m_Generator->Populate(Text("abc"), settings);
    EXPECT_FALSE(m_Generator->m_CachedVerts);
    m_Generator->Vertices();
    // Measuring the preferred width drops the cached vertices, even though text and settings are
    // those of the last Populate.
    m_Generator->PreferredWidth(Text("abc"), settings);
    EXPECT_FALSE(m_Generator->m_CachedVerts);
}

TEST_F(TextGeneratorApi, VisibleCharactersLeaveOutTheLastQuad)
{
    // 20 letters broken at 10 in a box one line high: 44 vertices.
    m_Generator->Populate(Text("aaaaaaaaaabbbbbbbbbb"), Settings(60.0f, 12.0f));
    // Ten letters of width 6 fill the 60 wide box exactly, and the second line does not fit its
    // height of 12. That leaves 10 letters and one closing quad: 11 * 4 = 44.
    EXPECT_EQ(m_Generator->get_vertexCount(), 44);
    // 44 / 4 - 1 = 10.
    EXPECT_EQ(m_Generator->VisibleCharacterCount(), 10);
}

TEST_F(TextGeneratorApi, CopiesReuseALongEnoughArray)
{
    m_Generator->Populate(Text("aaaaaaaaa"), Settings());
    auto* list = managed::List<RadirEngine::UIVertex>::New();
    // Room for 100 vertices is more than the 40 needed for nine letters and the closing character,
    // so the array must be kept and only the size set.
    list->items = managed::ArrayOf<RadirEngine::UIVertex>::New(100);
    auto* items = list->items;
    const int32_t version = list->version;
    m_Generator->CopyVertices(list);
    EXPECT_EQ(list->items, items);
    EXPECT_EQ(list->size, 40);
    // The version goes up once per copy, which is how a managed list lets running enumerators
    // notice a change.
    EXPECT_EQ(list->version, version + 1);

    auto* empty = managed::List<RadirEngine::UIVertex>::New();
    m_Generator->CopyVertices(empty);
    // A list without enough room gets a new array of exactly the needed length.
    EXPECT_EQ(empty->items->GetLength(), 40u);
}

TEST_F(TextGeneratorApi, BadCallsRaise)
{
    const auto nullList = CatchManaged([&] { m_Generator->CopyVertices(nullptr); });
    EXPECT_EQ(nullList.className, "System.ArgumentException");
    EXPECT_EQ(nullList.message, "The results list cannot be null");
    // A list of other elements would be written past its array.
    auto* numbers = managed::List<int32_t>::New();
    // The array is long enough by count, so a length test would let it through. The refusal has to
    // come from the element type, which the cast below hides from the C++ compiler.
    numbers->items = managed::ArrayOf<int32_t>::New(100);
    EXPECT_EQ(CatchManaged(
                  [&] { m_Generator->CopyVertices(reinterpret_cast<managed::List<RadirEngine::UIVertex>*>(numbers)); })
                  .className,
        "System.ArgumentException");
}

// Fault: the disposal left the pointer set, so a second one freed the generator again.
TEST_F(TextGeneratorApi, ADisposedGeneratorRaisesAndDisposesAgainSafely)
{
    TextGenerator* generator = managed::New<TextGenerator>();
    generator->Construct();
    generator->Dispose();
    // The finaliser goes through the release again and must find nothing left to free.
    generator->Finalize();
    const auto raised = CatchManaged([&] { generator->get_vertexCount(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "GetRef");
    // The list is tested before the generator's native pointer: even on a disposed generator the
    // message is the one about the list.
    const auto list = CatchManaged([&] { generator->CopyVertices(nullptr); });
    EXPECT_EQ(list.message, "The results list cannot be null");
}

TEST_F(TextGeneratorApi, NoFontIsNoLayout)
{
    TextSettings settings = Settings();
    // Without a font Populate reports false and leaves no vertices, and it does not raise.
    settings.font = nullptr;
    EXPECT_FALSE(m_Generator->Populate(Text("abc"), settings));
    EXPECT_EQ(m_Generator->get_vertexCount(), 0);
}

TEST(GUITextApi, AlignmentAndAnchorKeepTheirLow16Bits)
{
    auto* text = static_cast<TextRenderingPrivate::GUIText*>(
        Object::CreateByClassID(TextRenderingPrivate::GUIText::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A wrapper of the base object class is enough, because these calls find the native text
    // through the cached pointer.
    auto* wrapper = managed::New<RadirEngine::Object>();
    ScriptingObjectSetCachedPtr(wrapper, text);
    using SetInt = void (*)(RadirEngine::Object*, int32_t);
    // 65538 is 0x10002, so its low 16 bits are 2. In the same way 65541 is 0x10005 and gives 5.
    RADIR_INTERNAL_CALL(SetInt, "RadirEngine.GUIText::set_alignment(System.Int32)")(wrapper, 65538);
    RADIR_INTERNAL_CALL(SetInt, "RadirEngine.GUIText::set_anchor(System.Int32)")(wrapper, 65541);
    EXPECT_EQ(text->m_Alignment, 2);
    EXPECT_EQ(text->m_Anchor, 5);
    using SetText = void (*)(RadirEngine::Object*, managed::String*);
    // The accented letter takes one UTF-16 unit but two bytes in UTF-8, so the conversion has to
    // size its output by bytes.
    RADIR_INTERNAL_CALL(SetText, "RadirEngine.GUIText::set_text(System.String)")(wrapper, Text("h\u00e9"));
    EXPECT_EQ(text->m_Text, "h\u00e9");
    // With the pointer cleared the wrapper looks like that of a destroyed object. The native text
    // still exists and is destroyed at the end through its own pointer.
    ScriptingObjectSetCachedPtr(wrapper, nullptr);
    EXPECT_EQ(CatchManaged(
                  [&]
                  {
                      RADIR_INTERNAL_CALL(SetInt, "RadirEngine.GUIText::set_anchor(System.Int32)")
                      (wrapper, 1);
                  })
                  .className,
        "System.NullReferenceException");
    DestroyObjectNow(text);
}

TEST_F(TextGeneratorApi, FontCallsAnswerFromTheNativeFont)
{
    using FontBool = bool (*)(RadirEngine::Object*);
    using FontChar = bool (*)(RadirEngine::Object*, uint16_t);
    using FontInt = int32_t (*)(RadirEngine::Object*);
    using FontObject = managed::Object* (*)(RadirEngine::Object*);
    EXPECT_EQ(RADIR_INTERNAL_CALL(FontInt, "RadirEngine.Font::get_fontSize()")(m_FontWrapper), 10);
    EXPECT_FALSE(RADIR_INTERNAL_CALL(FontBool, "RadirEngine.Font::get_dynamic()")(m_FontWrapper));
    // No material was assigned to the font, and the call answers null instead of raising.
    EXPECT_EQ(RADIR_INTERNAL_CALL(FontObject, "RadirEngine.Font::get_material()")(m_FontWrapper), nullptr);
    // This field decides whether the font counts as dynamic, so setting it switches the same font
    // over for the checks below.
    m_Font->m_ConvertCase = Font::kDynamicFont;
    EXPECT_TRUE(RADIR_INTERNAL_CALL(FontBool, "RadirEngine.Font::get_dynamic()")(m_FontWrapper));
    const auto hasCharacter = RADIR_INTERNAL_CALL(FontChar, "RadirEngine.Font::HasCharacter(System.Char)");
    // A dynamic font does not answer from the stored records: 0x4E2D is accepted though the
    // records end at 127, and 31 is refused though it has one.
    EXPECT_TRUE(hasCharacter(m_FontWrapper, 32));
    EXPECT_TRUE(hasCharacter(m_FontWrapper, 0x4E2D));
    EXPECT_FALSE(hasCharacter(m_FontWrapper, 31));
    // Put back so that TearDown destroys the kind of font that SetUp made.
    m_Font->m_ConvertCase = 0;
}
} // namespace
