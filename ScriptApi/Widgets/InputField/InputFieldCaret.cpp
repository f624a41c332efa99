/*
 * Moves the two stored ends of the selection, m_Anchor and m_Focus, in answer to keys and the
 * pointer. Key movements work out a target index and store it through SetAnchor and SetFocus,
 * which pass it on to ClampPosition. Vertical moves and pointer hits first ask a text generator
 * for its lines and characters; a pointer hit gives an index into the shown text, so
 * m_VisibleStart has to be added before it is stored. A drag that leaves the label starts one
 * coroutine that goes on extending the selection. Left, right, up and down do not refresh the
 * label, so their callers must.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/InputField/InputFieldText.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <algorithm>

// Caret and selection positions, their movements, line queries and the pointer.
namespace RadirEngine::UI
{
using RadirEngine::Object;
using namespace InputFieldText;

namespace
{
// Other punctuation counts as part of a word: "a-b" is one word to the word jumps.
bool IsSeparator(char16_t c)
{
    return std::find(std::begin(InputField::kSeparators), std::end(InputField::kSeparators), c)
        != std::end(InputField::kSeparators);
}

} // namespace

float InputField::LabelPixelsPerUnit()
{
    const float ppu = m_TextGraphic->PixelsPerUnit();
    return ppu > 0.0f ? ppu : 1.0f;
}

// Asked anew at each call, so GetCaretIndex and GetFocusIndex can change between two calls while
// the stored fields stay the same.
int32_t InputField::CompositionLength()
{
    return Length(Input::get_compositionString());
}

// Callers may pass an index outside the text, such as the -1 that MoveLeft computes at the start;
// the field is written first and then corrected in place through the reference.
void InputField::SetAnchor(int32_t value)
{
    m_Anchor = value;
    ClampPosition(m_Anchor);
}

void InputField::SetFocus(int32_t value)
{
    m_Focus = value;
    ClampPosition(m_Focus);
}

void InputField::SetCaretPosition(int32_t value)
{
    SetSelectionAnchorPosition(value);
    SetSelectionFocusPosition(value);
}

// Ignored while the input method composes. Positions read from outside then include the
// composition's length and the stored field does not, so a write is taken only when both count
// alike.
void InputField::SetSelectionAnchorPosition(int32_t value)
{
    if (CompositionLength() == 0)
        SetAnchor(value);
}

void InputField::SetSelectionFocusPosition(int32_t value)
{
    if (CompositionLength() == 0)
        SetFocus(value);
}

// The focus goes to the start, not the end. For "abc" the anchor is 3 and the focus 0, so
// extending right by one afterwards leaves "bc" selected.
void InputField::SelectAll()
{
    SetAnchor(Length(m_Value));
    SetFocus(0);
}

// Refreshes the label itself, as MoveToEnd does. With extend the anchor stays put and only the
// focus moves.
void InputField::MoveToStart(bool extend)
{
    if (extend)
        SetFocus(0);
    else
    {
        SetAnchor(0);
        SetFocus(GetCaretIndex());
    }
    RefreshLabel();
}

void InputField::MoveToEnd(bool extend)
{
    const int32_t length = Length(m_Value);
    if (extend)
        SetFocus(length);
    else
    {
        SetAnchor(length);
        SetFocus(GetCaretIndex());
    }
    RefreshLabel();
}

void InputField::MoveLeft(bool extend, bool word)
{
    // A plain move with a selection only collapses it to its left end, even for a word move: with
    // ends 2 and 5 the caret lands on 2, not 1.
    if (HasSelection() && !extend)
    {
        const int32_t p = std::min(GetCaretIndex(), GetFocusIndex());
        SetFocus(p);
        SetAnchor(p);
        return;
    }
    // This is -1 when the caret is at the start; SetAnchor and SetFocus leave it to ClampPosition
    // to deal with that.
    const int32_t p = word ? PreviousWordStart() : GetFocusIndex() - 1;
    if (!extend)
        SetAnchor(p);
    SetFocus(p);
}

void InputField::MoveRight(bool extend, bool word)
{
    // Mirrors MoveLeft: ends 2 and 5 collapse to 5, without a further step to 6.
    if (HasSelection() && !extend)
    {
        const int32_t p = std::max(GetCaretIndex(), GetFocusIndex());
        SetFocus(p);
        SetAnchor(p);
        return;
    }
    const int32_t p = word ? NextWordStart() : GetFocusIndex() + 1;
    if (!extend)
        SetAnchor(p);
    SetFocus(p);
}

// Unlike left and right, a collapsed selection still moves a line.
void InputField::MoveUp(bool extend, bool toFirst)
{
    if (HasSelection() && !extend)
    {
        const int32_t p = std::min(GetCaretIndex(), GetFocusIndex());
        SetFocus(p);
        SetAnchor(p);
    }
    // The focus is read after the collapse above, so the line is counted from the selection's
    // earlier end. A single-line field has no line above and goes to the text's start.
    const int32_t p = IsMultiLine() ? CharacterAbove(GetFocusIndex(), toFirst) : 0;
    if (!extend)
        SetAnchor(p);
    SetFocus(p);
}

void InputField::MoveDown(bool extend, bool toLast)
{
    // Collapses to the later end and then still goes one line down from there. In a single-line
    // field the target is the end of the text.
    if (HasSelection() && !extend)
    {
        const int32_t p = std::max(GetCaretIndex(), GetFocusIndex());
        SetFocus(p);
        SetAnchor(p);
    }
    const int32_t p = IsMultiLine() ? CharacterBelow(GetFocusIndex(), toLast) : Length(m_Value);
    if (!extend)
        SetAnchor(p);
    SetFocus(p);
}

// Returns the index after the first separator found beyond the character at the caret. In "ab, cd"
// a jump from 0 stops at 3, just after the comma; the next one skips the space at 3, finds no
// further separator and ends at 6.
int32_t InputField::NextWordStart()
{
    const std::u16string_view text = View(m_Value);
    const auto n = int32_t(text.size());
    const int32_t f = GetFocusIndex();
    if (f + 1 >= n)
        return n;
    for (int32_t i = f + 1; i < n; ++i)
    {
        if (IsSeparator(text[size_t(i)]))
            return i + 1;
    }
    return n;
}

// The search skips the character right before the caret, so repeated jumps pass a separator that
// ends the previous word.
int32_t InputField::PreviousWordStart()
{
    const std::u16string_view text = View(m_Value);
    const int32_t f = GetFocusIndex();
    if (f - 2 < 0)
        return 0;
    // Starting two back, a jump in "ab cd" goes from 5 to 3 and then from 3 to 0. The upper bound
    // keeps the index inside the text, since the focus index includes the composition's length and
    // may lie beyond it.
    for (int32_t i = std::min(f - 2, int32_t(text.size()) - 1); i >= 0; --i)
    {
        if (IsSeparator(text[size_t(i)]))
            return i + 1;
    }
    return 0;
}

int32_t InputField::LineOfCharacter(int32_t index, TextGenerator* generator)
{
    managed::List<UILineInfo>* lines = generator->Lines();
    const int32_t count = lines->get_Count();
    for (int32_t i = 0; i < count - 1; ++i)
    {
        if (index < lines->get_Item(i + 1).startCharIdx)
            return i;
    }
    return count - 1;
}

int32_t InputField::LineStartIndex(TextGenerator* generator, int32_t line)
{
    managed::List<UILineInfo>* lines = generator->Lines();
    if (lines->get_Count() == 0)
        return 0;
    return lines->get_Item(std::clamp(line, 0, lines->get_Count() - 1)).startCharIdx;
}

int32_t InputField::LineEndIndex(TextGenerator* generator, int32_t line)
{
    managed::List<UILineInfo>* lines = generator->Lines();
    line = std::max(line, 0);
    if (line + 1 < lines->get_Count())
        return lines->get_Item(line + 1).startCharIdx - 1;
    return generator->VisibleCharacterCount();
}

// Keeps the column by horizontal position, not by character count: it takes the first character of
// the line above whose cursor x is at or right of the current one. If that line is too short, its
// end is the answer.
int32_t InputField::CharacterAbove(int32_t index, bool toFirst)
{
    TextGenerator* g = GetInputTextGenerator();
    managed::List<UICharInfo>* characters = g->Characters();
    // The generator has no position for such an index, so there is no column to keep and the caret
    // goes to the start.
    if (index > g->VisibleCharacterCount() || index >= characters->get_Count())
        return 0;
    const float x = characters->get_Item(index).cursorPos.x;
    const int32_t line = LineOfCharacter(index, g);
    // On the first line toFirst chooses between jumping to the text's start and staying put.
    if (line <= 0)
        return toFirst ? 0 : index;
    managed::List<UILineInfo>* lines = g->Lines();
    const int32_t end = lines->get_Item(line).startCharIdx - 1;
    for (int32_t i = lines->get_Item(line - 1).startCharIdx; i < end && i < characters->get_Count(); ++i)
    {
        if (characters->get_Item(i).cursorPos.x >= x)
            return i;
    }
    return end;
}

int32_t InputField::CharacterBelow(int32_t index, bool toLast)
{
    TextGenerator* g = GetInputTextGenerator();
    managed::List<UICharInfo>* characters = g->Characters();
    // Unlike in CharacterAbove, an index equal to the visible count already leaves here: nothing
    // lies below the end, so the answer is the text's length.
    if (index >= g->VisibleCharacterCount() || index >= characters->get_Count())
        return Length(m_Value);
    const float x = characters->get_Item(index).cursorPos.x;
    const int32_t line = LineOfCharacter(index, g);
    managed::List<UILineInfo>* lines = g->Lines();
    if (line + 1 >= lines->get_Count())
        return toLast ? Length(m_Value) : index;
    const int32_t end = LineEndIndex(g, line + 1);
    for (int32_t i = lines->get_Item(line + 1).startCharIdx; i < end && i < characters->get_Count(); ++i)
    {
        if (characters->get_Item(i).cursorPos.x >= x)
            return i;
    }
    return end;
}

// Heights grow upwards, so later lines have smaller topY values. Returns -1 for a point above the
// first line and the line count for one below the last; CharacterAtPoint turns these into the
// first and last positions.
int32_t InputField::LineAtHeight(Vector2 point, TextGenerator* generator)
{
    if (!IsMultiLine())
        return 0;
    const float y = point.y * LabelPixelsPerUnit();
    float previousBottom = 0.0f;
    managed::List<UILineInfo>* lines = generator->Lines();
    const int32_t count = lines->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const UILineInfo line = lines->get_Item(i);
        const float top = line.topY;
        const float bottom = top - float(line.height);
        // The point lies in the gap above this line and goes to the nearer one. With the previous
        // bottom at 20 and this top at 16 the border is 18: a height of 19 picks the previous
        // line, 17 this one.
        if (y > top)
            return y > (top + previousBottom) * 0.5f ? i - 1 : i;
        if (y > bottom)
            return i;
        previousBottom = bottom;
    }
    return count;
}

// The index counts from the start of the shown text, not of m_Value.
int32_t InputField::CharacterAtPoint(Vector2 point)
{
    TextGenerator* g = m_TextGraphic->GetGenerator();
    managed::List<UILineInfo>* lines = g->Lines();
    if (lines->get_Count() == 0)
        return 0;
    const int32_t line = LineAtHeight(point, g);
    if (line < 0)
        return 0;
    if (line >= lines->get_Count())
        return g->VisibleCharacterCount();
    const int32_t start = lines->get_Item(line).startCharIdx;
    const int32_t end = LineEndIndex(g, line);
    // The generator measures in pixels and the point is in label units, so x positions and widths
    // are divided by this.
    const float ppu = LabelPixelsPerUnit();
    managed::List<UICharInfo>* characters = g->Characters();
    const int32_t visible = std::min(g->VisibleCharacterCount(), characters->get_Count());
    for (int32_t i = start; i < end && i < visible; ++i)
    {
        const UICharInfo info = characters->get_Item(i);
        const float cx = info.cursorPos.x / ppu;
        const float w = info.charWidth / ppu;
        // Compares the distances to the character's left and right edges. For a character at 10
        // with width 8, a point at 13 (3 against 5) puts the caret before it, while 15 (5 against
        // 3) moves on to the next. A point left of the line gets its first character.
        if (point.x - cx < cx + w - point.x)
            return i;
    }
    return end;
}

// Shared by the press and all three drag handlers. While the field holds a system keyboard,
// pointer selection is off.
bool InputField::CanDrag(PointerEventRecord* eventData)
{
    return IsActiveComponent(this) && CanInteractOf(this) && eventData->GetButton() == PointerButton::Left
        && Object::op_Implicit(m_TextGraphic) && m_TouchKeyboard == nullptr;
}

Vector2 InputField::PointerInLabel(PointerEventRecord* eventData)
{
    Vector2 local {0.0f, 0.0f};
    RectTransformUtility::ScreenPointToLocalPoint(
        m_TextGraphic->GetRectTransform(), eventData->GetPosition(), eventData->GetPressCamera(), &local);
    return local;
}

// Without a current event system there is nothing to select in: the press does nothing, where
// script code would have failed on the missing system.
void InputField::HandlePointerDown(PointerEventRecord* eventData)
{
    if (!CanDrag(eventData))
        return;
    EventSystem* system = EventSystem::GetCurrent();
    if (!Object::op_Implicit(system))
        return;
    system->SelectObject(get_gameObject(), eventData);
    // Read before the rest of the press is handled. The press that first focuses a field finds
    // this false and leaves the caret to BeginEditing; a press during editing places the caret.
    const bool wasEditing = m_Editing;
    Selectable::HandlePointerDown(eventData);
    if (HasScreenKeyboard() && (m_TouchKeyboard == nullptr || !m_TouchKeyboard->get_active()))
    {
        HandleSelect(eventData);
        return;
    }
    if (wasEditing)
    {
        const int32_t p = CharacterAtPoint(PointerInLabel(eventData)) + m_VisibleStart;
        SetAnchor(p);
        SetFocus(p);
    }
    RefreshLabel();
    eventData->Use();
}

void InputField::HandleBeginDrag(PointerEventRecord* eventData)
{
    if (CanDrag(eventData))
        m_DragActive = true;
}

void InputField::HandleEndDrag(PointerEventRecord* eventData)
{
    if (CanDrag(eventData))
        m_DragActive = false;
}

void InputField::HandleDrag(PointerEventRecord* eventData)
{
    if (!CanDrag(eventData))
        return;
    // Only the focus follows the pointer; the anchor stays where the press left it. With
    // m_VisibleStart at 12, shown character 3 is text index 15.
    SetFocus(CharacterAtPoint(PointerInLabel(eventData)) + m_VisibleStart);
    MarkCaretDirty();
    m_DragOutside = !RectTransformUtility::RectangleContainsScreenPoint(
        m_TextGraphic->GetRectTransform(), eventData->GetPosition(), eventData->GetPressCamera());
    // One routine at a time, though drag events keep coming. The routine holds this same event
    // record and reads the pointer position from it at each step.
    if (m_DragOutside && m_DragRoutine == nullptr)
    {
        m_DragRoutine = StartCoroutine(DragOutsideRoutine(eventData));
    }
    eventData->Use();
}

managed::IEnumerator* InputField::DragOutsideRoutine(PointerEventRecord* eventData)
{
    auto* routine = managed::New<InputFieldDragScroll>();
    routine->owner = this;
    routine->eventData = eventData;
    return reinterpret_cast<managed::IEnumerator*>(routine);
}

bool InputField::DragOutsideStep(PointerEventRecord* eventData)
{
    if (!m_DragActive || !m_DragOutside || !Object::op_Implicit(m_TextGraphic))
    {
        // Clearing the handle lets HandleDrag start a new routine the next time the pointer leaves
        // the label.
        m_DragRoutine = nullptr;
        return false;
    }
    const Vector2 local = PointerInLabel(eventData);
    Rect r = m_TextGraphic->GetRectTransform()->get_rect();
    if (IsMultiLine())
    {
        // A multi-line field scrolls by lines and looks only at the height; a pointer that is
        // outside to the left or right moves nothing here. A single-line field looks only at the
        // sideways position and moves one character a step.
        if (local.y > r.GetMaxY())
            MoveUp(true, true);
        else if (local.y < r.m_YMin)
            MoveDown(true, true);
    }
    else
    {
        if (local.x < r.m_XMin)
            MoveLeft(true, false);
        else if (local.x > r.GetMaxX())
            MoveRight(true, false);
    }
    RefreshLabel();
    return true;
}

// Without a label or canvas the point comes back unchanged. In render mode 0 the screen point is
// used directly as a world point; the other modes need the canvas camera, and give (0, 0) when it
// is missing or the point misses the plane.
Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    Canvas* canvas = Object::op_Implicit(m_TextGraphic) ? m_TextGraphic->GetCanvas() : nullptr;
    if (!Object::op_Implicit(canvas))
        return screen;
    Transform* label = m_TextGraphic->get_transform();
    if (canvas->get_renderMode() == 0)
    {
        const Vector3 local = label->InverseTransformPoint({screen.x, screen.y, 0.0f});
        return {local.x, local.y};
    }
    Camera* camera = canvas->get_worldCamera();
    Vector3 world {};
    if (!Object::op_Implicit(camera)
        || !RectTransformUtility::ScreenPointToWorldPoint(m_TextGraphic->GetRectTransform(), screen, camera, &world))
        return {0.0f, 0.0f};
    const Vector3 local = label->InverseTransformPoint(world);
    return {local.x, local.y};
}

// The first call steps at once, before any wait. The owner is dropped at the end, so further calls
// return false.
bool InputFieldDragScroll::MoveNext()
{
    if (owner == nullptr || !owner->DragOutsideStep(eventData))
    {
        owner = nullptr;
        return false;
    }
    wait = WaitForSeconds::New(owner->IsMultiLine() ? 0.1f : 0.05f);
    return true;
}

void InputFieldDragScroll::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "Specified method is not supported.");
}
} // namespace RadirEngine::UI
