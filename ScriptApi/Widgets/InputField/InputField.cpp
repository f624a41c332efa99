/*
 * Holds the editing core of the input field: its settings, the filtering of characters, the edits
 * to m_Value and the tables that expose it all to script. Typed or pasted text goes from
 * AppendText through the virtual AppendCharacter to Filter, and what passes goes to
 * InsertCharacter, which replaces the selection. SetText uses the same Filter but builds the whole
 * value itself. The caret and focus are offsets in UTF-16 units into m_Value, so an edit settles
 * the text and both positions before it raises the value event.
 */
#include "ScriptApi/Widgets/InputField/InputField.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/InputField/InputFieldText.h"
#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <locale.h>

namespace RadirEngine::UI
{
using RadirEngine::Object;
using namespace InputFieldText;

namespace
{
// The decimal rule takes this point whatever the process locale is, so "1,5" filtered as a decimal
// comes out as "15".
constexpr char16_t kDecimalPoint = u'.';
constexpr char16_t kApostrophe = u'\'';
// What an e-mail address's local part allows besides letters, digits and the dot.
constexpr std::u16string_view kEmailPunctuation = u"!#$%&'*+-/=?^_`{|}~";

// A character-type locale made once and kept for the life of the process. newlocale returns zero
// where the system has no C.UTF-8; callers then fall back to the plain wide-character functions,
// whose answers for non-ASCII letters depend on the locale in force.
locale_t UnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

// ASCII digits only: the digits of other scripts fail here, so the number rules refuse them.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Compares ranges instead of asking the locale, so an accented letter is refused by
// LettersAndDigits and EmailAddress, while PersonName uses the locale-aware IsLetter.
bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || IsDigit(c);
}

// Reads the nearest character when the index lies outside: in "Ann", index 3 or 4 gives the last n
// and -1 gives A. The text must not be empty, as the clamp would then get an upper bound of -1;
// callers test for that first.
char16_t At(std::u16string_view text, int32_t index)
{
    return text[size_t(std::clamp(index, 0, int32_t(text.size()) - 1))];
}
} // namespace

// Looks at one UTF-16 unit, so a letter stored as a surrogate pair is not seen whole and
// PersonName refuses both halves.
bool InputFieldText::IsLetter(char16_t c)
{
    const locale_t locale = UnicodeLocale();
    return locale != locale_t(0) ? iswalpha_l(wint_t(c), locale) != 0 : std::iswalpha(wint_t(c)) != 0;
}

bool InputFieldText::IsUpper(char16_t c)
{
    const locale_t locale = UnicodeLocale();
    return locale != locale_t(0) ? iswupper_l(wint_t(c), locale) != 0 : std::iswupper(wint_t(c)) != 0;
}

bool InputFieldText::IsLower(char16_t c)
{
    const locale_t locale = UnicodeLocale();
    return locale != locale_t(0) ? iswlower_l(wint_t(c), locale) != 0 : std::iswlower(wint_t(c)) != 0;
}

// A mapping above 0xFFFF does not fit in one unit, so c comes back unchanged instead of being cut
// to its low 16 bits. ToLower does the same.
char16_t InputFieldText::ToUpper(char16_t c)
{
    const locale_t locale = UnicodeLocale();
    const wint_t upper = locale != locale_t(0) ? towupper_l(wint_t(c), locale) : std::towupper(wint_t(c));
    return upper <= 0xFFFF ? char16_t(upper) : c;
}

char16_t InputFieldText::ToLower(char16_t c)
{
    const locale_t locale = UnicodeLocale();
    const wint_t lower = locale != locale_t(0) ? towlower_l(wint_t(c), locale) : std::towlower(wint_t(c));
    return lower <= 0xFFFF ? char16_t(lower) : c;
}

// Allocation does not replace construction: Construct must run before the event is handed out. It
// is also the constructor registered for script, so both routes set up the same state.
InputValueChangedEvent* InputValueChangedEvent::New()
{
    auto* event = Events::AllocateObject<InputValueChangedEvent>();
    event->Construct();
    return event;
}

InputEndEditEvent* InputEndEditEvent::New()
{
    auto* event = Events::AllocateObject<InputEndEditEvent>();
    event->Construct();
    return event;
}

// The delegate's result arrives boxed. A null result becomes the zero character, which SetText and
// AppendCharacter take as a refusal.
char16_t InputCharacterValidator::Invoke(managed::String* text, int32_t index, char16_t added)
{
    managed::Object* result = managed::InvokeDelegateWith(this, text, index, added);
    return result != nullptr ? managed::UnboxAs<char16_t>(result) : u'\0';
}

// Sets the field's own defaults before running the base constructor. Colours are byte values
// divided by 255, so 50 becomes about 0.196. Both events and both strings start non-null.
void InputField::Construct()
{
    m_MaskCharacter = u'*';
    m_CaretColor = {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    m_SelectionColor = {168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    m_EndEditEvent = InputEndEditEvent::New();
    m_ValueChangedEvent = InputValueChangedEvent::New();
    m_Value = managed::String::Empty();
    m_TextBeforeEdit = managed::String::Empty();
    m_BlinkRate = 0.85f;
    m_CaretThickness = 1;
    m_EventScratch = KeyEventRecord::New();
    Selectable::Construct();
}

// Replaces the whole value. Equal text returns at once, so setting the same string raises no
// event, and a handler that writes back the value it was given does not start a loop.
void InputField::SetText(managed::String* value)
{
    if (View(value) == View(m_Value))
        return;
    const std::u16string_view incoming = View(value);
    if (m_Validator != nullptr || m_CharacterRule != InputCharacterRule::None)
    {
        m_Value = managed::String::Empty();
        // Validate accepts a minus sign when the caret or focus reads zero, so both are first put
        // at the end of the incoming text. For "1-2" under WholeNumber the sign comes at index 1
        // with the caret at 3 and is refused, leaving "12".
        m_Anchor = m_Focus = int32_t(incoming.size());
        // The cut comes before the filter, so refused characters use up the limit too: with a
        // limit of 3 under WholeNumber, "a1b2" is cut to "a1b" and becomes "1".
        const size_t count = m_CharacterLimit > 0 ? CutPoint(incoming, size_t(m_CharacterLimit)) : incoming.size();
        std::u16string built;
        for (size_t i = 0; i < count; ++i)
        {
            // The filter sees the text built so far, as it sees typed text.
            m_Value = Make(built);
            const char16_t r = Filter(m_Value, int32_t(built.size()), incoming[i]);
            if (r != 0)
                built.push_back(r);
        }
        m_Value = Make(built);
    }
    else if (m_CharacterLimit > 0 && int32_t(incoming.size()) > m_CharacterLimit)
        m_Value = Make(incoming.substr(0, CutPoint(incoming, size_t(m_CharacterLimit))));
    else
        m_Value = value != nullptr ? value : managed::String::Empty();
    // The screen keyboard gets the filtered and cut text, not the incoming one, so that both hold
    // the same string.
    if (m_TouchKeyboard != nullptr)
        m_TouchKeyboard->set_text(m_Value);
    // Positions move only if they lie past the new end. An anchor past it takes the focus along
    // and so ends the selection; a focus past it moves alone. Going unfiltered from 10 characters
    // to 4 with anchor 2 and focus 8 leaves 2 to 4 selected.
    const int32_t length = Length(m_Value);
    if (m_Anchor > length)
        m_Anchor = m_Focus = length;
    else if (m_Focus > length)
        m_Focus = length;
    // The event fires once the value and positions agree. The label is refreshed after it, and so
    // shows whatever value the handler left.
    NotifyValueChanged();
    RefreshLabel();
}

// During editing the blink is restarted so that the new rate takes hold; otherwise the rate is
// just stored.
void InputField::SetCaretBlinkRate(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_BlinkRate, value) && m_Editing)
        StartBlink();
}

void InputField::SetCaretThickness(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_CaretThickness, value))
        MarkCaretDirty();
}

void InputField::SetTextComponent(Text* value)
{
    PropertyChangeHelper::StoreReferenceIfChanged(m_TextGraphic, value);
}

void InputField::SetPlaceholder(Graphic* value)
{
    PropertyChangeHelper::StoreReferenceIfChanged(m_Placeholder, value);
}

void InputField::SetEndEditEvent(InputEndEditEvent* value)
{
    PropertyChangeHelper::StoreReferenceIfChanged(m_EndEditEvent, value);
}

void InputField::SetValueChangedEvent(InputValueChangedEvent* value)
{
    PropertyChangeHelper::StoreReferenceIfChanged(m_ValueChangedEvent, value);
}

// The stored text is not filtered again: a new validator sees only the characters that arrive
// later. The content kind stays as it is, unlike after a change of character rule.
void InputField::SetValidator(InputCharacterValidator* value)
{
    PropertyChangeHelper::StoreReferenceIfChanged(m_Validator, value);
}

// Without a label the colour is unknown: white stands in, where script code would have failed.
Color InputField::GetCaretColor()
{
    if (m_UseCaretColor)
        return m_CaretColor;
    return Object::op_Implicit(m_TextGraphic) ? m_TextGraphic->GetColor() : Color {1.0f, 1.0f, 1.0f, 1.0f};
}

// Does not turn on m_UseCaretColor, so GetCaretColor goes on returning the label's colour until
// that flag is set.
void InputField::SetCaretColor(Color value)
{
    if (PropertyChangeHelper::StoreColorIfChanged(m_CaretColor, value))
        MarkCaretDirty();
}

void InputField::SetUseCaretColor(bool value)
{
    if (m_UseCaretColor == value)
        return;
    m_UseCaretColor = value;
    MarkCaretDirty();
}

void InputField::SetSelectionColor(Color value)
{
    if (PropertyChangeHelper::StoreColorIfChanged(m_SelectionColor, value))
        MarkCaretDirty();
}

// A negative limit is stored as 0, which the limit checks read as no limit. The present value is
// not shortened here; the limit is applied by SetText and by insertion.
void InputField::SetCharacterLimit(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_CharacterLimit, std::max(0, value)))
        RefreshLabel();
}

void InputField::SetContentKind(InputContentKind value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_ContentKind, value))
        ApplyContentKind();
}

// Only Standard and AutoCorrected leave the line kind free, as their preset rows do not force a
// single line. Changing it under another preset, such as Password, turns the content kind to
// Custom.
void InputField::SetLineKind(InputLineKind value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_LineKind, value))
        RequireContentKinds(InputContentKind::Standard, InputContentKind::AutoCorrected);
}

// Changing one setting alone takes the field off its preset. InputContentKind::Custom must stay
// outside the preset table, or ApplyContentKind would overwrite the value just stored. The
// keyboard and character-rule setters rely on this too.
void InputField::SetInputKind(InputKind value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_InputKind, value))
        MakeCustom();
}

void InputField::SetKeyboardKind(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_KeyboardKind, value))
        MakeCustom();
}

void InputField::SetCharacterRule(InputCharacterRule value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_CharacterRule, value))
        MakeCustom();
}

void InputField::SetHideNativeInput(bool value)
{
    PropertyChangeHelper::StoreValueIfChanged(m_HideNativeInput, value);
}

void InputField::SetMaskCharacter(char16_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_MaskCharacter, value))
        RefreshLabel();
}

// Made on first use and kept. The test is the engine's object conversion, not a pointer
// comparison, so a new mesh is made whenever that conversion reports false.
Mesh* InputField::GetCaretMesh()
{
    if (!Object::op_Implicit(m_CaretMesh))
    {
        m_CaretMesh = managed::New<Mesh>();
    }
    return m_CaretMesh;
}

// Made on first use with the label's default capacity, then reused for later calls.
TextGenerator* InputField::GetInputTextGenerator()
{
    if (m_LabelGenerator == nullptr)
    {
        m_LabelGenerator = static_cast<TextGenerator*>(managed::NewObject(managed::ClassOf<TextGenerator>()));
        m_LabelGenerator->ConstructWithCapacity(Text::kDefaultGeneratorCapacity);
    }
    return m_LabelGenerator;
}

// The presets write the fields directly, without their setters' follow-ups.
void InputField::ApplyContentKind()
{
    struct Preset
    {
        // False leaves the present line kind alone; it does not force multi-line.
        bool singleLine;
        InputKind input;
        int32_t keyboard;
        InputCharacterRule rule;
    };
    using R = InputCharacterRule;
    // Indexed by the numeric value of InputContentKind, so the rows must keep the enum's order.
    // Kind 8, the Pin row, gives a single line, Password input, keyboard 4 and the WholeNumber
    // rule.
    static constexpr Preset kPresets[] = {
        {false, InputKind::Standard, 0, R::None}, // Standard
        {false, InputKind::AutoCorrect, 0, R::None}, // AutoCorrected
        {true, InputKind::Standard, 4, R::WholeNumber}, {true, InputKind::Standard, 2, R::DecimalNumber},
        {true, InputKind::Standard, 1, R::LettersAndDigits}, {true, InputKind::Standard, 0, R::PersonName},
        {true, InputKind::Standard, 7, R::EmailAddress}, {true, InputKind::Password, 0, R::None}, // Password
        {true, InputKind::Password, 4, R::WholeNumber}, // Pin
    };
    const auto kind = size_t(m_ContentKind);
    // A kind without a row leaves the settings untouched. The cast to size_t turns a negative
    // value into a huge one, so this one test covers both ends.
    if (kind >= std::size(kPresets))
        return;
    const Preset& preset = kPresets[kind];
    if (preset.singleLine)
        m_LineKind = InputLineKind::SingleLine;
    // Calling SetInputKind here instead would run MakeCustom and so discard the content kind that
    // is being applied.
    m_InputKind = preset.input;
    m_KeyboardKind = preset.keyboard;
    m_CharacterRule = preset.rule;
}

void InputField::MakeCustom()
{
    if (m_ContentKind != InputContentKind::Custom)
        SetContentKind(InputContentKind::Custom);
}

void InputField::RequireContentKinds(InputContentKind first, InputContentKind second)
{
    if (m_ContentKind == InputContentKind::Custom || m_ContentKind == first || m_ContentKind == second)
        return;
    MakeCustom();
}

// Returns the character to insert, perhaps in the other case, or zero to refuse it. Under the rule
// None, or with the component disabled, c passes unchecked. When typing, text is the value before
// the insertion, with any selected characters still in it.
char16_t InputField::Validate(managed::String* text, int32_t index, char16_t c)
{
    if (m_CharacterRule == InputCharacterRule::None || !get_enabled())
        return c;
    const std::u16string_view t = View(text);
    switch (m_CharacterRule)
    {
    case InputCharacterRule::WholeNumber:
    case InputCharacterRule::DecimalNumber:
        // Nothing may go in front of a leading minus sign: with "-5" and index 0, both a digit and
        // a second sign are refused.
        if (index == 0 && !t.empty() && t[0] == u'-')
            return 0;
        if (IsDigit(c))
            return c;
        // DecimalNumber takes one point, so after "1.5" another is refused; WholeNumber takes
        // none.
        if (c == kDecimalPoint)
            return m_CharacterRule == InputCharacterRule::DecimalNumber && t.find(kDecimalPoint) == t.npos ? c : 0;
        // The caret and focus count as well as the index, because a selection reaching the start
        // is removed before the insertion. With "12" selected from caret 2 to focus 0, the sign is
        // checked at index 2 yet lands at 0.
        if (c == u'-')
            return index == 0 || GetCaretIndex() == 0 || GetFocusIndex() == 0 ? c : 0;
        return 0;
    case InputCharacterRule::LettersAndDigits:
        return IsAsciiLetterOrDigit(c) ? c : 0;
    case InputCharacterRule::PersonName:
    {
        // prev is the character at the insertion index itself: the last one when appending.
        const char16_t prev = t.empty() ? u' ' : At(t, index);
        // An empty text reads as a space before and a line break after, which makes the first
        // letter upper case. When appending, prev and next both clamp to the last character.
        const char16_t next = t.empty() ? u'\n' : At(t, index + 1);
        if (IsLetter(c))
        {
            // Typing "ann lee" gives "Ann Lee": a and l find a space at prev and are raised, while
            // the other letters pass as they are.
            if (IsLower(c) && prev == u' ')
                return ToUpper(c);
            // A capital inside a word is lowered, so "McDonald" becomes "Mcdonald". After an
            // apostrophe it may stand, which keeps "O'Brien"; a lower-case letter there is not
            // raised.
            if (IsUpper(c) && prev != u' ' && prev != kApostrophe)
                return ToLower(c);
            return c;
        }
        // A space beside a space or an apostrophe is refused, so two spaces typed in a row leave
        // one, and a space typed into an empty field is dropped.
        if (c == u' ')
            return prev == u' ' || prev == kApostrophe || next == u' ' || next == kApostrophe ? 0 : c;
        // One apostrophe is allowed in the whole text. It cannot be the first character typed,
        // since prev reads as a space in an empty text.
        if (c == kApostrophe)
            return prev == u' ' || prev == kApostrophe || next == kApostrophe || t.find(kApostrophe) != t.npos ? 0 : c;
        return 0;
    }
    case InputCharacterRule::EmailAddress:
        if (IsAsciiLetterOrDigit(c))
            return c;
        // The at sign is not part of kEmailPunctuation, so a second one falls through to the
        // refusal at the end.
        if (c == u'@' && t.find(u'@') == t.npos)
            return c;
        if (kEmailPunctuation.find(c) != kEmailPunctuation.npos)
            return c;
        // Refused where the character at the index or the one after it is a dot, so "a..b" typed
        // in order gives "a.b". The empty test must come first, since At needs a character to
        // read.
        if (c == u'.')
            return !t.empty() && (At(t, index) == u'.' || At(t, index + 1) == u'.') ? 0 : c;
        return 0;
    default:
        return c;
    }
}

// A validator replaces the built-in rule; the two are not combined. A zero result means that the
// character is dropped.
char16_t InputField::Filter(managed::String* text, int32_t index, char16_t c)
{
    if (m_Validator != nullptr)
        return m_Validator->Invoke(text, index, c);
    if (m_CharacterRule != InputCharacterRule::None)
        return Validate(text, index, c);
    return c;
}

// Sends the text on unit by unit, so pasting three plain characters can raise the value event
// three times. A read-only field, or one with a screen keyboard, ignores the call.
void InputField::AppendText(managed::String* input)
{
    if (m_ReadOnly || HasScreenKeyboard())
        return;
    // A copy, so the loop does not depend on the managed string while the virtual calls and value
    // handlers run script code.
    const std::u16string incoming(View(input));
    for (size_t i = 0; i < incoming.size(); ++i)
    {
        const char16_t c = incoming[i];
        // The low half is taken by the increment inside the call, so the loop goes on behind the
        // pair and the lone-half test below sees neither half.
        if (IsHighSurrogate(c) && i + 1 < incoming.size() && IsLowSurrogate(incoming[i + 1]))
        {
            AppendPair(c, incoming[++i]);
            continue;
        }
        // A lone half of a pair is no character: pasted text never leaves one in the field.
        if (IsHighSurrogate(c) || IsLowSurrogate(c))
            continue;
        // Control characters below the space are dropped, except tab, line feed and carriage
        // return.
        if (c >= u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            AppendCharacterOf(this, c);
    }
}

void InputField::AppendPair(char16_t high, char16_t low)
{
    // The limit counts units: a pair goes in whole, in the room left after the selection, or not
    // at all. The built-in rules refuse both halves alike.
    const int32_t kept = Length(m_Value) - std::abs(GetCaretIndex() - GetFocusIndex());
    // With a limit of 5, "abcd" and no selection, 4 + 2 exceeds the limit and the pair is refused.
    // With one of those characters selected, 3 + 2 just fits.
    if (m_CharacterLimit > 0 && kept + 2 > m_CharacterLimit)
        return;
    // Inserting the high half removes the selection and moves the caret on by one, so the low half
    // lands right behind it.
    AppendCharacterOf(this, high);
    AppendCharacterOf(this, low);
}

// The filter runs while the selection is still in place, so a refused character leaves both the
// text and the selection as they were.
void InputField::AppendCharacter(char16_t c)
{
    if (m_ReadOnly || HasScreenKeyboard())
        return;
    const char16_t r = Filter(m_Value, GetCaretIndex(), c);
    if (r != 0)
        InsertCharacter(r);
}

void InputField::InsertCharacter(char16_t c)
{
    if (m_ReadOnly)
        return;
    // The selection goes first, so that its characters do not count against the limit. With a
    // limit of 4 and "bc" selected in "abcd", typing x finds 2 characters left and gives "axd".
    DeleteSelection();
    if (m_CharacterLimit > 0 && Length(m_Value) >= m_CharacterLimit)
        return;
    std::u16string text(View(m_Value));
    text.insert(size_t(std::clamp(m_Anchor, 0, int32_t(text.size()))), 1, c);
    m_Value = Make(text);
    // Both positions go behind the new character, leaving no selection. The label is not refreshed
    // here, unlike in DeleteBackward and DeleteForward.
    const int32_t next = GetCaretIndex() + 1;
    SetAnchor(next);
    SetFocus(next);
    NotifyValueChanged();
}

// Removes the units between caret and focus, whichever comes first, and joins both at the lower
// end. It raises no event and refreshes nothing: that is left to the caller, so a replacing
// insertion announces one change and not two.
void InputField::DeleteSelection()
{
    const int32_t caret = GetCaretIndex();
    const int32_t focus = GetFocusIndex();
    if (m_ReadOnly || caret == focus)
        return;
    std::u16string text(View(m_Value));
    const auto length = int32_t(text.size());
    // The clamps keep the erase within the text even if a position lies outside it.
    const int32_t lo = std::clamp(std::min(caret, focus), 0, length);
    const int32_t hi = std::clamp(std::max(caret, focus), 0, length);
    text.erase(size_t(lo), size_t(hi - lo));
    m_Value = Make(text);
    // Only the higher end has to move. In "abcdef" with caret 4 and focus 1, "bcd" goes, "aef"
    // remains and the anchor joins the focus at 1.
    if (caret < focus)
        SetFocus(caret);
    else
        SetAnchor(focus);
}

// Removes the selection or, without one, the single unit before the caret. At the start of the
// text it returns early, so neither the event nor a refresh follows when nothing was removed.
void InputField::DeleteBackward()
{
    if (m_ReadOnly)
        return;
    if (HasSelection())
        DeleteSelection();
    else
    {
        const int32_t caret = GetCaretIndex();
        if (caret <= 0)
            return;
        std::u16string text(View(m_Value));
        if (caret > int32_t(text.size()))
            return;
        text.erase(size_t(caret - 1), 1);
        m_Value = Make(text);
        // The caret steps back with the removed unit: at 3 in "abcd", c goes, "abd" remains and
        // both positions become 2.
        const int32_t back = GetCaretIndex() - 1;
        SetAnchor(back);
        SetFocus(back);
    }
    NotifyValueChanged();
    RefreshLabel();
}

// Without a selection it removes the unit after the caret. The positions stay, since the rest of
// the text closes up to them: at 1 in "abc", b goes and the caret still stands at 1. At the end of
// the text nothing happens.
void InputField::DeleteForward()
{
    if (m_ReadOnly)
        return;
    if (HasSelection())
        DeleteSelection();
    else
    {
        const int32_t caret = GetCaretIndex();
        std::u16string text(View(m_Value));
        if (caret >= int32_t(text.size()) || caret < 0)
            return;
        text.erase(size_t(caret), 1);
        m_Value = Make(text);
    }
    NotifyValueChanged();
    RefreshLabel();
}

// Works for a selection made in either direction. The bounds are clamped first because substr
// throws when its start lies past the end.
managed::String* InputField::GetSelectedText()
{
    if (!HasSelection())
        return managed::String::Empty();
    const std::u16string_view text = View(m_Value);
    const auto length = int32_t(text.size());
    const int32_t lo = std::clamp(std::min(GetCaretIndex(), GetFocusIndex()), 0, length);
    const int32_t hi = std::clamp(std::max(GetCaretIndex(), GetFocusIndex()), 0, length);
    return Make(text.substr(size_t(lo), size_t(hi - lo)));
}

// Adjusts the caller's variable in place. The length itself is a valid position, the one behind
// the last character.
void InputField::ClampPosition(int32_t& position)
{
    position = std::clamp(position, 0, Length(m_Value));
}

// The event can be null, since its setter does not refuse that; the change then goes unannounced.
// NotifyEndEdit follows the same rule.
void InputField::NotifyValueChanged()
{
    if (m_ValueChangedEvent != nullptr)
        m_ValueChangedEvent->Fire(m_Value);
}

void InputField::NotifyEndEdit()
{
    if (m_EndEditEvent != nullptr)
        m_EndEditEvent->Fire(m_Value);
}

void InputField::NotifyValueChangedAndRefresh()
{
    NotifyValueChanged();
    RefreshLabel();
}

// Goes through managed dispatch, so that a script subclass overriding AppendText receives the
// call; a direct C++ call would reach only the native method.
void InputField::AppendTextOf(InputField* field, managed::String* input)
{
    managed::CallVirtual<&InputField::AppendText>(field, input);
}

// AppendText and AppendPair use this for the same reason: an override of AppendCharacter then sees
// each character, or each half of a pair, before it is inserted.
void InputField::AppendCharacterOf(InputField* field, char16_t c)
{
    managed::CallVirtual<&InputField::AppendCharacter>(field, c);
}

RADIR_MANAGED_NESTED_ENUM(InputContentKind, InputField, "ContentKind")
RADIR_MANAGED_NESTED_ENUM(InputKind, InputField, "InputKind")
RADIR_MANAGED_NESTED_ENUM(InputLineKind, InputField, "LineKind")
RADIR_MANAGED_NESTED_ENUM(InputCharacterRule, InputField, "CharacterRule")
RADIR_MANAGED_NESTED_ENUM(InputEditResult, InputField, "EditResult")

RADIR_MANAGED_CLASS(InputValueChangedEvent, Events::SerializableEvent<managed::String*>, "", "ValueChangedEvent")
{
    // Nesting is part of the type's script name: script sees InputField.ValueChangedEvent, not the
    // native class name.
    builder.NestedIn<InputField>();
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(InputEndEditEvent, Events::SerializableEvent<managed::String*>, "", "EndEditEvent")
{
    builder.NestedIn<InputField>();
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(InputCharacterValidator, managed::MulticastDelegate, "", "CharacterValidator")
{
    builder.NestedIn<InputField>();
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

RADIR_MANAGED_CLASS(InputField, Selectable, kWidgetsNamespace, "InputField")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Input Field", 31>);
    // These interfaces cover the update, click, submit and drag calls. Selecting, deselecting and
    // pointer-down are registered below as overrides of the base's methods.
    builder.AddInterface<UpdateSelectedHandler>();
    builder.AddInterface<PointerClickHandler>();
    builder.AddInterface<SubmitHandler>();
    builder.AddInterface<BeginDragHandler>();
    builder.AddInterface<DragHandler>();
    builder.AddInterface<EndDragHandler>();
    builder.AddInterface<CanvasElement>();
    RADIR_FIELD(m_TouchKeyboard).Family().NotSerialized();
    // A former name lets data saved under it still load into the field, so removing one would lose
    // such values. The current field name works as such a key too.
    RADIR_FIELD(m_TextGraphic).Family().Attribute<SerializeField>().FormerlySerializedAs("text");
    RADIR_FIELD(m_Placeholder).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ContentKind).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_InputKind).Private().Attribute<SerializeField>().FormerlySerializedAs("inputType");
    RADIR_FIELD(m_MaskCharacter).Private().Attribute<SerializeField>().FormerlySerializedAs("asteriskChar");
    RADIR_FIELD(m_KeyboardKind).Private().Attribute<SerializeField>().FormerlySerializedAs("keyboardType");
    RADIR_FIELD(m_LineKind).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_HideNativeInput).Private().Attribute<SerializeField>().FormerlySerializedAs("hideMobileInput");
    RADIR_FIELD(m_CharacterRule).Private().Attribute<SerializeField>().FormerlySerializedAs("validation");
    RADIR_FIELD(m_CharacterLimit).Private().Attribute<SerializeField>().FormerlySerializedAs("characterLimit");
    RADIR_FIELD(m_EndEditEvent)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("m_OnSubmit")
        .FormerlySerializedAs("onSubmit")
        .FormerlySerializedAs("m_EndEdit");
    RADIR_FIELD(m_ValueChangedEvent)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("onValueChange")
        .FormerlySerializedAs("m_OnValueChange");
    RADIR_FIELD(m_Validator).Private().Attribute<SerializeField>().FormerlySerializedAs("onValidateInput");
    RADIR_FIELD(m_CaretColor).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_UseCaretColor).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_SelectionColor).Private().Attribute<SerializeField>().FormerlySerializedAs("selectionColor");
    RADIR_FIELD(m_Value).Family().Attribute<SerializeField>().FormerlySerializedAs("mValue");
    RADIR_FIELD(m_BlinkRate).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_CaretThickness).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ReadOnly).Private().Attribute<SerializeField>();
    // The positions are not saved although m_Value is, so they cannot be taken to match a freshly
    // loaded text.
    RADIR_FIELD(m_Anchor).Family().NotSerialized();
    RADIR_FIELD(m_Focus).Family().NotSerialized();
    RADIR_FIELD(m_CaretTransform).Private().NotSerialized();
    RADIR_FIELD(m_CaretVertices).Family().NotSerialized();
    RADIR_FIELD(m_LabelGenerator).Private().NotSerialized();
    RADIR_FIELD(m_CaretRenderer).Private().NotSerialized();
    RADIR_FIELD(m_RefreshingLabel).Private().NotSerialized();
    RADIR_FIELD(m_CaretMesh).Private().NotSerialized();
    RADIR_FIELD(m_Editing).Private().NotSerialized();
    RADIR_FIELD(m_ActivatePending).Private().NotSerialized();
    RADIR_FIELD(m_DragActive).Private().NotSerialized();
    RADIR_FIELD(m_DragOutside).Private().NotSerialized();
    RADIR_FIELD(m_CaretVisible).Family().NotSerialized();
    RADIR_FIELD(m_BlinkRoutine).Family().NotSerialized();
    RADIR_FIELD(m_BlinkStart).Family().NotSerialized();
    RADIR_FIELD(m_VisibleStart).Family().NotSerialized();
    RADIR_FIELD(m_VisibleEnd).Family().NotSerialized();
    RADIR_FIELD(m_DragRoutine).Private().NotSerialized();
    RADIR_FIELD(m_TextBeforeEdit).Private().NotSerialized();
    RADIR_FIELD(m_Canceled).Private().NotSerialized();
    RADIR_FIELD(m_FocusTransitionDone).Private().NotSerialized();
    RADIR_FIELD(m_EventScratch).Private().NotSerialized();
    RADIR_FIELD(m_CaretDirtyCallback).Private().NotSerialized();
    RADIR_FIELD(m_LabelRefreshCallback).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    // Where the script name differs from the native one, it is given as a string. Script code
    // binds to that string, so renaming the C++ method is harmless while changing the string is
    // not.
    RADIR_METHOD_AS("get_text", &InputField::GetText);
    RADIR_METHOD_AS("set_text", &InputField::SetText);
    RADIR_METHOD_AS("get_isFocused", &InputField::IsFocused);
    RADIR_METHOD(GetCaretBlinkRate);
    RADIR_METHOD(SetCaretBlinkRate);
    RADIR_METHOD(GetCaretThickness);
    RADIR_METHOD(SetCaretThickness);
    RADIR_METHOD(GetTextComponent);
    RADIR_METHOD(SetTextComponent);
    RADIR_METHOD(GetPlaceholder);
    RADIR_METHOD(SetPlaceholder);
    RADIR_METHOD(GetCaretColor);
    RADIR_METHOD(SetCaretColor);
    RADIR_METHOD(GetUseCaretColor);
    RADIR_METHOD(SetUseCaretColor);
    RADIR_METHOD(GetSelectionColor);
    RADIR_METHOD(SetSelectionColor);
    RADIR_METHOD(GetEndEditEvent);
    RADIR_METHOD(SetEndEditEvent);
    RADIR_METHOD_AS("get_onValueChanged", &InputField::GetValueChangedEvent);
    RADIR_METHOD_AS("set_onValueChanged", &InputField::SetValueChangedEvent);
    // An obsolete alias: both spellings reach the same accessors and so the same
    // m_ValueChangedEvent.
    RADIR_METHOD_AS("get_onValueChange", &InputField::GetValueChangedEvent)
        .Obsolete<&InputField::kOnValueChangeObsolete>();
    RADIR_METHOD_AS("set_onValueChange", &InputField::SetValueChangedEvent)
        .Obsolete<&InputField::kOnValueChangeObsolete>();
    RADIR_METHOD(GetValidator);
    RADIR_METHOD(SetValidator);
    RADIR_METHOD(GetCharacterLimit);
    RADIR_METHOD(SetCharacterLimit);
    RADIR_METHOD(GetContentKind);
    RADIR_METHOD(SetContentKind);
    RADIR_METHOD(GetLineKind);
    RADIR_METHOD(SetLineKind);
    RADIR_METHOD(GetInputKind);
    RADIR_METHOD(SetInputKind);
    RADIR_METHOD(GetKeyboardKind);
    RADIR_METHOD(SetKeyboardKind);
    RADIR_METHOD(GetCharacterRule);
    RADIR_METHOD(SetCharacterRule);
    RADIR_METHOD(GetHideNativeInput);
    RADIR_METHOD(SetHideNativeInput);
    RADIR_METHOD(GetReadOnly);
    RADIR_METHOD(SetReadOnly);
    RADIR_METHOD(GetMaskCharacter);
    RADIR_METHOD(SetMaskCharacter);
    RADIR_METHOD(IsMultiLine);
    RADIR_METHOD(WasCanceled);
    RADIR_METHOD(GetCaretMesh).Family();
    RADIR_METHOD(GetInputTextGenerator).Family();
    RADIR_METHOD(ApplyContentKind).Private();
    RADIR_METHOD(MakeCustom).Private();
    RADIR_METHOD(RequireContentKinds).Private();
    RADIR_METHOD(Validate).Family();
    RADIR_METHOD(Filter).Private();
    RADIR_METHOD(AppendText).Family().Virtual();
    RADIR_METHOD(AppendCharacter).Family().Virtual();
    RADIR_METHOD(InsertCharacter).Private();
    RADIR_METHOD(DeleteSelection).Private();
    RADIR_METHOD(DeleteBackward).Private();
    RADIR_METHOD(DeleteForward).Private();
    RADIR_METHOD(GetSelectedText).Private();
    RADIR_METHOD(ClampPosition).Family();
    RADIR_METHOD(NotifyValueChanged).Private();
    RADIR_METHOD(NotifyEndEdit).Family();
    RADIR_METHOD(NotifyValueChangedAndRefresh).Private();
    RADIR_METHOD(Activate);
    RADIR_METHOD(BeginEditing).Private();
    RADIR_METHOD(EndEditing);
    // Registered as LateUpdate, so a script subclass overrides it under that name and not as
    // LateRefresh.
    RADIR_METHOD_AS("LateUpdate", &InputField::LateRefresh).Family().Virtual();
    RADIR_METHOD(HandleUpdateSelected).Virtual();
    RADIR_METHOD(HandleKey).Family();
    RADIR_METHOD(ProcessEvent);
    RADIR_METHOD(IsDisplayable).Family();
    RADIR_METHOD(GetClipboard).Private();
    RADIR_METHOD(SetClipboard).Private();
    RADIR_METHOD(ShouldHideNativeInput).Private();
    RADIR_METHOD(ActivatesOnSelect).Private();
    RADIR_METHOD(EditsInPlace).Private();
    RADIR_METHOD(OnFocusGained).Family();
    RADIR_METHOD(HandleSelect).Override();
    RADIR_METHOD(HandleDeselect).Override();
    RADIR_METHOD(HandlePointerClick).Virtual();
    RADIR_METHOD(HandleSubmit).Virtual();
    RADIR_METHOD(ApplyVisualState).Family().Override();
    RADIR_METHOD(HandlePointerDown).Override();
    RADIR_METHOD(HandleBeginDrag).Virtual();
    RADIR_METHOD(HandleDrag).Virtual();
    RADIR_METHOD(HandleEndDrag).Virtual();
    RADIR_METHOD_AS("get_caretPosition", &InputField::GetCaretPosition);
    RADIR_METHOD_AS("set_caretPosition", &InputField::SetCaretPosition);
    RADIR_METHOD_AS("get_selectionAnchorPosition", &InputField::GetSelectionAnchorPosition);
    RADIR_METHOD_AS("set_selectionAnchorPosition", &InputField::SetSelectionAnchorPosition);
    RADIR_METHOD_AS("get_selectionFocusPosition", &InputField::GetSelectionFocusPosition);
    RADIR_METHOD_AS("set_selectionFocusPosition", &InputField::SetSelectionFocusPosition);
    RADIR_METHOD(SelectAll).Family();
    RADIR_METHOD(MoveToStart);
    RADIR_METHOD(MoveToEnd);
    RADIR_METHOD(MoveLeft).Private();
    RADIR_METHOD(MoveRight).Private();
    // The casts pick one overload each, since the bare method address would be ambiguous. Both are
    // registered under one script name and told apart by their parameters.
    RADIR_METHOD_AS("MoveUp", static_cast<void (InputField::*)(bool, bool)>(&InputField::MoveUp)).Private();
    RADIR_METHOD_AS("MoveUp", static_cast<void (InputField::*)(bool)>(&InputField::MoveUp)).Private();
    RADIR_METHOD_AS("MoveDown", static_cast<void (InputField::*)(bool, bool)>(&InputField::MoveDown)).Private();
    RADIR_METHOD_AS("MoveDown", static_cast<void (InputField::*)(bool)>(&InputField::MoveDown)).Private();
    RADIR_METHOD(CharacterAtPoint).Family();
    RADIR_METHOD(ScreenToLocal).Family().Obsolete<&InputField::kScreenToLocalObsolete>();
    RADIR_METHOD(ForceLabelUpdate);
    RADIR_METHOD(RefreshLabel).Private();
    RADIR_METHOD(MarkCaretDirty).Private();
    RADIR_METHOD(BlinkRoutine).Private();
    RADIR_METHOD(DragOutsideRoutine).Private();
    RADIR_METHOD(Rebuild).Virtual();
    RADIR_METHOD(LayoutComplete).Virtual();
    RADIR_METHOD(GraphicUpdateComplete).Virtual();
    RADIR_METHOD(IsDestroyed).Virtual();
    RADIR_METHOD(GetTransform).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
}

// An enumerator object for a coroutine: what must last from one MoveNext to the next is held in
// its fields, not in locals.
RADIR_MANAGED_CLASS(InputFieldBlink, managed::Object, kWidgetsNamespace, "InputFieldBlink")
{
    builder.Sealed();
    builder.AddInterface<managed::IEnumerator>();
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(started).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Dispose);
}

// Built like InputFieldBlink, but it also keeps the event data and a wait object between steps.
RADIR_MANAGED_CLASS(InputFieldDragScroll, managed::Object, kWidgetsNamespace, "InputFieldDragScroll")
{
    builder.Sealed();
    builder.AddInterface<managed::IEnumerator>();
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(eventData).Private();
    RADIR_FIELD(wait).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Dispose);
}
} // namespace RadirEngine::UI
