/*
 * Keeps one record per pointer id and turns touch and mouse input into pointer events. Each touch
 * goes through GetTouchPointerRecord, then press and release handling, then either move and drag
 * or removal of its record. Mouse input is gathered by GetMouseState into one shared MouseState
 * with a record for each of three buttons. Press, drag and release communicate through fields of
 * the record, so the order in which those fields are read, dispatched on and cleared matters
 * throughout.
 */
#include "ScriptApi/Widgets/EventSystem/PointerModuleBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <sstream>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Just the phases the code tests; a touch in another phase is neither pressed nor released by its
// phase.
enum TouchPhase : int32_t
{
    kBegan = 0,
    kEnded = 3,
    kCanceled = 4,
};
constexpr int32_t kIndirectTouch = 1;
} // namespace

void PointerModuleBase::Construct()
{
    InputModuleBase::Construct();
    m_PointerData = managed::Dictionary<int32_t, PointerEventRecord*>::New();
    m_MouseState = MouseState::New();
}

// Sets created to true only when this call added the record, which lets callers tell a pointer's
// first sighting from later ones. With create false an unknown id gives null and the dictionary is
// left alone.
PointerEventRecord* PointerModuleBase::GetPointerRecord(int32_t id, bool create, bool& created)
{
    created = false;
    PointerEventRecord* record = nullptr;
    if (m_PointerData->TryGetValue(id, record))
        return record;
    if (!create)
        return nullptr;
    record = PointerEventRecord::New(m_EventSystem);
    record->m_PointerId = id;
    m_PointerData->Add(id, record);
    created = true;
    return record;
}

PointerEventRecord* PointerModuleBase::GetLastPointerRecord(int32_t id)
{
    bool created = false;
    return GetPointerRecord(id, false, created);
}

// Removes by the id stored in the record, which must still be the key it was added under.
void PointerModuleBase::RemovePointerRecord(PointerEventRecord* record)
{
    m_PointerData->Remove(record->m_PointerId);
}

// Copies what the buttons of one mouse have in common. Press, drag and click fields are left
// alone, since each button tracks its own.
void PointerModuleBase::CopyPointerState(PointerEventRecord* from, PointerEventRecord* to)
{
    to->m_Position = from->m_Position;
    to->m_Delta = from->m_Delta;
    to->m_ScrollDelta = from->m_ScrollDelta;
    to->m_PointerCurrentRaycast = from->m_PointerCurrentRaycast;
    to->m_PointerEnter = from->m_PointerEnter;
}

ButtonFrameState PointerModuleBase::GetButtonFrameState(int32_t buttonIndex)
{
    const bool down = Input::GetMouseButtonDown(buttonIndex);
    const bool up = Input::GetMouseButtonUp(buttonIndex);
    // Tested first: a quick click can go down and up within one frame, and the single checks below
    // would report just half of it.
    if (down && up)
        return ButtonFrameState::PressedAndReleased;
    if (down)
        return ButtonFrameState::Pressed;
    if (up)
        return ButtonFrameState::Released;
    return ButtonFrameState::NotChanged;
}

// Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
// >= 100 and starts the drag; (6, 7) gives 85 and does not.
bool PointerModuleBase::ShouldStartDrag(
    Vector2 pressPosition, Vector2 currentPosition, float threshold, bool useThreshold)
{
    if (!useThreshold)
        return true;
    return Vector2::SquaredLengthOf(Vector2::op_Subtraction(pressPosition, currentPosition)) >= threshold * threshold;
}

void PointerModuleBase::FindCurrentHit(PointerEventRecord* record)
{
    m_EventSystem->RaycastAllRaycasters(record, m_RaycastResultCache);
    record->m_PointerCurrentRaycast = FindFirstHit(m_RaycastResultCache);
    // The cache is shared by all pointers and raycasters append to it, so hits left here would be
    // taken for the next pointer's.
    m_RaycastResultCache->Clear();
}

PointerEventRecord* PointerModuleBase::GetTouchPointerRecord(Touch touch, bool& pressed, bool& released)
{
    bool created = false;
    PointerEventRecord* record = GetPointerRecord(touch.m_FingerId, true, created);
    record->Reset();
    // A finger seen for the first time counts as pressed even if its began phase was missed.
    pressed = created || touch.m_Phase == kBegan;
    released = touch.m_Phase == kCanceled || touch.m_Phase == kEnded;
    if (created)
        record->m_Position = touch.m_Position;
    // Must come before the position is overwritten: stored (100, 50) and touch (104, 53) give a
    // delta of (4, 3). A press starts from zero.
    record->m_Delta = pressed ? Vector2::ZeroVector() : Vector2::op_Subtraction(touch.m_Position, record->m_Position);
    record->m_Position = touch.m_Position;
    record->m_Button = PointerButton::Left;
    FindCurrentHit(record);
    return record;
}

// Forwards to the overload with an id through a virtual call, so a derived class that overrides
// just that one is still reached.
MouseState* PointerModuleBase::GetMouseState()
{
    return managed::CallVirtual<static_cast<MouseState* (PointerModuleBase::*)(int32_t)>(
        &PointerModuleBase::GetMouseState)>(this, 0);
}

// Ignores the id. Refills and returns the same MouseState on every call, so a result kept by a
// caller changes with the next one.
MouseState* PointerModuleBase::GetMouseState(int32_t)
{
    bool created = false;
    PointerEventRecord* left = GetPointerRecord(kMouseLeftId, true, created);
    left->Reset();
    const Vector3 mouse = Input::get_mousePosition();
    const Vector2 position {mouse.x, mouse.y};
    // Without this, a new record's first delta would be measured from a position the mouse never
    // had.
    if (created)
        left->m_Position = position;
    left->m_Delta = Vector2::op_Subtraction(position, left->m_Position);
    left->m_Position = position;
    left->m_ScrollDelta = Input::get_mouseScrollDelta();
    left->m_Button = PointerButton::Left;
    FindCurrentHit(left);

    PointerEventRecord* right = GetPointerRecord(kMouseRightId, true, created);
    // Right and middle reuse the left record's hit, so one raycast serves all three buttons.
    CopyPointerState(left, right);
    right->m_Button = PointerButton::Right;
    PointerEventRecord* middle = GetPointerRecord(kMouseMiddleId, true, created);
    CopyPointerState(left, middle);
    middle->m_Button = PointerButton::Middle;

    m_MouseState->SetButtonState(PointerButton::Left, GetButtonFrameState(0), left);
    m_MouseState->SetButtonState(PointerButton::Right, GetButtonFrameState(1), right);
    m_MouseState->SetButtonState(PointerButton::Middle, GetButtonFrameState(2), middle);
    return m_MouseState;
}

void PointerModuleBase::ProcessMove(PointerEventRecord* record)
{
    UpdateHover(record, record->m_PointerCurrentRaycast.m_GameObject);
}

// Does nothing without movement. On the update that crosses the threshold, both the begin-drag and
// the first drag event are sent.
void PointerModuleBase::ProcessDrag(PointerEventRecord* record)
{
    if (!record->IsMoving())
        return;
    GameObject* dragTarget = record->m_PointerDrag;
    if (Object::op_Implicit(dragTarget) && !record->m_Dragging
        && ShouldStartDrag(record->m_PressPosition, record->m_Position,
            float(m_EventSystem->get_pixelDragThreshold()), record->m_UseDragThreshold))
    {
        EventDispatch::Dispatch<BeginDragHandler>(dragTarget, record, EventDispatch::get_beginDragHandler());
        record->m_Dragging = true;
    }
    // Reads the drag target again instead of the local, because the begin-drag handler may have
    // changed it.
    if (!record->m_Dragging || !Object::op_Implicit(record->m_PointerDrag))
        return;
    // A drag that belongs to another object than the press ends that press: its target gets
    // pointer-up and can no longer be clicked. If one object handles both, the press stays alive
    // during the drag.
    if (record->m_PointerPress != record->m_PointerDrag)
    {
        EventDispatch::Dispatch<PointerUpHandler>(
            record->m_PointerPress, record, EventDispatch::get_pointerUpHandler());
        record->m_EligibleForClick = false;
        record->SetPressTarget(nullptr);
        record->m_RawPointerPress = nullptr;
    }
    EventDispatch::Dispatch<DragHandler>(record->m_PointerDrag, record, EventDispatch::get_dragHandler());
}

// This and the two functions below are entry points that go through a virtual call, so overrides
// in derived classes run.
MouseState* PointerModuleBase::MouseStateOf(PointerModuleBase* module)
{
    return managed::CallVirtual<static_cast<MouseState* (PointerModuleBase::*)()>(&PointerModuleBase::GetMouseState)>(
        module);
}

void PointerModuleBase::ProcessMoveOf(PointerModuleBase* module, PointerEventRecord* record)
{
    managed::CallVirtual<&PointerModuleBase::ProcessMove>(module, record);
}

void PointerModuleBase::ProcessDragOf(PointerModuleBase* module, PointerEventRecord* record)
{
    managed::CallVirtual<&PointerModuleBase::ProcessDrag>(module, record);
}

void PointerModuleBase::ClearSelection()
{
    EventData* baseData = BaseEventDataOf(this);
    // Hover has to be undone while the records still exist; after Clear nothing would know which
    // objects to leave.
    m_PointerData->ForEach([this](int32_t, PointerEventRecord* record) { UpdateHover(record, nullptr); });
    m_PointerData->Clear();
    m_EventSystem->SelectObject(nullptr, baseData);
}

// Keeps the selection when the nearest select handler at or above the given object is the selected
// one, as with a press on a child of it. Otherwise it clears the selection and leaves choosing a
// new one to others.
void PointerModuleBase::DeselectIfSelectionChanged(GameObject* currentOverGo, EventData* pointerEvent)
{
    GameObject* selectHandler = EventDispatch::FindHandlerUpward<SelectHandler>(currentOverGo);
    if (!Object::SameEngineObject(selectHandler, m_EventSystem->GetSelectedObject()))
        m_EventSystem->SelectObject(nullptr, pointerEvent);
}

// An id without a record gives false, and asking does not create one.
bool PointerModuleBase::IsPointerOverObject(int32_t pointerId)
{
    PointerEventRecord* record = GetLastPointerRecord(pointerId);
    return record != nullptr && Object::op_Implicit(record->m_PointerEnter);
}

managed::String* PointerModuleBase::Describe()
{
    std::ostringstream text;
    text << "<b>Pointer Input Module of type: </b>" << GetClass()->GetFullName() << "\n";
    m_PointerData->ForEach(
        [&text](int32_t id, PointerEventRecord* record)
        {
            if (record == nullptr)
                return;
            text << "<B>Pointer:</b> " << id << "\n" << record->DescribeText() << "\n";
        });
    return managed::String::NewFromUTF8(text.str().c_str());
}

// Returns whether there are touches at all, counting the indirect ones the loop skips.
bool PointerModuleBase::ProcessTouchEvents()
{
    for (int32_t i = 0; i < Input::get_touchCount(); ++i)
    {
        const Touch touch = Input::GetTouch(i);
        if (touch.m_Type == kIndirectTouch)
            continue;
        bool pressed = false;
        bool released = false;
        PointerEventRecord* record = GetTouchPointerRecord(touch, pressed, released);
        // Runs before move and drag, so a new press has its drag target and press position in
        // place when ProcessDrag reads them.
        ProcessTouchPress(record, pressed, released);
        if (!released)
        {
            ProcessMoveOf(this, record);
            ProcessDragOf(this, record);
        }
        else
        {
            // The finger is gone. If its id is used again, a new record is created and counts as a
            // press.
            RemovePointerRecord(record);
        }
    }
    return Input::get_touchCount() > 0;
}

void PointerModuleBase::ProcessTouchPress(PointerEventRecord* record, bool pressed, bool released)
{
    // Not exclusive: a touch that begins and ends in one update gets both, press first.
    if (pressed)
        PressPointer(record, true);
    if (released)
        ReleasePointer(record, true);
}

void PointerModuleBase::PressPointer(PointerEventRecord* record, bool touch)
{
    GameObject* over = record->m_PointerCurrentRaycast.m_GameObject;
    record->m_EligibleForClick = true;
    record->m_Delta = Vector2::ZeroVector();
    record->m_Dragging = false;
    record->m_UseDragThreshold = true;
    record->m_PressPosition = record->m_Position;
    record->m_PointerPressRaycast = record->m_PointerCurrentRaycast;
    // Runs before the pointer-down event, so a selection made by its handler is not cleared here.
    DeselectIfSelectionChanged(over, record);
    // A touch has no hover phase before it lands, so the enter events are sent now, ahead of
    // pointer-down.
    if (touch && record->m_PointerEnter != over)
    {
        UpdateHover(record, over);
        record->m_PointerEnter = over;
    }

    GameObject* pressed
        = EventDispatch::DispatchUpward<PointerDownHandler>(over, record, EventDispatch::get_pointerDownHandler());
    // An object that handles clicks but not pointer-down still becomes the press target;
    // ReleasePointer could not match it to a click otherwise.
    if (pressed == nullptr)
        pressed = EventDispatch::FindHandlerUpward<PointerClickHandler>(over);
    const float time = Time::get_unscaledTime();
    // Must precede SetPressTarget, which overwrites m_LastPointerPress. The release moved the
    // former target there, so pressing it again inside the window turns a count of 1 into 2; a gap
    // of exactly kMultiClickSeconds restarts at 1.
    if (pressed == record->m_LastPointerPress)
        record->m_ClickCount = time - record->m_ClickTime < kMultiClickSeconds ? record->m_ClickCount + 1 : 1;
    else
        record->m_ClickCount = 1;
    record->SetPressTarget(pressed);
    record->m_RawPointerPress = over;
    record->m_ClickTime = time;

    record->m_PointerDrag = EventDispatch::FindHandlerUpward<DragHandler>(over);
    if (Object::op_Implicit(record->m_PointerDrag))
    {
        // Sent on every press that finds a drag target, before the threshold is checked, so the
        // target may hear this and never get a begin-drag.
        EventDispatch::Dispatch<InitializeDragHandler>(
            record->m_PointerDrag, record, EventDispatch::get_initializeDragHandler());
    }
}

// Sends pointer-up, then a click or a drop, then end-drag, clearing fields between the steps.
// Press and drag targets are still set while the click or drop handlers run.
void PointerModuleBase::ReleasePointer(PointerEventRecord* record, bool touch)
{
    GameObject* over = record->m_PointerCurrentRaycast.m_GameObject;
    EventDispatch::Dispatch<PointerUpHandler>(record->m_PointerPress, record, EventDispatch::get_pointerUpHandler());
    GameObject* clickTarget = EventDispatch::FindHandlerUpward<PointerClickHandler>(over);
    // Saved now because m_Dragging and m_PointerDrag are cleared below.
    const bool dragged = Object::op_Implicit(record->m_PointerDrag) && record->m_Dragging;
    // A click beats a drop.
    if (record->m_PointerPress == clickTarget && record->m_EligibleForClick)
    {
        // The press target must also be the click handler under the pointer now, so releasing over
        // a different handler does not click.
        EventDispatch::Dispatch<PointerClickHandler>(
            record->m_PointerPress, record, EventDispatch::get_pointerClickHandler());
    }
    else if (dragged)
    {
        EventDispatch::DispatchUpward<DropHandler>(over, record, EventDispatch::get_dropHandler());
    }
    record->m_EligibleForClick = false;
    // Also moves the target into m_LastPointerPress, which the next press reads for its click
    // count.
    record->SetPressTarget(nullptr);
    record->m_RawPointerPress = nullptr;
    if (dragged)
        EventDispatch::Dispatch<EndDragHandler>(record->m_PointerDrag, record, EventDispatch::get_endDragHandler());
    record->m_Dragging = false;
    record->m_PointerDrag = nullptr;
    if (touch)
    {
        // A lifted finger hovers over nothing, so exit is sent and the hovered object forgotten.
        EventDispatch::DispatchUpward<PointerExitHandler>(
            record->m_PointerEnter, record, EventDispatch::get_pointerExitHandler());
        record->m_PointerEnter = nullptr;
    }
    else if (over != record->m_PointerEnter)
    {
        // Other pointers stay on screen after release. If the hit differs from the hovered object,
        // hover is dropped entirely and built again for the object now hit.
        UpdateHover(record, nullptr);
        UpdateHover(record, over);
    }
}

RADIR_MANAGED_CLASS(PointerModuleBase, InputModuleBase, kWidgetsNamespace, "PointerModuleBase")
{
    builder.Abstract();
    RADIR_FIELD(m_PointerData).Private();
    RADIR_FIELD(m_MouseState).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    // Both overloads are registered under one name; the casts pick which function each entry binds
    // to.
    RADIR_METHOD_AS("GetMouseState", static_cast<MouseState* (PointerModuleBase::*)()>(&PointerModuleBase::GetMouseState))
        .Family()
        .Virtual();
    RADIR_METHOD_AS(
        "GetMouseState", static_cast<MouseState* (PointerModuleBase::*)(int32_t)>(&PointerModuleBase::GetMouseState))
        .Family()
        .Virtual();
    RADIR_METHOD(ProcessMove).Family().Virtual();
    RADIR_METHOD(ProcessDrag).Family().Virtual();
    RADIR_METHOD(IsPointerOverObject).Override();
    RADIR_METHOD(Describe).Override();
    RADIR_METHOD(GetLastPointerRecord).Family();
    RADIR_METHOD(RemovePointerRecord).Family();
    RADIR_METHOD(CopyPointerState).Family();
    RADIR_METHOD(GetButtonFrameState).Family();
    RADIR_METHOD(ShouldStartDrag);
    RADIR_METHOD(ClearSelection).Family();
    RADIR_METHOD(DeselectIfSelectionChanged).Family();
}
} // namespace RadirEngine::UI
