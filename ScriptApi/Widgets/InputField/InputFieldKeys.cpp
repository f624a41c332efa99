/*
 * Runs an editing session from the request to its end. Activate and HandleSubmit only set
 * m_ActivatePending; LateRefresh later calls BeginEditing, which sets m_Editing and keeps the text
 * for a cancel. Text then comes in by one of two routes: where the platform has a screen keyboard,
 * LateRefresh polls it and filters what it holds, and queued key events go from
 * HandleUpdateSelected to HandleKey. Each way out leads to EndEditing, which reads m_Canceled, so
 * that flag has to be set first.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/InputField/InputFieldText.h"
#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <string>

// Focus, the system keyboard's polling, and the key table.
namespace RadirEngine::UI
{
using RadirEngine::Object;
using namespace InputFieldText;

namespace
{
constexpr int32_t kRawKeyPress = 4;
constexpr int32_t kShift = 1;
constexpr int32_t kAlt = 4;

enum KeyCode : int32_t
{
    kBackspace = 8,
    kReturn = 13,
    kEscape = 27,
    kKeyA = 97,
    kKeyC = 99,
    kKeyV = 118,
    kKeyX = 120,
    kDelete = 127,
    kKeypadEnter = 271,
    kUp = 273,
    kDown = 274,
    kRight = 275,
    kLeft = 276,
    kHome = 278,
    kEnd = 279,
};

bool IsCommandEvent(KeyEventRecord* event)
{
    // The length is tested here so that the caller compares only a command name that has
    // characters.
    return (event->m_Type == 13 || event->m_Type == 14) && Length(event->m_CommandName) > 0;
}
} // namespace

managed::String* InputField::GetClipboard()
{
    return TextInputPlatform::Current().GetClipboard();
}

void InputField::SetClipboard(managed::String* text)
{
    TextInputPlatform::Current().SetClipboard(text);
}

int32_t InputField::Platform()
{
    return TextInputPlatform::Current().GetPlatform();
}

// Chooses between the two ways of editing: with a screen keyboard BeginEditing opens it and puts
// the caret at the end, otherwise it turns the input method on and selects all the text.
bool InputField::HasScreenKeyboard()
{
    return TouchScreenKeyboard::IsSupportedOn(Platform());
}

bool InputField::ShouldHideNativeInput()
{
    switch (Platform())
    {
    // On these platforms the field's own setting decides; elsewhere the result is true whatever
    // m_HideNativeInput says.
    case 8:
    case 11:
    case 22:
    case 23:
    case 31:
        return m_HideNativeInput;
    default:
        return true;
    }
}

// Where this is false, selecting the field does not start editing; a click or a submit still does.
bool InputField::ActivatesOnSelect()
{
    return Platform() != 31;
}

void InputField::Activate()
{
    if (!Object::op_Implicit(m_TextGraphic) || !Object::op_Implicit(m_TextGraphic->GetFont())
        || !IsActiveComponent(this) || !CanInteractOf(this))
        return;
    // The keyboard was closed but the session is still open: it is shown again with the current
    // text. LateRefresh then just clears the pending flag, as m_Editing is already true.
    if (m_Editing && m_TouchKeyboard != nullptr && !m_TouchKeyboard->get_active())
    {
        m_TouchKeyboard->set_active(true);
        m_TouchKeyboard->set_text(m_Value);
    }
    m_ActivatePending = true;
}

void InputField::LateRefresh()
{
    if (m_ActivatePending)
    {
        // Cleared after beginning: selecting the field there asks for activation again.
        if (!m_Editing)
        {
            BeginEditing();
            m_ActivatePending = false;
            return;
        }
        m_ActivatePending = false;
    }
    // Without a screen keyboard nothing is left to poll; the text then arrives through
    // HandleUpdateSelected.
    if (!HasScreenKeyboard() || !m_Editing)
        return;
    SyncCaretTransform();
    // The keyboard has gone away. Its last text is taken over, unless the field is read-only,
    // before the session ends; after a cancel EndEditing puts the earlier text back over it.
    if (m_TouchKeyboard == nullptr || !m_TouchKeyboard->get_active())
    {
        if (m_TouchKeyboard != nullptr)
        {
            if (!m_ReadOnly)
                SetText(m_TouchKeyboard->get_text());
            if (m_TouchKeyboard->get_wasCanceled())
                m_Canceled = true;
        }
        HandleDeselect(nullptr);
        return;
    }
    managed::String* typed = m_TouchKeyboard->get_text();
    if (View(typed) != View(m_Value))
    {
        // A read-only field pushes its own text back instead of taking the typed one.
        if (m_ReadOnly)
            m_TouchKeyboard->set_text(m_Value);
        else
        {
            // The whole text is filtered again from nothing, each character as if typed at the end
            // of what was accepted so far. A rule therefore sees only the accepted text before a
            // character, not what follows it.
            std::u16string built;
            const std::u16string incoming(View(typed));
            for (char16_t c : incoming)
            {
                // Both are turned into a line feed first, so the test for a submitting line break
                // below needs only one character.
                if (c == u'\r' || c == 3)
                    c = u'\n';
                const char16_t r = Filter(Make(built), int32_t(built.size()), c);
                // The line break ends editing and everything after it is dropped: "ab", a break
                // and "cd" leave "ab".
                if (r == u'\n' && m_LineKind == InputLineKind::MultiLineSubmit)
                {
                    m_Value = Make(built);
                    m_TouchKeyboard->set_text(m_Value);
                    HandleDeselect(nullptr);
                    return;
                }
                if (r != 0)
                    built.push_back(r);
            }
            // A limit of 0 means no limit. The cut comes after filtering, so refused characters do
            // not use it up: with limit 3 and "a" refused, "a1234" is cut from "1234".
            if (m_CharacterLimit > 0 && int32_t(built.size()) > m_CharacterLimit)
                built.resize(CutPoint(built, size_t(m_CharacterLimit)));
            m_Value = Make(built);
            SetAnchor(int32_t(built.size()));
            SetFocus(int32_t(built.size()));
            // Written back only when filtering or the limit changed something; otherwise the
            // keyboard already shows this text.
            if (std::u16string_view(built) != incoming)
                m_TouchKeyboard->set_text(m_Value);
            NotifyValueChanged();
            RefreshLabel();
        }
    }
    if (m_TouchKeyboard->get_done())
    {
        // Has to come before HandleDeselect, because EndEditing decides by this flag whether to
        // restore the old text.
        if (m_TouchKeyboard->get_wasCanceled())
            m_Canceled = true;
        HandleDeselect(nullptr);
    }
}

void InputField::BeginEditing()
{
    EventSystem* system = EventSystem::GetCurrent();
    // Without an event system no session starts and m_Editing stays false; LateRefresh clears the
    // request all the same.
    if (!Object::op_Implicit(system))
        return;
    if (!Object::op_Equality(system->GetSelectedObject(), get_gameObject()))
        system->SelectObject(get_gameObject(), system->GetCachedEventData());
    if (HasScreenKeyboard())
    {
        TouchScreenKeyboard::set_hideInput(ShouldHideNativeInput());
        const auto kind = TouchScreenKeyboardType(m_KeyboardKind);
        // A password opens the keyboard in its secure form and without autocorrection.
        m_TouchKeyboard = m_InputKind == InputKind::Password
            ? TouchScreenKeyboard::OpenSecure(m_Value, kind, false, IsMultiLine(), true)
            : TouchScreenKeyboard::OpenSecure(
                m_Value, kind, m_InputKind == InputKind::AutoCorrect, IsMultiLine(), false);
        MoveToEnd(false);
    }
    else
    {
        Input::set_imeCompositionMode(IMECompositionMode::On);
        OnFocusGained();
    }
    m_Editing = true;
    // The text a cancel goes back to. m_Canceled is reset here and not in EndEditing, so
    // WasCanceled still answers for the last session after it has ended.
    m_TextBeforeEdit = m_Value;
    m_Canceled = false;
    ShowCaret();
    RefreshLabel();
}

void InputField::EndEditing()
{
    // Makes repeated calls harmless: after Return has ended the session, the later deselect comes
    // through here again and does nothing. As m_Editing is cleared early, so does a call from an
    // end-edit handler.
    if (!m_Editing)
        return;
    m_FocusTransitionDone = false;
    m_Editing = false;
    if (Object::op_Implicit(m_Placeholder))
        m_Placeholder->set_enabled(Length(m_Value) == 0);
    if (Object::op_Implicit(m_TextGraphic) && CanInteractOf(this))
    {
        // Restored before NotifyEndEdit, so that the handlers run with the old text back in place.
        if (m_Canceled)
            SetText(m_TextBeforeEdit);
        if (m_TouchKeyboard != nullptr)
        {
            // Dropping the pointer as well matters: CanDrag refuses the pointer as long as it is
            // set.
            m_TouchKeyboard->set_active(false);
            m_TouchKeyboard = nullptr;
        }
        m_Anchor = m_Focus = 0;
        NotifyEndEdit();
        Input::set_imeCompositionMode(IMECompositionMode::Auto);
    }
    MarkCaretDirty();
}

void InputField::HandleSelect(EventData* eventData)
{
    Selectable::HandleSelect(eventData);
    if (ActivatesOnSelect())
        Activate();
}

void InputField::HandleDeselect(EventData* eventData)
{
    // Comes before the base call because it clears m_FocusTransitionDone; until then
    // ApplyVisualState turns any state into highlighted.
    EndEditing();
    Selectable::HandleDeselect(eventData);
}

void InputField::HandlePointerClick(PointerEventRecord* eventData)
{
    if (eventData != nullptr && eventData->GetButton() == PointerButton::Left)
        Activate();
}

void InputField::HandleSubmit(EventData* /*eventData*/)
{
    if (IsActiveComponent(this) && CanInteractOf(this) && !m_Editing)
        m_ActivatePending = true;
}

// A focused field shows the pressed look once, then highlighted until editing ends.
void InputField::ApplyVisualState(SelectableState state, bool instant)
{
    if (m_FocusTransitionDone)
        state = SelectableState::Highlighted;
    else if (state == SelectableState::Pressed)
        m_FocusTransitionDone = true;
    Selectable::ApplyVisualState(state, instant);
}

void InputField::HandleUpdateSelected(EventData* eventData)
{
    if (!m_Editing)
        return;
    bool consumed = false;
    TextInputPlatform& platform = TextInputPlatform::Current();
    // Takes all queued events in one go, reusing one record. When a key finishes editing, the loop
    // stops and the events behind it stay in the queue.
    while (platform.PopEvent(m_EventScratch))
    {
        if (m_EventScratch->m_RawType == kRawKeyPress)
        {
            consumed = true;
            if (HandleKey(m_EventScratch) == InputEditResult::Finish)
            {
                EndEditing();
                RefreshLabel();
                if (eventData != nullptr)
                    eventData->Use();
                return;
            }
        }
        else if (IsCommandEvent(m_EventScratch) && m_EventScratch->m_CommandName->Equals(kSelectAllCommand))
        {
            // SelectAll does not refresh the label, so the event is marked as consumed to get the
            // refresh after the loop.
            SelectAll();
            consumed = true;
        }
    }
    // One refresh serves all the events taken above.
    if (consumed)
        RefreshLabel();
    if (eventData != nullptr)
        eventData->Use();
}

// Keys with a command are handled in the switch and return; a case that breaks goes on to the
// character part below, where the event's character is typed.
InputEditResult InputField::HandleKey(KeyEventRecord* event)
{
    const int32_t platform = Platform();
    // The shortcut modifier depends on the platform. The same bit makes left and right move by
    // words.
    const int32_t shortcutBit = platform == 0 || platform == 1 || platform == 3 ? 8 : 2;
    const int32_t m = event->m_Modifiers;
    const bool shift = (m & kShift) != 0;
    const bool word = (m & shortcutBit) != 0;
    // Alt or Shift held as well makes it no shortcut: with shortcut bit 2, modifiers 2 and the C
    // key copy, while 2 + 4 = 6 goes on to type the event's character.
    const bool shortcutOnly = word && (m & (kAlt | kShift)) == 0;
    switch (event->m_KeyCode)
    {
    case kBackspace:
        DeleteBackward();
        return InputEditResult::Continue;
    case kDelete:
        DeleteForward();
        return InputEditResult::Continue;
    case kHome:
        MoveToStart(shift);
        return InputEditResult::Continue;
    case kEnd:
        MoveToEnd(shift);
        return InputEditResult::Continue;
    case kKeyA:
        if (!shortcutOnly)
            break;
        SelectAll();
        return InputEditResult::Continue;
    case kKeyC:
    case kKeyX:
        if (!shortcutOnly)
            break;
        // A password never leaves the field.
        SetClipboard(m_InputKind == InputKind::Password ? managed::String::Empty() : GetSelectedText());
        // The copy above has to come first, since the deletion removes the selected text. A cut
        // deletes in a password field too.
        if (event->m_KeyCode == kKeyX)
        {
            DeleteSelection();
            NotifyValueChanged();
            RefreshLabel();
        }
        return InputEditResult::Continue;
    case kKeyV:
        if (!shortcutOnly)
            break;
        // Goes through the virtual entry point, so a derived type's own handling of added text
        // also sees pasted text.
        AppendTextOf(this, GetClipboard());
        return InputEditResult::Continue;
    case kLeft:
        MoveLeft(shift, word);
        return InputEditResult::Continue;
    case kRight:
        MoveRight(shift, word);
        return InputEditResult::Continue;
    case kUp:
        MoveUp(shift, true);
        return InputEditResult::Continue;
    case kDown:
        MoveDown(shift, true);
        return InputEditResult::Continue;
    case kReturn:
    case kKeypadEnter:
        // Single-line and submitting fields end here without typing a break; the remaining kind
        // goes on to type it.
        if (m_LineKind != InputLineKind::MultiLineNewline)
            return InputEditResult::Finish;
        break;
    case kEscape:
        m_Canceled = true;
        return InputEditResult::Finish;
    default:
        break;
    }
    char16_t c = event->m_Character;
    if (IsMultiLine())
    {
        // Keeps line feed as the one line break character typed into the text.
        if (c == u'\r' || c == 3)
            c = u'\n';
    }
    else
    {
        // A single-line field swallows tabs and line breaks here; IsDisplayable would accept the
        // tab and the line feed.
        if (c == u'\t' || c == u'\n' || c == u'\r')
            return InputEditResult::Continue;
        if (c == 3)
            c = u'\n';
    }
    if (IsDisplayable(c))
        AppendCharacterOf(this, c);
    // A key that only feeds the input method brings no character, yet the composition may have
    // changed. ProcessEvent calls this method without the refresh HandleUpdateSelected does at its
    // end.
    if (c == 0 && CompositionLength() > 0)
        RefreshLabel();
    return InputEditResult::Continue;
}

// Without a label or font nothing is displayable: typing then does nothing instead of failing.
bool InputField::IsDisplayable(char16_t c)
{
    if (c == 127)
        return false;
    // Accepted without asking the font, which need not have a glyph for them.
    if (c == u'\t' || c == u'\n')
        return true;
    if (!Object::op_Implicit(m_TextGraphic))
        return false;
    Font* font = m_TextGraphic->GetFont();
    return Object::op_Implicit(font) && font->HasCharacter(uint16_t(c));
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    // Comes first because the length is taken just below and the label is refreshed from this
    // value.
    if (m_Value == nullptr)
        m_Value = managed::String::Empty();
    // The shown range starts as the whole text, before RefreshLabel runs.
    m_VisibleStart = 0;
    m_VisibleEnd = Length(m_Value);
    if (Object::op_Implicit(m_CaretRenderer))
        m_CaretRenderer->SetMaterial(Canvas::GetDefaultCanvasMaterial(), Graphic::GetWhiteTexture());
    if (Object::op_Implicit(m_TextGraphic))
    {
        // Created once and kept, so OnDisable can remove the very objects that were added here.
        // The methods are looked up by name with no parameters: renaming one means changing its
        // string as well.
        if (m_CaretDirtyCallback == nullptr)
        {
            m_CaretDirtyCallback = Events::EventAction<>::Create(
                this, managed::ClassOf<InputField>()->FindMethod("MarkCaretDirty", 0, managed::kSearchInstanceOnly));
            m_LabelRefreshCallback = Events::EventAction<>::Create(
                this, managed::ClassOf<InputField>()->FindMethod("RefreshLabel", 0, managed::kSearchInstanceOnly));
        }
        m_TextGraphic->AddVerticesDirtyListener(m_CaretDirtyCallback);
        m_TextGraphic->AddVerticesDirtyListener(m_LabelRefreshCallback);
        RefreshLabel();
    }
}

void InputField::OnDisable()
{
    m_BlinkRoutine = nullptr;
    // Ends an open session while the label's listeners are still attached, so disabling a field
    // during editing can also fire the end-edit event.
    EndEditing();
    // The callbacks are null if the field was never enabled with a label; then there is nothing to
    // remove.
    if (Object::op_Implicit(m_TextGraphic) && m_CaretDirtyCallback != nullptr)
    {
        m_TextGraphic->RemoveVerticesDirtyListener(m_CaretDirtyCallback);
        m_TextGraphic->RemoveVerticesDirtyListener(m_LabelRefreshCallback);
    }
    // Keep this after EndEditing, whose last step marks the caret dirty.
    CanvasRebuildQueue::Unregister(reinterpret_cast<CanvasElement*>(this));
    if (Object::op_Implicit(m_CaretRenderer))
        m_CaretRenderer->Clear();
    if (Object::op_Implicit(m_CaretMesh))
    {
        Object::DestroyImmediateNoAssets(m_CaretMesh);
        // Cleared so that enabling the field again does not find a destroyed mesh.
        m_CaretMesh = nullptr;
    }
    Selectable::OnDisable();
}
} // namespace RadirEngine::UI
