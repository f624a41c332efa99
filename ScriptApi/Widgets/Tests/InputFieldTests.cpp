/*
 * Checks how an input field changes its value: which characters it accepts, how keys, shortcuts,
 * pasting and the system keyboard edit the text, and which events each change fires. Most tests
 * set a value, begin an edit, place the caret or selection, feed scripted input and compare both
 * the text and the log of notes. The log is emptied with TakeLog before a step whose events
 * matter. Beginning an edit selects the whole text, so tests that insert place the caret first.
 * The last test swaps the scripted input for the player's own event queue.
 */
#include "Platform/ScriptingRuntime/Image.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Player/GUIEvent.h"
#include "Runtime/Player/GUIEventManager.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/InputField/GUIEventTextInput.h"
#include "ScriptApi/Widgets/Tests/InputFieldTestSupport.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::InputCharacterRule;
using RadirEngine::UI::InputContentKind;
using RadirEngine::UI::InputEditResult;
using RadirEngine::UI::InputField;
using RadirEngine::UI::InputKind;
using RadirEngine::UI::InputLineKind;
using WidgetsTests::Keyboard;
using WidgetsTests::ScriptedKey;
using Log = std::vector<std::string>;

using WidgetsTests::Text16;

// Modifier bits of a scripted key; they are combined with | for a shortcut held with shift.
constexpr int32_t kControl = 2;
constexpr int32_t kShift = 1;

ScriptedKey Typed(char16_t c)
{
    // Key code 0 leaves just the character to act on, as for plain typing.
    return {0, c};
}

class InputFields : public WidgetsTests::InputFieldTest
{
};

// Scripts and reflection meet the field's enumerations as its nested types.
TEST_F(InputFields, TheEnumerationsAreNestedInTheField)
{
    using namespace RadirEngine::UI;
    const std::pair<const managed::Class*, const char*> cases[] = {
        {managed::ClassOf<InputContentKind>(), "RadirEngine.UI.InputField+ContentKind"},
        {managed::ClassOf<InputKind>(), "RadirEngine.UI.InputField+InputKind"},
        {managed::ClassOf<InputLineKind>(), "RadirEngine.UI.InputField+LineKind"},
        {managed::ClassOf<InputCharacterRule>(), "RadirEngine.UI.InputField+CharacterRule"},
        {managed::ClassOf<InputEditResult>(), "RadirEngine.UI.InputField+EditResult"},
    };
    managed::Image* image = managed::ClassOf<InputField>()->GetImage();
    for (const auto& [klass, fullName] : cases)
    {
        EXPECT_EQ(klass->GetFullName(), fullName);
        EXPECT_TRUE(klass->IsEnum()) << fullName;
        // Reflection prints a nested type with a plus sign, but the image finds it under its outer
        // class with a slash, so both spellings are checked.
        const std::string nested = std::string("InputField/") + klass->GetName();
        EXPECT_EQ(image->FindClass("RadirEngine.UI", nested.c_str()), klass) << fullName;
    }
}

TEST_F(InputFields, ANewFieldStartsWithItsDefaultsAndRemakesItsCaretMesh)
{
    InputField* field = NewField();
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(field->GetMaskCharacter(), u'*');
    EXPECT_EQ(field->GetCaretBlinkRate(), 0.85f);
    EXPECT_EQ(field->GetCaretThickness(), 1);
    EXPECT_FLOAT_EQ(field->m_CaretColor.r, 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(field->GetSelectionColor().a, 192.0f / 255.0f);
    EXPECT_NE(field->GetEndEditEvent(), nullptr);
    EXPECT_NE(field->GetValueChangedEvent(), nullptr);

    // The mesh is made once and handed out again until it is destroyed. The text generator is kept
    // in the same way.
    RadirEngine::Mesh* mesh = field->GetCaretMesh();
    EXPECT_EQ(field->GetCaretMesh(), mesh);
    RadirEngine::Object::DestroyImmediateNoAssets(mesh);
    EXPECT_NE(field->GetCaretMesh(), mesh) << "a destroyed mesh is made again";
    RadirEngine::TextGenerator* generator = field->GetInputTextGenerator();
    EXPECT_EQ(field->GetInputTextGenerator(), generator);
}

// Assigned text goes through the same filter as typed text, cut at the limit first.
TEST_F(InputFields, AssignedTextIsCutToTheLimitAndFilteredCharacterByCharacter)
{
    const struct
    {
        int32_t limit;
        InputCharacterRule rule;
        const char16_t* value;
        const char* text;
        int32_t caret;
    } cases[] = {
        {3, InputCharacterRule::None, u"abcdef", "abc", 0},
        {3, InputCharacterRule::WholeNumber, u"12a45", "12", 2},
        {0, InputCharacterRule::LettersAndDigits, u"a-b c", "abc", 3},
        {3, InputCharacterRule::None, u"ab\U0001F600c", "ab", 0}, // a pair is never split
        {3, InputCharacterRule::LettersAndDigits, u"ab\U0001F600c", "ab", 2},
        {-4, InputCharacterRule::None, u"abcdef", "abcdef", 0},
    };
    for (const auto& c : cases)
    {
        InputField* field = NewField();
        field->SetCharacterLimit(c.limit);
        field->SetCharacterRule(c.rule);
        field->SetText(Text16(c.value));
        EXPECT_EQ(FieldText(), c.text) << c.text;
        // Without a rule the caret stays at 0; with one it ends after the last character accepted,
        // so 12a45 leaves it at 2.
        EXPECT_EQ(field->GetCaretPosition(), c.caret) << c.text;
        EXPECT_EQ(TakeLog(), (Log {std::string("Field:") + c.text})) << c.text;
        EXPECT_EQ(field->GetCharacterLimit(), c.limit < 0 ? 0 : c.limit);
    }
    // Works on the field of the last case, which has no limit and holds abcdef.
    m_Field->SetText(m_Field->GetText());
    m_Field->SetText(Text16(u"abcdef"));
    EXPECT_TRUE(TakeLog().empty()) << "the same text fires nothing";

    m_Field->SetCharacterRule(InputCharacterRule::WholeNumber);
    m_Field->SetText(Text16(u"12"));
    TakeLog();
    // The new text is compared before it is filtered: 12x differs from 12, so the event fires
    // although the stored text ends up the same.
    m_Field->SetText(Text16(u"12x"));
    EXPECT_EQ(TakeLog(), Log {"Field:12"}) << "filtering back to the old text still fires";
}

TEST_F(InputFields, TheCharacterRulesAcceptRejectOrRecaseEachCharacter)
{
    using R = InputCharacterRule;
    const struct
    {
        R rule;
        const char16_t* text;
        int32_t index;
        char16_t c;
        char16_t expected;
    } cases[] = {
        {R::WholeNumber, u"12", 2, u'-', 0},
        {R::WholeNumber, u"12", 0, u'-', u'-'},
        {R::WholeNumber, u"-12", 0, u'3', 0},
        {R::WholeNumber, u"12", 2, u'.', 0},
        {R::WholeNumber, u"12", 2, u'7', u'7'},
        {R::DecimalNumber, u"1", 1, u'.', u'.'},
        {R::DecimalNumber, u"1.5", 3, u'.', 0},
        {R::LettersAndDigits, u"", 0, u'Z', u'Z'},
        {R::LettersAndDigits, u"", 0, u'_', 0},
        {R::PersonName, u"", 0, u'a', u'A'},
        {R::PersonName, u"anna", 4, u' ', u' '},
        {R::PersonName, u"anna ", 5, u'b', u'B'},
        {R::PersonName, u"an", 2, u'X', u'x'},
        {R::PersonName, u"anna ", 5, u' ', 0},
        {R::PersonName, u"", 0, u'\'', 0},
        {R::PersonName, u"o", 1, u'\'', u'\''},
        {R::PersonName, u"o'b", 3, u'\'', 0},
        {R::PersonName, u"ann", 3, u'3', 0},
        {R::EmailAddress, u"a@b", 3, u'@', 0},
        {R::EmailAddress, u"a", 1, u'@', u'@'},
        {R::EmailAddress, u"a.", 2, u'.', 0},
        {R::EmailAddress, u"a", 1, u'.', u'.'},
        {R::EmailAddress, u"a", 1, u'+', u'+'},
        {R::EmailAddress, u"a", 1, u' ', 0},
        {R::None, u"", 0, u'\x7f', u'\x7f'},
    };
    InputField* field = NewField();
    for (const auto& c : cases)
    {
        // Written directly, so that preparing a case does not itself run the filter or move the
        // caret. Value and caret are set to match the arguments.
        field->m_CharacterRule = c.rule;
        field->m_Value = Text16(c.text);
        field->m_Anchor = field->m_Focus = c.index;
        // Compared as integers so that a failure prints readable codes.
        EXPECT_EQ(int(field->Validate(Text16(c.text), c.index, c.c)), int(c.expected))
            << int(c.rule) << " " << WidgetsTests::InputFieldTest::Utf8(Text16(c.text)) << " " << int(c.c);
    }
    field->m_CharacterRule = R::WholeNumber;
    field->set_enabled(false);
    EXPECT_EQ(field->Validate(Text16(u""), 0, u'x'), u'x') << "a disabled field filters nothing";
}

// A validator replaces the character rule for assigned and typed text; of combined validators the
// last one's answer counts.
TEST_F(InputFields, TheLastOfCombinedValidatorsDecidesEachCharacter)
{
    managed::Class* listener = managed::ClassOf<WidgetsTests::ControlListener>();
    auto validator = [&](const char* name)
    {
        // A static method needs no target object. The 3 is its parameter count, which the lookup
        // has to match.
        return managed::CreateDelegate(managed::ClassOf<RadirEngine::UI::InputCharacterValidator>(), nullptr,
            listener->FindMethod(name, 3, managed::kSearchStaticOnly));
    };
    const struct
    {
        const char* first;
        const char* second;
        const char* assigned;
    } cases[] = {
        {"Upper", nullptr, "AB1"},
        {"Upper", "NoDigits", "ab"},
        {"NoDigits", "Upper", "AB1"},
    };
    for (const auto& c : cases)
    {
        InputField* field = NewField();
        // By itself this rule would reduce ab1 to 1, so any letter in the result shows that the
        // validator took its place.
        field->SetCharacterRule(InputCharacterRule::WholeNumber);
        managed::MulticastDelegate* chain = validator(c.first);
        if (c.second != nullptr)
            chain = managed::CombineDelegates(chain, validator(c.second));
        field->SetValidator(static_cast<RadirEngine::UI::InputCharacterValidator*>(chain));
        field->SetText(Text16(u"ab1"));
        EXPECT_EQ(FieldText(), c.assigned) << c.first;
        Edit();
        // Emptied after the edit began, so the typed characters start from nothing and can be
        // compared with the assigned result.
        field->SetText(Text16(u""));
        Press({Typed(u'a'), Typed(u'b'), Typed(u'1')});
        EXPECT_EQ(FieldText(), c.assigned) << c.first << " typed";
        // Ends the edit before the next round makes another field under the same event system.
        field->EndEditing();
    }
}

TEST_F(InputFields, ContentKindsPresetTheOtherSettings)
{
    using C = InputContentKind;
    const struct
    {
        C kind;
        InputLineKind line;
        InputKind input;
        int32_t keyboard;
        InputCharacterRule rule;
    } cases[] = {
        {C::WholeNumber, InputLineKind::SingleLine, InputKind::Standard, 4, InputCharacterRule::WholeNumber},
        {C::DecimalNumber, InputLineKind::SingleLine, InputKind::Standard, 2, InputCharacterRule::DecimalNumber},
        {C::EmailAddress, InputLineKind::SingleLine, InputKind::Standard, 7, InputCharacterRule::EmailAddress},
        {C::Pin, InputLineKind::SingleLine, InputKind::Password, 4, InputCharacterRule::WholeNumber},
        {C::AutoCorrected, InputLineKind::MultiLineNewline, InputKind::AutoCorrect, 0, InputCharacterRule::None},
    };
    for (const auto& c : cases)
    {
        // Starts with several lines, so a preset that demands a single line has to change
        // something. The auto-corrected kind has no such demand and keeps the line kind.
        InputField* field = NewField(100.0f, 20.0f, InputLineKind::MultiLineNewline);
        field->SetContentKind(c.kind);
        EXPECT_EQ(field->GetLineKind(), c.line) << int(c.kind);
        EXPECT_EQ(field->GetInputKind(), c.input) << int(c.kind);
        EXPECT_EQ(field->GetKeyboardKind(), c.keyboard) << int(c.kind);
        EXPECT_EQ(field->GetCharacterRule(), c.rule) << int(c.kind);
    }
    m_Field->SetContentKind(InputContentKind::WholeNumber);
    // Whole numbers demand a single line, so a different line kind breaks the preset and turns it
    // into a custom one. A keyboard kind set by hand does the same to the standard preset below.
    m_Field->SetLineKind(InputLineKind::MultiLineSubmit);
    EXPECT_EQ(m_Field->GetContentKind(), InputContentKind::Custom);
    EXPECT_EQ(m_Field->GetCharacterRule(), InputCharacterRule::WholeNumber) << "the other settings stay";
    m_Field->SetContentKind(InputContentKind::Standard);
    m_Field->SetLineKind(InputLineKind::MultiLineNewline);
    EXPECT_EQ(m_Field->GetContentKind(), InputContentKind::Standard) << "standard allows every line kind";
    m_Field->SetKeyboardKind(1);
    EXPECT_EQ(m_Field->GetContentKind(), InputContentKind::Custom);
}

TEST_F(InputFields, TypingInsertsAtTheCaretAndEditsRespectTheLimit)
{
    InputField* field = NewField();
    field->SetText(Text16(u"ac"));
    Edit();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetSelectedText()->ToUTF8(), "ac") << "keys select everything on focus";
    // Drops the selection made on focus; otherwise the b would replace both letters instead of
    // going between them.
    field->SetCaretPosition(1);
    TakeLog();
    Press({Typed(u'b'), Typed(u'\t'), Typed(u'\x7f')});
    EXPECT_EQ(FieldText(), "abc") << "tab is ignored on one line, 127 is never displayable";
    EXPECT_EQ(field->GetCaretPosition(), 2);
    EXPECT_EQ(TakeLog(), Log {"Field:abc"});

    // The text already has three characters. One more is refused while nothing is selected, but
    // accepted over the selection 0 to 3, since that is deleted before the limit is checked.
    field->SetCharacterLimit(3);
    Press({Typed(u'x')});
    EXPECT_EQ(FieldText(), "abc");
    EXPECT_TRUE(TakeLog().empty()) << "a full field takes nothing";
    field->m_Anchor = 0;
    field->m_Focus = 3;
    Press({Typed(u'x')});
    EXPECT_EQ(FieldText(), "x") << "the selection goes first, so the character fits";

    field->SetCaretPosition(0);
    TakeLog();
    Press({{8}});
    EXPECT_TRUE(TakeLog().empty()) << "backspace at 0 fires nothing";
    // As a key code 127 deletes the character after the caret, unlike the character 127 that was
    // dropped above.
    Press({{127}});
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(TakeLog(), Log {"Field:"});
}

TEST_F(InputFields, EscapeRestoresTheTextThenEndsTheEdit)
{
    InputField* field = NewField();
    field->SetText(Text16(u"old"));
    Edit();
    // At the end, so that the typed mark is added and the restored text really differs from the
    // current one.
    field->SetCaretPosition(3);
    Press({Typed(u'!')});
    TakeLog();
    Press({{27}});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(field->WasCanceled());
    EXPECT_EQ(FieldText(), "old");
    // Order counts: the restored value is announced before the end of the edit.
    EXPECT_EQ(TakeLog(), (Log {"Field:old", "End:old"}));

    Edit();
    Press({{27}});
    EXPECT_EQ(TakeLog(), Log {"End:old"}) << "an unchanged text fires no value change";
}

TEST_F(InputFields, AnEditEndedInItsFirstFrameStaysEndedWhenBeginningItSelectedTheField)
{
    // Beginning the edit selects the field, and the selection asks for activation once more.
    InputField* field = NewField();
    // Runs the single frame in which the edit begins, so Escape arrives before another frame has
    // passed.
    Edit();
    ASSERT_TRUE(field->IsFocused());
    Press({{27}});
    ASSERT_FALSE(field->IsFocused());
    // One more frame gives an activation still pending the chance to reopen the edit.
    m_Frames->Frame();
    EXPECT_FALSE(field->IsFocused()) << "no activation is left pending";
}

TEST_F(InputFields, ReturnEndsTheEditExceptWhereItTypesALineBreak)
{
    const struct
    {
        InputLineKind line;
        int32_t key;
        bool ends;
    } cases[] = {
        {InputLineKind::SingleLine, 13, true},
        {InputLineKind::SingleLine, 271, true},
        {InputLineKind::MultiLineSubmit, 13, true},
        {InputLineKind::MultiLineNewline, 13, false},
        {InputLineKind::MultiLineNewline, 271, false},
    };
    for (const auto& c : cases)
    {
        InputField* field = NewField(100.0f, 40.0f, c.line);
        field->SetText(Text16(u"ab"));
        Edit();
        // Without this the line break would replace the selected text instead of following it.
        field->SetCaretPosition(2);
        // The key carries a carriage return, which is stored as a newline where the field takes
        // line breaks.
        Press({{c.key, u'\r'}});
        EXPECT_EQ(!field->IsFocused(), c.ends) << int(c.line) << " " << c.key;
        EXPECT_EQ(FieldText(), c.ends ? "ab" : "ab\n") << int(c.line) << " " << c.key;
        // Some cases leave the edit open, so it is closed here before the next field is made.
        field->EndEditing();
    }
}

TEST_F(InputFields, AFocusedFieldShowsPressedOnceThenHighlightedUntilTheEditEnds)
{
    using RadirEngine::UI::SelectableState;
    InputField* field = NewField();
    RadirEngine::UI::SelectableColors colours = field->GetStateColors();
    // With no fade the colour is in place at once and can be read without running frames.
    colours.m_FadeDuration = 0.0f;
    colours.m_NormalColor = {0, 0, 1, 1};
    colours.m_HighlightedColor = {0, 1, 0, 1};
    colours.m_PressedColor = {1, 0, 0, 1};
    field->SetStateColors(colours);
    Edit();
    const struct
    {
        SelectableState state;
        std::vector<float> shown;
    } steps[] = {
        {SelectableState::Pressed, {1, 0, 0, 1}},
        {SelectableState::Normal, {0, 1, 0, 1}},
        {SelectableState::Pressed, {0, 1, 0, 1}},
    };
    for (const auto& step : steps)
    {
        InputField::ApplyVisualStateOf(field, step.state, true);
        EXPECT_EQ(Channels(Shown(field)), step.shown) << int(step.state);
    }
    // Without the edit the normal state shows its own colour, blue, again.
    field->EndEditing();
    InputField::ApplyVisualStateOf(field, SelectableState::Normal, true);
    EXPECT_EQ(Channels(Shown(field)), (std::vector<float> {0, 0, 1, 1}));
}

TEST_F(InputFields, ShortcutsCopyCutPasteAndSelectButShiftTypesTheLetter)
{
    InputField* field = NewField();
    field->SetText(Text16(u"hello"));
    Edit();
    // Focus selected all of hello, so the typed letter replaces the whole text.
    Press({{99, u'C', kControl | kShift}});
    EXPECT_EQ(FieldText(), "C") << "shortcut and shift type the letter over the selection";
    // Both shortcuts are taken in one update, so the copy sees the selection made by the key
    // before it.
    Press({{97, u'a', kControl}, {99, u'c', kControl}});
    EXPECT_EQ(m_Input.clipboard, u"C");
    field->SetText(Text16(u"hello"));
    field->m_Anchor = 1;
    field->m_Focus = 3;
    Press({{120, u'x', kControl}});
    EXPECT_EQ(m_Input.clipboard, u"el");
    EXPECT_EQ(FieldText(), "hlo");
    // The literal is in two pieces because a hex escape takes every hex digit that follows, and
    // bcdef would become part of the last code. After hlo two places are free under the limit of
    // 5. The two control characters use up none, so a and b get in.
    m_Input.clipboard = u"a\x01\x1b"
                        u"bcdef";
    field->SetCharacterLimit(5);
    field->SetCaretPosition(3);
    Press({{118, u'v', kControl}});
    EXPECT_EQ(FieldText(), "hloab") << "control characters dropped, the rest cut at the limit";

    field->SetInputKind(InputKind::Password);
    // Selects the first two characters, h and l. Cut removes them from a password too, leaving
    // oab.
    field->m_Anchor = 0;
    field->m_Focus = 2;
    Press({{99, u'c', kControl}});
    EXPECT_EQ(m_Input.clipboard, u"") << "a password is never copied";
    Press({{120, u'x', kControl}});
    EXPECT_EQ(m_Input.clipboard, u"");
    EXPECT_EQ(FieldText(), "oab") << "cut still deletes";

    // From here control is an ordinary modifier, so the a is typed at the caret and the text grows
    // to four characters.
    m_Input.platform = 0;
    field->SetCaretPosition(0);
    Press({{97, u'a', kControl}});
    EXPECT_EQ(FieldText(), "aoab") << "control is no shortcut where the shortcut is command";
}

// Mended: pasted text goes in by code point, so neither a lone half nor a pair cut by the limit
// reaches the text.
TEST_F(InputFields, PastedPairsGoInWholeOrNotAtAllAndLoneHalvesAreDropped)
{
    const struct
    {
        int32_t limit;
        const char16_t* text;
        int32_t anchor, focus;
        const char16_t* pasted;
        const char16_t* expected;
    } cases[] = {
        {3, u"ab", 2, 2, u"\U0001F600", u"ab"},
        {4, u"ab", 2, 2, u"\U0001F600c", u"ab\U0001F600"},
        {3, u"abc", 1, 3, u"\U0001F600", u"a\U0001F600"},
        {0, u"", 0, 0, u"x\xD800y\xDC00z\xDBFF", u"xyz"},
        {0, u"", 0, 0, u"\xDE00\U0001F600\xD83D", u"\U0001F600"},
    };
    for (const auto& c : cases)
    {
        InputField* field = NewField();
        field->SetCharacterLimit(c.limit);
        field->SetText(Text16(c.text));
        Edit();
        // Set after Edit, which would replace this selection with its own.
        field->m_Anchor = c.anchor;
        field->m_Focus = c.focus;
        m_Input.clipboard = c.pasted;
        Press({{118, u'v', kControl}});
        // Compared in UTF-16 units, the form in which half a pair can show up.
        EXPECT_EQ(std::u16string(field->GetText()->View()), std::u16string(c.expected))
            << WidgetsTests::InputFieldTest::Utf8(Text16(c.pasted));
        field->EndEditing();
    }
}

TEST_F(InputFields, TheSystemKeyboardFeedsTheTextFilteredAndALineBreakSubmits)
{
    // Has to be chosen before Edit, which is when the field opens the system keyboard.
    m_Input.platform = 8;
    InputField* field = NewField(100.0f, 40.0f, InputLineKind::MultiLineSubmit);
    field->SetCharacterRule(InputCharacterRule::LettersAndDigits);
    field->SetText(Text16(u"ab"));
    TakeLog();
    Edit();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(Keyboard().opened, 1);
    EXPECT_EQ(Keyboard().text, u"ab");
    EXPECT_TRUE(Keyboard().multiline);
    EXPECT_FALSE(Keyboard().inputHidden) << "the field's hide flag is off";
    EXPECT_EQ(field->GetCaretPosition(), 2) << "the keyboard edits at the end";
    // Opening has handed over the text and settings already, but the keyboard becomes active with
    // this delivery.
    DeliverDeferredKeyboard();
    EXPECT_TRUE(Keyboard().active);

    Press({Typed(u'z')});
    EXPECT_EQ(FieldText(), "ab") << "typed keys reach the text only through the keyboard";
    // Plays the user editing in the system keyboard. The field picks the text up in its next
    // frame, filters the hyphen out and writes the result back, so both sides agree.
    Keyboard().text = u"ab-c";
    m_Frames->Frame();
    EXPECT_EQ(FieldText(), "abc");
    EXPECT_EQ(Keyboard().text, u"abc") << "the filtered text goes back";
    EXPECT_EQ(TakeLog(), Log {"Field:abc"});

    // Lifts the filter so that the line break is what decides here. The text before the break is
    // kept, the break and ef are dropped, and the edit ends.
    field->SetCharacterRule(InputCharacterRule::None);
    Keyboard().text = u"abcd\nef";
    m_Frames->Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(FieldText(), "abcd");
    EXPECT_EQ(Keyboard().text, u"abcd");
    EXPECT_FALSE(Keyboard().active);
    EXPECT_EQ(TakeLog(), Log {"End:abcd"}) << "the submitted text fires only the end of the edit";

    // A keyboard text changed every frame, with pairs and control characters, past the limit.
    field->SetCharacterLimit(5);
    // Begins a second edit on the same field; the keyboard has to be opened and delivered again
    // because the submit closed it.
    Edit();
    DeliverDeferredKeyboard();
    // The first text has six units and a cut at 5 would split its pair. The later ones bring an
    // empty text, control characters, pairs alone and a lone half. Fifteen frames go through the
    // five texts three times, so each also follows a different one.
    const char16_t* texts[] = {u"abcd\U0001F600", u"", u"\x01\x02xyz", u"\U0001F600\U0001F600\U0001F600", u"\xD800q"};
    for (int frame = 0; frame < 15; ++frame)
    {
        Keyboard().text = texts[frame % 5];
        m_Frames->Frame();
        const std::u16string_view kept = field->GetText()->View();
        EXPECT_LE(kept.size(), 5u) << frame;
        // The text must not end in the first half of a pair, which lies in 0xD800 to 0xDBFF.
        EXPECT_TRUE(kept.empty() || kept.back() < 0xD800 || kept.back() > 0xDBFF) << frame;
    }
    // Gives the read-only part a known start: no edit, no limit and a fixed text.
    field->EndEditing();
    field->SetCharacterLimit(0);
    field->SetText(Text16(u"abcd"));
    TakeLog();

    field->SetReadOnly(true);
    Edit();
    DeliverDeferredKeyboard();
    Keyboard().text = u"changed";
    m_Frames->Frame();
    EXPECT_EQ(Keyboard().text, u"abcd") << "a read-only field overwrites the keyboard";
    // A canceled keyboard also reports done, so the field has to look at both to end the edit and
    // remember the cancel.
    Keyboard().done = Keyboard().canceled = true;
    m_Frames->Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(field->WasCanceled());
}

TEST_F(InputFields, TheKeyboardIsSupportedOnItsPlatformsAndItsShortFormsFillTheRest)
{
    // Support is decided by the platform code alone, so codes other than the running one can be
    // asked too.
    for (int32_t platform : {8, 11, 21, 22, 23, 26, 30, 31})
        EXPECT_TRUE(RadirEngine::TouchScreenKeyboard::IsSupportedOn(platform)) << platform;
    for (int32_t platform : {0, 2, 9, 10, 24, 25})
        EXPECT_FALSE(RadirEngine::TouchScreenKeyboard::IsSupportedOn(platform)) << platform;
    EXPECT_TRUE(RadirEngine::TouchScreenKeyboard::IsSupported()) << "this program runs as platform 8";

    const struct
    {
        bool secure;
        RadirEngine::TouchScreenKeyboard* (*open)();
    } forms[] = {
        {false,
            []
            {
                return RadirEngine::TouchScreenKeyboard::OpenMultiline(
                    Text16(u"hi"), RadirEngine::TouchScreenKeyboardType::NumberPad, true, false);
            }},
        {true,
            []
            {
                return RadirEngine::TouchScreenKeyboard::OpenSecure(
                    Text16(u"hi"), RadirEngine::TouchScreenKeyboardType::NumberPad, true, false, true);
            }},
    };
    for (const auto& form : forms)
    {
        // Planted leftovers: the short forms have no argument here for the placeholder, and for
        // the alert flag they pass false or leave it out. The checks below hold only if both are
        // overwritten on opening.
        Keyboard().placeholder = u"stale";
        Keyboard().alert = true;
        RadirEngine::TouchScreenKeyboard* keyboard = form.open();
        EXPECT_EQ(Keyboard().type, 4);
        EXPECT_TRUE(Keyboard().autocorrection);
        EXPECT_EQ(Keyboard().secure, form.secure);
        EXPECT_FALSE(Keyboard().alert);
        EXPECT_EQ(Keyboard().placeholder, u"");
        EXPECT_EQ(Keyboard().text, u"hi");
        // Closes this keyboard before the next form opens its own.
        keyboard->Destroy();
    }
}

// Mended: a field without its label, font or event system does nothing where script code would
// fail on the missing object.
TEST_F(InputFields, AFieldWithoutLabelFontOrEventSystemDoesNothing)
{
    InputField* field = NewField();
    field->SetTextComponent(nullptr);
    EXPECT_EQ(field->GetCaretColor().r, 1.0f) << "no label colour to follow";
    // Set by hand to reach the key handling without a real edit, and taken back below before the
    // label returns.
    field->m_Editing = true;
    EXPECT_EQ(field->HandleKey(WidgetsTests::InputFieldTest::KeyRecord(Typed(u'a'))), InputEditResult::Continue);
    EXPECT_EQ(FieldText(), "");
    field->m_Editing = false;

    field->SetTextComponent(m_Label);
    MakeEventSystem();
    // The pointer record is made while an event system exists; then the current one is taken away,
    // so the press has to cope without it.
    RadirEngine::UI::PointerEventRecord* pointer = Pointer();
    RadirEngine::UI::EventSystem::SetCurrent(nullptr);
    field->HandlePointerDown(pointer);
    EXPECT_FALSE(field->m_PointerDown);
    // Activates directly because Edit would make a new event system.
    field->Activate();
    m_Frames->Frame();
    EXPECT_FALSE(field->IsFocused()) << "editing needs an event system";
}

// Mended: the label is drawn without markup, so a typed size tag shows as typed.
TEST_F(InputFields, TypedMarkupShowsAsTyped)
{
    InputField* field = NewField(300.0f, 20.0f);
    EXPECT_FALSE(m_Label->GetRichText());
    field->SetText(Text16(u"<b>x</b>"));
    // The label's characters are counted from its layout, which exists once it has been drawn.
    Draw();
    EXPECT_EQ(m_Label->GetText()->ToUTF8(), "<b>x</b>");
    // All eight characters count, 3 + 1 + 4; with markup on, the tags would not be shown.
    EXPECT_EQ(m_Label->GetGenerator()->VisibleCharacterCount(), 8);
}

// The player's text entry: the key and command events no GUI behaviour used come from the GUI's
// event queue (typed characters come from the system keyboard on this platform), and the copy
// buffer is the GUI's.
TEST_F(InputFields, ThePlayersTextEntryTakesTheGUIQueuesKeysCommandsAndCopyBuffer)
{
    InputField* field = NewField();
    field->SetText(Text16(u"hello"));
    // Begins the edit on the scripted input, which Install below replaces with the GUI's queue.
    Edit();
    // Puts the caret at the end in place of the selection made on focus, so the backspace removes
    // just the o.
    field->m_Anchor = 5;
    field->m_Focus = 5;
    CreateIMGUIModule(); // as the player has it
    RadirEngine::UI::GUIEventTextInput::Install();
    const auto queue = [](int32_t type, uint16_t keyCode, const char* command)
    {
        GUIEvent event;
        // Type 4 is used for a key and 14 for a named command, which has no key code.
        event.type = type;
        event.keyCode = keyCode;
        event.SetCommandName(command);
        GetGUIEventManager().QueueEvent(event);
    };
    // Press would fill the scripted queue, which is no longer read, so the field is updated
    // directly.
    const auto take = [field] { field->HandleUpdateSelected(RadirEngine::UI::EventSystem::GetCurrent()->GetCachedEventData()); };
    queue(4, 8, nullptr); // backspace
    take();
    EXPECT_EQ(FieldText(), "hell");
    // Both events are waiting before the field is updated once: the command selects hell and the
    // backspace deletes it. The queue must be empty afterwards.
    queue(14, 0, "SelectAll");
    queue(4, 8, nullptr);
    take();
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 0);
    // Checked in both directions, so field and GUI are shown to share one buffer.
    RadirEngine::GUIUtility::set_systemCopyBuffer(Text16(u"copied"));
    EXPECT_EQ(Utf8(InputField::GetClipboard()), "copied");
    InputField::SetClipboard(Text16(u"back"));
    EXPECT_EQ(Utf8(RadirEngine::GUIUtility::get_systemCopyBuffer()), "back");
    // Pairs with the creation above and comes after the last use of the queue and copy buffer.
    DestroyIMGUIModule();
}
} // namespace
