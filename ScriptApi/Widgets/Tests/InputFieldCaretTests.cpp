/*
 * Checks where an input field puts its caret and selection, which part of the text its label
 * shows, and what geometry it draws for them. The tests set text, begin an edit, then move the
 * caret by setters, scripted keys, presses or drags, and compare character indices. Index and
 * pixel checks rest on the fixed glyph size, so a column turns into a position by multiplying by
 * 6. Layout has to be current before geometry or pointer checks, hence the calls to Draw and
 * ForceLabelUpdate. Blinking and drag scrolling depend on time and advance by explicit frames.
 */
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"
#include "ScriptApi/Widgets/Tests/InputFieldTestSupport.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::InputField;
using RadirEngine::UI::InputKind;
using RadirEngine::UI::InputLineKind;
using RadirEngine::UI::VertexHelper;

using WidgetsTests::Text16;

// Letters are 6 units wide from the label's left edge, lines 12 high from its top.
class InputFieldCarets : public WidgetsTests::InputFieldTest
{
protected:
    // What the label shows, which differs from the field's value while composing, masking or
    // scrolling.
    std::string Shown() { return Utf8(m_Label->GetText()); }
    // On an overlay canvas screen points are world points: (x, y) from the label's centre.
    RadirEngine::UI::PointerEventRecord* PointerAt(float x, float y)
    {
        const RadirEngine::Vector3 centre = m_Label->get_transform()->get_position();
        RadirEngine::UI::PointerEventRecord* pointer = Pointer();
        pointer->SetPosition({centre.x + x, centre.y + y});
        return pointer;
    }
    static int32_t Vertices(VertexHelper* helper) { return helper->get_currentVertCount(); }
};

TEST_F(InputFieldCarets, ACompositionShiftsThePositionsAndBlocksTheirSetters)
{
    InputField* field = NewField();
    field->SetText(Text16(u"abcd"));
    Edit();
    // Beginning the edit selects the whole text, so the caret is placed explicitly. The three
    // composed characters are then added to the reported positions, 2 + 3 = 5, while the stored
    // ones stay at 2.
    field->SetCaretPosition(2);
    m_Frames->input.SetCompositionString("xyz");
    EXPECT_EQ(field->GetCaretPosition(), 5);
    EXPECT_EQ(field->GetSelectionAnchorPosition(), 5);
    field->SetCaretPosition(0);
    field->SetSelectionFocusPosition(1);
    EXPECT_EQ(field->m_Anchor, 2) << "ignored while composing";
    EXPECT_EQ(field->m_Focus, 2);
    field->ForceLabelUpdate();
    EXPECT_EQ(Shown(), "abxyzcd") << "the composition shows at the anchor";

    // Both setters refresh the label themselves: four characters and three composed ones give
    // seven masks. The end of the composition does not, so the label is updated by hand below and
    // drops to four.
    field->SetInputKind(InputKind::Password);
    field->SetMaskCharacter(u'#');
    EXPECT_EQ(Shown(), "#######") << "one mask per character, composition included";
    m_Frames->input.SetCompositionString("");
    field->ForceLabelUpdate();
    EXPECT_EQ(Shown(), "####");
}

TEST_F(InputFieldCarets, WordAndArrowMovesStopAtTheEnds)
{
    InputField* field = NewField(300.0f);
    field->SetText(Text16(u"ab cd ef"));
    Edit();
    const struct
    {
        int32_t focus;
        int32_t previous;
        int32_t next;
    } words[] = {{0, 0, 3}, {1, 0, 3}, {4, 3, 6}, {6, 3, 8}, {7, 6, 8}, {8, 6, 8}};
    for (const auto& w : words)
    {
        field->SetCaretPosition(w.focus);
        EXPECT_EQ(field->PreviousWordStart(), w.previous) << w.focus;
        EXPECT_EQ(field->NextWordStart(), w.next) << w.focus;
    }
    constexpr int32_t kControl = 2, kShift = 1;
    field->SetCaretPosition(7);
    Press({{275, 0, kControl}});
    EXPECT_EQ(field->GetCaretPosition(), 8) << "a word jump from the last word ends at the length";
    // The two ends are written directly because SetCaretPosition moves both together and could not
    // make a selection.
    field->m_Anchor = 2;
    field->m_Focus = 5;
    Press({{276}});
    EXPECT_EQ(field->GetCaretPosition(), 2) << "left collapses to the selection's start only";
    EXPECT_FALSE(field->HasSelection());
    Press({{274}});
    EXPECT_EQ(field->GetCaretPosition(), 8) << "down on one line goes to the end";
    // The caret stands at 8 after the move down. Shift keeps the anchor there and takes the focus
    // to 0, so all the text is selected.
    Press({{273, 0, kShift}});
    EXPECT_EQ(field->GetSelectedText()->ToUTF8(), "ab cd ef") << "up with shift selects back to 0";
}

TEST_F(InputFieldCarets, UpAndDownFollowTheLinesOfAMultiLineText)
{
    InputField* field = NewField(100.0f, 60.0f, InputLineKind::MultiLineNewline);
    field->SetText(Text16(u"abc\ndef\nghi"));
    Edit();
    const struct
    {
        int32_t from;
        int32_t up;
        int32_t down;
    } cases[] = {{1, 0, 5}, {5, 1, 9}, {9, 5, 11}, {6, 2, 10}};
    for (const auto& c : cases)
    {
        field->SetCaretPosition(c.from);
        field->MoveUp(false, true);
        EXPECT_EQ(field->GetCaretPosition(), c.up) << c.from;
        field->SetCaretPosition(c.from);
        field->MoveDown(false, true);
        EXPECT_EQ(field->GetCaretPosition(), c.down) << c.from;
    }
    field->SetCaretPosition(1);
    field->MoveUp(false);
    EXPECT_EQ(field->GetCaretPosition(), 0) << "the one-argument form goes to the first character";
    field->SetCaretPosition(9);
    // With shift the anchor stays at 9 and the focus goes to 11, which selects the last two
    // letters.
    field->MoveDown(true);
    EXPECT_EQ(field->GetSelectedText()->ToUTF8(), "hi") << "and to the last";
    // The selection 5 to 9 collapses to 5 first; one line up from there, in the same column, is 1.
    field->m_Anchor = 5;
    field->m_Focus = 9;
    field->MoveUp(false, true);
    EXPECT_EQ(field->GetCaretPosition(), 1) << "a selection collapses to its start, then moves a line";
}

// A single line narrower than its text keeps the caret inside the shown range.
TEST_F(InputFieldCarets, ALongSingleLineScrollsToTheCaret)
{
    // A width of 100 holds 16 letters of 6 units. At the end of the 30 characters the shown range
    // is therefore 14 to 29, beginning with o.
    InputField* field = NewField(100.0f, 20.0f);
    field->SetText(Text16(u"abcdefghijklmnopqrstuvwxyz0123"));
    EXPECT_EQ(Shown(), "abcdefghijklmnop") << "not editing: shown from the start";
    Edit();
    field->MoveToEnd(false);
    EXPECT_EQ(Shown(), "opqrstuvwxyz0123");
    field->MoveToStart(false);
    EXPECT_EQ(Shown(), "abcdefghijklmnop");
}

// The unscaled clock is scripted (as the event system's tests script it), frames 0.1 s apart.
TEST_F(InputFieldCarets, TheCaretBlinksOnUnscaledTimeAndStaysWithoutARate)
{
    WidgetsTests::InstallScriptedInput();
    WidgetsTests::Scripted() = {};
    auto frame = [&]
    {
        // The scripted clock moves before the frame runs, so the blink in that frame sees the new
        // time.
        WidgetsTests::Scripted().NextFrame(0.1f);
        m_Frames->Frame(0.1);
    };
    InputField* field = NewField();
    field->SetText(Text16(u"abc"));
    Edit();
    // Starts the caret in its shown phase, from which the steps below count.
    field->ShowCaret();
    // A period of 1 / 0.85 = 1.176 s, shown for its first 0.588 s.
    const struct
    {
        int frames;
        bool visible;
    } steps[] = {{5, true}, {2, false}, {4, false}, {1, true}};
    // Frames add up over the steps: 0.5 s is within the shown 0.588 s, 0.7 s and 1.1 s are past
    // it, and 1.2 s lies in the next period of 1.176 s.
    for (const auto& step : steps)
    {
        for (int i = 0; i < step.frames; ++i)
            frame();
        EXPECT_EQ(field->m_CaretVisible, step.visible) << step.frames;
    }
    // Eight frames make 0.8 s, longer than the shown phase above, so a caret that still blinked
    // would be caught hidden.
    field->SetCaretBlinkRate(0.0f);
    for (int i = 0; i < 8; ++i)
    {
        frame();
        EXPECT_TRUE(field->m_CaretVisible) << i;
    }
}

TEST_F(InputFieldCarets, TheCaretObjectDrawsOneCaretQuadOrOneSelectionQuadPerLine)
{
    InputField* field = NewField(100.0f, 60.0f, InputLineKind::MultiLineNewline);
    field->SetText(Text16(u"abc\ndef\nghi"));
    Edit();
    // The caret object does not come with the field; it has appeared by the time the edited field
    // is drawn.
    Draw();
    ASSERT_NE(field->m_CaretRenderer, nullptr);
    RadirEngine::GameObject* caret = field->m_CaretRenderer->get_gameObject();
    EXPECT_EQ(caret->get_name()->ToUTF8(), std::string("Field") + InputField::kCaretSuffix);
    // The caret object is a child like any other to a layout, so it has to opt out of being
    // placed.
    EXPECT_TRUE(caret->GetComponent<RadirEngine::UI::LayoutElement>()->get_ignoreLayout());

    VertexHelper* helper = VertexHelper::New();
    field->SetCaretPosition(5);
    // Set by hand so that the quad does not depend on where the blink happens to be.
    field->m_CaretVisible = true;
    field->BuildCaretQuad(helper, {0.0f, 0.0f});
    EXPECT_EQ(Vertices(helper), 4);
    const std::vector<Vertex> quad = VerticesOf(helper);
    EXPECT_FLOAT_EQ(quad[1].x - quad[0].x, 1.0f) << "one unit thick";
    EXPECT_FLOAT_EQ(quad[2].y - quad[1].y, 12.0f) << "a line high";
    // Quads are appended to the helper, so it is emptied before the count is checked again.
    helper->Clear();
    field->m_CaretVisible = false;
    field->BuildCaretQuad(helper, {0.0f, 0.0f});
    EXPECT_EQ(Vertices(helper), 0) << "nothing in the off phase";

    // From 1 up to but not including 10 the selection touches all three lines. Vertices 8 to 11
    // are the last quad, which covers g and h: 2 x 6 = 12 units.
    field->m_Anchor = 1;
    field->m_Focus = 10;
    field->BuildSelectionQuads(helper, {0.0f, 0.0f});
    ASSERT_EQ(Vertices(helper), 12) << "three lines, three quads";
    const std::vector<Vertex> quads = VerticesOf(helper);
    EXPECT_FLOAT_EQ(quads[9].x - quads[8].x, 12.0f) << "the last quad ends after the last selected character";
    helper->Release();
}

TEST_F(InputFieldCarets, NoCaretObjectWhereTheSystemKeyboardShowsItsOwnBox)
{
    // Chosen before the edit begins, since that is when the field turns to the system keyboard.
    m_Input.platform = 8;
    InputField* field = NewField();
    field->SetText(Text16(u"abc"));
    Edit();
    Draw();
    EXPECT_EQ(field->m_CaretRenderer, nullptr);
    // With the native input box hidden the field has to show the caret itself, so the object
    // appears at the next draw.
    field->SetHideNativeInput(true);
    field->ForceLabelUpdate();
    Draw();
    EXPECT_NE(field->m_CaretRenderer, nullptr);
}

TEST_F(InputFieldCarets, APressPicksTheCharacterUnderThePointer)
{
    InputField* field = NewField(100.0f, 60.0f, InputLineKind::MultiLineNewline);
    field->SetText(Text16(u"abc\ndef\nghi"));
    Edit();
    // A press is matched against the laid out lines, so the label is drawn first.
    Draw();
    // The label spans x -50..50 and y -30..30; line 0 is y 18..30.
    const struct
    {
        float x, y;
        int32_t index;
    } presses[] = {
        {-42.0f, 25.0f, 1}, // the left half of b
        {-40.0f, 25.0f, 2}, // the right half of b
        {40.0f, 25.0f, 3}, // right of the line: its end
        {-49.0f, 13.0f, 4}, {-49.0f, -25.0f, 11}, // below the last line: the shown count
    };
    for (const auto& p : presses)
    {
        field->HandlePointerDown(PointerAt(p.x, p.y));
        EXPECT_EQ(field->GetCaretPosition(), p.index) << p.x << " " << p.y;
        EXPECT_FALSE(field->HasSelection());
    }
}

TEST_F(InputFieldCarets, ADragOffASingleLineExtendsOneCharacterEvery50Milliseconds)
{
    InputField* field = NewField(100.0f, 20.0f);
    field->SetText(Text16(u"abcdefghijklmnopqrstuvwxyz0123"));
    Edit();
    // Moves the shown range back to the first sixteen letters, so the expected focus can be
    // counted from 0.
    field->SetCaretPosition(0);
    field->ForceLabelUpdate();
    Draw();
    // The label ends 50 units right of its centre, so 100 is outside and the drag has to scroll.
    RadirEngine::UI::PointerEventRecord* pointer = PointerAt(100.0f, 0.0f);
    field->HandleBeginDrag(pointer);
    field->HandleDrag(pointer);
    const int32_t first = field->GetFocusIndex();
    EXPECT_EQ(first, 17) << "the last shown character, then one more at once";
    EXPECT_EQ(field->GetCaretIndex(), 0) << "the anchor stays";
    // Four frames make 0.12 s, in which two waits of 0.05 s end: on the second frame at 0.06 s and
    // on the fourth.
    for (int i = 0; i < 4; ++i)
        m_Frames->Frame(0.03);
    EXPECT_EQ(field->GetFocusIndex(), first + 2);
    field->HandleEndDrag(pointer);
    for (int i = 0; i < 4; ++i)
        m_Frames->Frame(0.03);
    EXPECT_EQ(field->GetFocusIndex(), first + 2) << "the end of the drag stops it";
    EXPECT_EQ(field->m_DragRoutine, nullptr);
}
} // namespace
