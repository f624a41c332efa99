/*
 * Checks the script-side style against the native style it wraps. Setters and views are used on
 * the script object, and the outcome is mostly read from the native structure through Native,
 * which shows whether a write really arrived. Other tests cover values derived from a style, such
 * as line height, screen size and cursor color, and the round trip of a style held in a script
 * field. The cursor test makes a skin active, which teardown undoes.
 */
#include "Runtime/Mono/Serialization/GUIStyle.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "ScriptApi/ImmediateGUI/GUISettings.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

namespace
{

::GUIStyle& Native(ScriptStyle* style)
{
    // Returns a reference to the live native data, not a copy, so later changes show up. It is
    // usable only as long as the style exists.
    return *static_cast<::GUIStyle*>(style->m_Ptr);
}

class ScriptStyles : public ImmediateGUITest
{
protected:
    void TearDown() override
    {
        GUISkinCurrent() = nullptr;
        ImmediateGUITest::TearDown();
    }
    // Returns the static pointer by reference, so assigning to the result clears the skin itself.
    static RadirEngine::GUISkin*& GUISkinCurrent() { return RadirEngine::GUISkin::s_Current; }
};
} // namespace

TEST_F(ScriptStyles, AnOffsetViewIsKeptAndWritesThroughToItsOwnNativeOffset)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    RadirEngine::RectOffset* margin = style->get_margin();
    // The second call must return the same object, not a fresh view of the same data.
    EXPECT_EQ(style->get_margin(), margin);
    margin->set_left(7);
    EXPECT_EQ(Native(style).margin.left, 7);
    // Border, padding and overflow are each written on a different side, so a view wired to the
    // wrong offset would show up in the checks below.
    style->get_border()->set_top(1);
    style->get_padding()->set_right(2);
    style->get_overflow()->set_bottom(3);
    EXPECT_EQ(Native(style).border.top, 1);
    EXPECT_EQ(Native(style).padding.right, 2);
    EXPECT_EQ(Native(style).overflow.bottom, 3);
    // The border's top was set to 1, so a zero here shows that the margin does not share storage
    // with it.
    EXPECT_EQ(Native(style).margin.top, 0);
    EXPECT_EQ(margin->m_SourceStyle, style) << "the view keeps its style alive";
}

TEST_F(ScriptStyles, AssigningAStateOrOffsetCopiesTheValues)
{
    ScriptStyle* from = ScriptStyle::NewStyle();
    ScriptStyle* to = ScriptStyle::NewStyle();
    // The target's view is taken before the assignment, to show later that assigning does not
    // replace it.
    RadirEngine::GUIStyleState* toNormal = to->get_normal();
    from->get_normal()->SetTextColor({1.0f, 0.0f, 0.0f, 1.0f});
    to->set_normal(from->get_normal());
    // Changing the source afterwards separates copying from sharing: a shared state would turn
    // green, while the copy keeps red at 1 and green at 0.
    from->get_normal()->SetTextColor({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(Native(to).states[0].textColor[0], 1.0f);
    EXPECT_EQ(Native(to).states[0].textColor[1], 0.0f);
    EXPECT_EQ(to->get_normal(), toNormal) << "the view stays on its own state";

    from->get_padding()->set_left(9);
    to->set_padding(from->get_padding());
    // The same check for an offset: the target keeps the 9 it was given although the source is now
    // 1.
    from->get_padding()->set_left(1);
    EXPECT_EQ(Native(to).padding.left, 9);
}

TEST_F(ScriptStyles, NullStatesAndOffsetsRaiseAndChangeNothing)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    // Recognizable values are stored first, so the last two checks can tell an untouched style
    // from one that was reset before the exception.
    style->get_hover()->SetTextColor({0.25f, 0.0f, 0.0f, 1.0f});
    style->get_margin()->set_left(5);
    EXPECT_EQ(
        ScriptApiTests::CatchManaged([&] { style->set_hover(nullptr); }).className, "System.NullReferenceException");
    EXPECT_EQ(
        ScriptApiTests::CatchManaged([&] { style->set_margin(nullptr); }).className, "System.NullReferenceException");
    EXPECT_EQ(Native(style).states[1].textColor[0], 0.25f);
    EXPECT_EQ(Native(style).margin.left, 5);
}

TEST_F(ScriptStyles, LineHeightsRoundHalvesToEven)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    const struct
    {
        float native;
        // The values 14.5 and 15.5 are exact in binary and so are real ties: they go to the even
        // neighbors 14 and 16. Rounding halves up would give 15 for the first, and truncation
        // would give 14 for 14.6.
        float rounded;
    } cases[] = {{14.5f, 14.0f}, {15.5f, 16.0f}, {14.4f, 14.0f}, {14.6f, 15.0f}};
    for (const auto& c : cases)
    {
        // Changes the height between calls on one style, so a result cached from the previous case
        // would fail.
        ImmediateGUITests::g_LineHeight = c.native;
        EXPECT_EQ(style->GetLineHeight(), c.rounded) << c.native;
    }
}

TEST_F(ScriptStyles, HeightDependsOnWidthOnlyForWrappedTextWithoutAFixedHeight)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    style->set_wordWrap(true);
    EXPECT_TRUE(style->HeightDependsOnWidth());
    style->set_imagePosition(2);
    EXPECT_FALSE(style->HeightDependsOnWidth());
    // Puts the image position back first, so that the fixed height is the sole reason for the last
    // false.
    style->set_imagePosition(0);
    style->set_fixedHeight(20.0f);
    EXPECT_FALSE(style->HeightDependsOnWidth());
}

TEST_F(ScriptStyles, ScreenSizeAddsThePaddingUnlessASizeIsFixed)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    style->get_padding()->set_left(2);
    style->get_padding()->set_right(3);
    style->get_padding()->set_top(1);
    style->set_fixedHeight(30.0f);
    const RadirEngine::Vector2 size = style->CalcScreenSize({10.2f, 5.0f});
    // The width is 10.2 + 2 + 3 = 15.2, rounded up to 16; rounding to the nearest would give 15.
    EXPECT_EQ(size.x, 16.0f);
    // Content and padding would make 5 + 1 = 6, but the fixed height replaces that sum.
    EXPECT_EQ(size.y, 30.0f);
}

TEST_F(ScriptStyles, AFlashSpeedOfZeroShowsTheCursorAlwaysANegativeOneAsksThePlatform)
{
    auto* skin = managed::New<RadirEngine::GUISkin>();
    // The cursor color comes from the current skin's settings, so this skin has to be active
    // before the color is read.
    skin->MakeActive();
    RadirEngine::GUISettings* settings = skin->get_settings();
    settings->set_cursorColor({0.2f, 0.4f, 0.6f, 1.0f});
    settings->set_cursorFlashSpeed(0.0f);
    // Repeated reads check that the color keeps its full alpha and never falls into a hidden
    // phase.
    for (int i = 0; i < 3; ++i)
    {
        const RadirEngine::Color color = ScriptStyle::CursorColorNow();
        EXPECT_EQ(color.g, 0.4f);
        EXPECT_EQ(color.a, 1.0f);
    }
    EXPECT_EQ(settings->get_cursorFlashSpeed(), 0.0f);
    settings->set_cursorFlashSpeed(-1.0f);
    // The setter was given -1, yet the getter returns 2: negative values are resolved on reading,
    // while the zero above came back unchanged.
    EXPECT_EQ(settings->get_cursorFlashSpeed(), 2.0f) << "the platform's caret period";
}

TEST_F(ScriptStyles, AStyleFieldKeepsItsValuesThroughTheScriptFieldLayer)
{
    using ImmediateGUITests::StyleHolder;
    ScriptingClassPtr klass = MonoTests::FieldTestClass("StyleHolder");
    auto* holder = MonoTests::NewFieldScript<StyleHolder>("StyleHolder");
    holder->style = ScriptStyle::NewStyle();
    holder->style->set_name(Text("Title"));
    holder->style->set_fontSize(17);
    holder->style->get_margin()->set_left(6);
    // The half alpha is the value checked after loading, in the native state at index 2, which
    // belongs to the active state.
    holder->style->get_active()->SetTextColor({0.0f, 0.0f, 1.0f, 0.5f});
    const std::vector<uint8_t> bytes = MonoTests::WriteScriptFields(holder, klass);

    auto* copy = MonoTests::NewFieldScript<StyleHolder>("StyleHolder");
    // Consuming exactly the written size shows that the reader and writer agree on the length of
    // the stored style.
    EXPECT_EQ(MonoTests::ReadScriptFields<StreamReadTransfer>(copy, klass, bytes), bytes.size());
    ASSERT_NE(copy->style, nullptr);
    EXPECT_EQ(copy->style->get_name()->ToUTF8(), "Title");
    EXPECT_EQ(copy->style->get_fontSize(), 17);
    EXPECT_EQ(copy->style->get_margin()->get_left(), 6);
    EXPECT_EQ(Native(copy->style).states[2].textColor[3], 0.5f);
    EXPECT_NE(copy->style->m_Normal, nullptr) << "loading makes the state views at once";
}

TEST_F(ScriptStyles, DrawingWithNullContentLogsAndDrawsNothing)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    // Draws under a repaint event, so the lack of drawing is due to the null content and not to
    // the event type.
    SetCurrentEvent(7);
    style->DrawForControl({0.0f, 0.0f, 10.0f, 10.0f}, nullptr, 5, false);
    EXPECT_TRUE(Logged("cannot be drawn with null content"));
    // The two messages tell the layers apart: the script side reports the null itself and returns
    // before the native code could complain.
    EXPECT_FALSE(Logged("GUIContent is null")) << "the native draw is not reached";
}
