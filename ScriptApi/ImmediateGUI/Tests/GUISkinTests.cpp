/*
 * Checks how a skin resolves style names, what it serves when a name or the skin itself is
 * unusable, and what survives being stored. Lookups go through a table of built-in keys overlaid
 * with custom styles: TryFindStyle reports a miss as null, and LookupStyle turns it into the
 * shared error style. Making a skin active sets the static current skin and the default font, so
 * tests that touch these have to reset them. Warnings are checked through the captured log
 * messages.
 */
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/GUIStyleText.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/ImmediateGUI/GUISettings.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <set>

using RadirEngine::GUISkin;

namespace
{
class Skins : public ImmediateGUITest
{
protected:
    void TearDown() override
    {
        // The current skin is static and would otherwise stay set for the next test.
        GUISkin::s_Current = nullptr;
        ImmediateGUITest::TearDown();
    }
    static GUISkin* NewSkin()
    {
        auto* skin = managed::New<GUISkin>();
        // Called by hand, because creating the object with managed::New is a separate step from
        // enabling it.
        skin->OnEnable();
        return skin;
    }
    static ScriptStyle* Named(const char* name)
    {
        ScriptStyle* style = ScriptStyle::NewStyle();
        style->set_name(Text(name));
        return style;
    }
    static managed::ArrayOf<ScriptStyle*>* Styles(std::initializer_list<ScriptStyle*> styles)
    {
        auto* array = managed::ArrayOf<ScriptStyle*>::New(int64_t(styles.size()));
        // Copies the pointers in order, null entries included, so a test can build an array with
        // an empty slot.
        std::copy(styles.begin(), styles.end(), array->Data());
        return array;
    }
};
} // namespace

TEST_F(Skins, BuiltInStylesAreFoundByTheirKeysInAnyCase)
{
    GUISkin* skin = NewSkin();
    for (const char* name : {"button", "BUTTON", "Button", "bUtToN"})
        EXPECT_EQ(skin->TryFindStyle(Text(name)), skin->m_button) << name;
    EXPECT_EQ(skin->m_button->get_name()->ToUTF8(), "button");
    EXPECT_EQ(skin->TryFindStyle(Text("HorizontalScrollbarThumb")), skin->m_horizontalScrollbarThumb);
    EXPECT_EQ(skin->TryFindStyle(Text("verticalscrollbarupbutton")), skin->m_verticalScrollbarUpButton);
    EXPECT_EQ(skin->TryFindStyle(Text("window")), skin->m_window);

    // Twenty distinct keys, and the scroll bars' parts named by their suffixes.
    std::set<std::string> keys;
    // The set drops duplicates, so a size of 20 proves that no two of the keys are equal.
    for (int32_t index = 0; index < GUISkin::kBuiltInStyleCount; ++index)
        keys.insert(GUISkin::BuiltInKey(index));
    EXPECT_EQ(keys.size(), 20u);
    EXPECT_TRUE(keys.count(std::string("horizontalscrollbar") + RadirEngine::GUIScrollbarSuffixes::kLeftButton));
    EXPECT_EQ(skin->EnumerateStyles()->GetLength(), 20u);
}

TEST_F(Skins, AnUnknownNameWarnsAndServesTheRedErrorStyle)
{
    GUISkin* skin = NewSkin();
    // The warning names the current event, so one has to exist; type 7 appears in the text as
    // Repaint.
    SetCurrentEvent(7);
    ScriptStyle* style = nullptr;
    // The lookup is wrapped to show that an unknown name does not raise: CatchManaged then reports
    // its own marker text as the class name.
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { style = skin->LookupStyle(Text("NoSuchStyle")); }).className,
        "(nothing raised)");
    EXPECT_EQ(style, GUISkin::ErrorStyle());
    EXPECT_TRUE(Logged("NoSuchStyle")) << "the warning names the style";
    EXPECT_TRUE(Logged("Repaint")) << "and the event";
    // Reads the native style behind the wrapper. Red and alpha at 1 with green at 0 in the normal
    // state's text color give an opaque red.
    const ::GUIStyle& native = *static_cast<::GUIStyle*>(style->m_Ptr);
    EXPECT_TRUE(native.stretchHeight);
    EXPECT_EQ(native.states[0].textColor[0], 1.0f);
    EXPECT_EQ(native.states[0].textColor[1], 0.0f);
    EXPECT_EQ(native.states[0].textColor[3], 1.0f);
}

TEST_F(Skins, ACustomStyleReplacesABuiltInOneInLookupsOnly)
{
    GUISkin* skin = NewSkin();
    ScriptStyle* builtIn = skin->m_label;
    ScriptStyle* custom = Named("Label");
    ScriptStyle* extra = Named("Fancy");
    // Assigning the array also refreshes the lookup, so the new names resolve straight away. The
    // null in the middle must be tolerated.
    skin->set_customStyles(Styles({custom, nullptr, extra}));
    EXPECT_EQ(skin->TryFindStyle(Text("label")), custom);
    // The label field still holds the built-in style; only the lookup by name prefers the custom
    // one.
    EXPECT_EQ(skin->m_label, builtIn);
    EXPECT_EQ(skin->TryFindStyle(Text("FANCY")), extra);
    // Of the three slots, Label takes over an existing key, the null adds nothing and Fancy adds
    // one: 20 + 1 = 21.
    EXPECT_EQ(skin->EnumerateStyles()->GetLength(), 21u);
}

TEST_F(Skins, MissingSlotsGetDefaultStylesAndMissingCustomStylesKeepTheBuiltIns)
{
    GUISkin* skin = NewSkin();
    skin->m_toggle = nullptr;
    // Drops earlier messages, so the match below can come only from the assignment that follows.
    Messages().clear();
    // One call covers both cases: it rebuilds the lookup with no custom styles and fills the
    // toggle slot emptied above.
    skin->set_customStyles(nullptr);
    EXPECT_TRUE(Logged("custom styles")) << "an information line";
    // Must be fatal: with a null slot the next comparison could pass as null equal to null.
    ASSERT_NE(skin->m_toggle, nullptr);
    EXPECT_EQ(skin->TryFindStyle(Text("toggle")), skin->m_toggle);
    EXPECT_EQ(skin->TryFindStyle(Text("box")), skin->m_box);
}

TEST_F(Skins, ADestroyedSkinLogsAnErrorAndServesTheErrorStyle)
{
    GUISkin* skin = NewSkin();
    // Destroys the engine object while the managed one remains reachable, so the calls below run
    // on a skin that counts as destroyed.
    RadirEngine::Object::DestroyImmediateNoAssets(skin);
    Messages().clear();
    // The plain search gives null for a destroyed skin, even for a built-in key. LookupStyle below
    // replaces that null with the error style.
    EXPECT_EQ(skin->TryFindStyle(Text("box")), nullptr);
    EXPECT_TRUE(Logged("destroyed"));
    EXPECT_EQ(skin->LookupStyle(Text("box")), GUISkin::ErrorStyle());
}

TEST_F(Skins, TheLastSkinMadeActiveIsCurrentWithItsFont)
{
    GUISkin* first = NewSkin();
    GUISkin* second = NewSkin();
    ::Object* native
        = ::Object::CreateByClassID(TextRenderingPrivate::Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    second->m_Font = static_cast<RadirEngine::Font*>(::GetManagedWrapper(native));
    ASSERT_NE(second->m_Font, nullptr);
    // The skin with a font goes first, so the following zero shows that activating a skin without
    // a font clears the default and does not merely leave it alone.
    second->MakeActive();
    first->MakeActive();
    EXPECT_EQ(GetGUIStyleDefaultFont(), 0);
    first->MakeActive();
    second->MakeActive();
    EXPECT_EQ(GUISkin::s_Current, second);
    EXPECT_EQ(GetGUIStyleDefaultFont(), native->GetInstanceID());
    // The static lookup by name is answered by the current skin, here the second one, again
    // ignoring case.
    EXPECT_EQ(ScriptStyle::FromStyleName(Text("Box")), second->m_box);

    GUISkin::s_Current = nullptr;
    Messages().clear();
    EXPECT_EQ(ScriptStyle::FromStyleName(Text("Box")), GUISkin::ErrorStyle());
    EXPECT_TRUE(Logged("no GUISkin active"));
    // The default font is a global holding this font's instance id, so it is cleared before the
    // font is destroyed.
    SetGUIStyleDefaultFont(0);
    DestroyObjectNow(native);
}

TEST_F(Skins, NewSkinsHaveTheDefaultSettings)
{
    // Created without OnEnable, so the checks see what construction alone provides.
    GUISkin* skin = managed::New<GUISkin>();
    RadirEngine::GUISettings* settings = skin->get_settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->m_DoubleClickSelectsWord);
    EXPECT_TRUE(settings->m_TripleClickSelectsLine);
    // Compares the stored field, because the getter replaces a negative speed with the platform's
    // value.
    EXPECT_EQ(settings->m_CursorFlashSpeed, -1.0f);
    EXPECT_EQ(settings->get_selectionColor().r, 0.5f);
    EXPECT_EQ(settings->get_cursorColor().a, 1.0f);
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    EXPECT_EQ(skin->m_CustomStyles->GetLength(), 1u);
}

// Skin assets are data: every slot, the custom styles and the settings are stored and read back.
TEST_F(Skins, ASkinKeepsItsStylesAndSettingsThroughTheScriptFieldLayer)
{
    ScriptingClassPtr klass = MonoTests::FieldTestClass("GUISkin", "RadirEngine");
    GUISkin* skin = NewSkin();
    // The changes span a nested offset, a plain number, the custom style array and the settings
    // object, so each of these routes through the storage is exercised.
    skin->m_button->get_border()->set_left(6);
    skin->m_ScrollView->set_fixedHeight(30.0f);
    skin->set_customStyles(Styles({Named("Title")}));
    skin->get_settings()->set_cursorFlashSpeed(0.25f);
    const std::vector<uint8_t> bytes = MonoTests::WriteScriptFields(skin, klass);

    auto* copy = managed::New<GUISkin>();
    // The reader returns how many bytes it consumed. Equality with the full size shows that it
    // read the data to its end with nothing left over.
    EXPECT_EQ(MonoTests::ReadScriptFields<StreamReadTransfer>(copy, klass, bytes), bytes.size());
    ASSERT_NE(copy->m_button, nullptr);
    EXPECT_EQ(copy->m_button->get_border()->get_left(), 6);
    ASSERT_NE(copy->m_ScrollView, nullptr);
    EXPECT_EQ(copy->m_ScrollView->get_fixedHeight(), 30.0f);
    ASSERT_NE(copy->m_CustomStyles, nullptr);
    // The length is a fatal check because element 0 is dereferenced next.
    ASSERT_EQ(copy->m_CustomStyles->GetLength(), 1u);
    EXPECT_EQ(copy->m_CustomStyles->Data()[0]->get_name()->ToUTF8(), "Title");
    EXPECT_EQ(copy->get_settings()->get_cursorFlashSpeed(), 0.25f);
}
