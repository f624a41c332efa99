/*
 * Turns each frame's input into widget events: axes and buttons go to the selected object, touches
 * or the mouse to what lies under the pointer. Tick samples the mouse position, WantsActivation
 * compares the last two samples, and OnActivate makes them equal and sets the selection. Process
 * sends the update event, then move, then submit and cancel, stopping this chain once an event is
 * used, and finishes with the pointer steps inherited from PointerModuleBase. The repeat timing of
 * held axes lives in fields that SendMoveEventToSelectedObject updates.
 */
#include "ScriptApi/Widgets/EventSystem/StandaloneInputModule.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

void StandaloneInputModule::Construct()
{
    PointerModuleBase::Construct();
    m_HorizontalAxis = managed::String::NewFromUTF8("Horizontal");
    m_VerticalAxis = managed::String::NewFromUTF8("Vertical");
    m_SubmitButton = managed::String::NewFromUTF8("Submit");
    m_CancelButton = managed::String::NewFromUTF8("Cancel");
    // Ten actions a second means 0.1 seconds between repeats of a held axis, after a first wait of
    // 0.5 seconds.
    m_InputActionsPerSecond = 10.0f;
    m_RepeatDelay = 0.5f;
}

void StandaloneInputModule::Tick()
{
    // The old sample is saved before the new one is read; in the other order both would be equal
    // and mouse movement would never be seen.
    m_LastMousePosition = m_MousePosition;
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = {mouse.x, mouse.y};
}

bool StandaloneInputModule::IsSupported()
{
    return m_ForceModuleActive || Input::get_mousePresent() || Input::IsTouchSupported();
}

bool StandaloneInputModule::WantsActivation()
{
    // The base's refusal wins even over m_ForceModuleActive.
    if (!InputModuleBase::WantsActivation())
        return false;
    // Any one sign of input is enough. The |= operator does not short-circuit, so every input
    // below is queried on each call.
    bool wants = m_ForceModuleActive;
    wants |= Input::GetButtonDown(m_SubmitButton);
    wants |= Input::GetButtonDown(m_CancelButton);
    wants |= !Mathf::NearlyEqual(Input::GetAxisRaw(m_HorizontalAxis), 0.0f);
    wants |= !Mathf::NearlyEqual(Input::GetAxisRaw(m_VerticalAxis), 0.0f);
    // There is no threshold: any movement counts. From (10, 10) to (13, 14) the squared length is
    // 9 + 16 = 25.
    wants |= Vector2::SquaredLengthOf(Vector2::op_Subtraction(m_MousePosition, m_LastMousePosition)) > 0.0f;
    wants |= Input::GetMouseButtonDown(0);
    wants |= Input::get_touchCount() > 0;
    return wants;
}

void StandaloneInputModule::OnActivate()
{
    InputModuleBase::OnActivate();
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = {mouse.x, mouse.y};
    // Equal samples mean no movement is reported until a later Tick reads a different position.
    m_LastMousePosition = m_MousePosition;
    GameObject* toSelect = m_EventSystem->GetSelectedObject();
    // An existing selection is kept; the event system's first object serves when there is none.
    if (toSelect == nullptr)
        toSelect = m_EventSystem->GetFirstSelectedObject();
    m_EventSystem->SelectObject(toSelect, BaseEventDataOf(this));
}

void StandaloneInputModule::OnDeactivate()
{
    ClearSelection();
}

void StandaloneInputModule::Process()
{
    // A used update event holds back the navigation below, but not the pointer events at the end.
    bool used = SendUpdateEventToSelectedObject();
    if (m_EventSystem->GetSendsNavigation())
    {
        if (!used)
            used = SendMoveEventToSelectedObject();
        if (!used)
            SendSubmitEventToSelectedObject();
    }
    // The mouse is handled only in frames without touches, so one frame never feeds both.
    if (!ProcessTouchEvents())
        ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    GameObject* selected = m_EventSystem->GetSelectedObject();
    if (selected == nullptr)
        return false;
    EventData* data = BaseEventDataOf(this);
    EventDispatch::Dispatch<UpdateSelectedHandler>(selected, data, EventDispatch::get_updateSelectedHandler());
    // The used mark is how a handler tells Process to skip navigation this frame.
    return data->IsUsed();
}

Vector2 StandaloneInputModule::GetRawMoveVector()
{
    Vector2 move {Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis)};
    // Applied in the frame an axis button goes down, so a press counts in full: 0.2 becomes 1,
    // -0.2 becomes -1 and 0 stays 0. In other frames the raw value passes unchanged.
    const auto snap = [](float value) { return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : value); };
    if (Input::GetButtonDown(m_HorizontalAxis))
        move.x = snap(move.x);
    if (Input::GetButtonDown(m_VerticalAxis))
        move.y = snap(move.y);
    return move;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    // Unscaled time keeps the repeat rate steady when the game is slowed or paused through the
    // time scale.
    const float time = Time::get_unscaledTime();
    const Vector2 movement = GetRawMoveVector();
    if (Mathf::NearlyEqual(movement.x, 0.0f) && Mathf::NearlyEqual(movement.y, 0.0f))
    {
        // Letting go of both axes ends the run of moves, so the next one starts counting afresh.
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    bool allow = Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis);
    // Positive when the two directions are less than 90 degrees apart: after (1, 0), a move of (1,
    // 1) gives 1 and is similar, while (0, 1) gives 0 and is not. The zero vector before the first
    // move also gives 0.
    const bool similar = Vector2::DotProduct(movement, m_LastMoveVector) > 0.0f;
    if (!allow)
    {
        // A fresh press is allowed at once; held input has to wait. With the defaults, a move at 0
        // seconds repeats just after 0.5, because the count is 1, and then about every 0.1
        // seconds. A change to a direction that is not similar skips the long delay and waits only
        // the short interval.
        if (similar && m_ConsecutiveMoveCount == 1)
            allow = time > m_PrevActionTime + m_RepeatDelay;
        else
            allow = time > m_PrevActionTime + 1.0f / m_InputActionsPerSecond;
    }
    if (!allow)
        return false;
    NavigationEventData* data = NavigationEventDataOf(this, movement.x, movement.y, kDefaultDeadZone);
    // A direction of None sends no event and clears the count, but leaves the last action time and
    // vector as they were.
    if (data->GetMoveDirection() != MoveDirection::None)
    {
        EventDispatch::Dispatch<MoveHandler>(
            m_EventSystem->GetSelectedObject(), data, EventDispatch::get_moveHandler());
        // Similar moves lengthen the run; any other starts a new one at 1, which brings the long
        // delay back for the next repeat.
        m_ConsecutiveMoveCount = similar ? m_ConsecutiveMoveCount + 1 : 1;
        m_PrevActionTime = time;
        m_LastMoveVector = movement;
    }
    else
    {
        m_ConsecutiveMoveCount = 0;
    }
    return data->IsUsed();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    GameObject* selected = m_EventSystem->GetSelectedObject();
    if (selected == nullptr)
        return false;
    EventData* data = BaseEventDataOf(this);
    if (Input::GetButtonDown(m_SubmitButton))
        EventDispatch::Dispatch<SubmitHandler>(selected, data, EventDispatch::get_submitHandler());
    // Tested independently of submit: if both buttons go down in one frame, both events are sent
    // with the same data record.
    if (Input::GetButtonDown(m_CancelButton))
        EventDispatch::Dispatch<CancelHandler>(selected, data, EventDispatch::get_cancelHandler());
    return data->IsUsed();
}

void StandaloneInputModule::ProcessMouseEvent()
{
    MouseState* state = MouseStateOf(this);
    MouseButtonFrame* left = state->GetButtonEntry(PointerButton::Left)->m_EventData;
    // Press and release are separate tests, so a click that starts and ends within one frame gets
    // both steps, press first.
    const auto pressStep = [this](MouseButtonFrame* frame)
    {
        if (frame->PressedThisFrame())
            PressPointer(frame->buttonData, false);
        if (frame->ReleasedThisFrame())
            ReleasePointer(frame->buttonData, false);
    };
    pressStep(left);
    // Hover is processed once a frame, with the left button's record; the right and middle buttons
    // below get only the press, release and drag steps.
    ProcessMoveOf(this, left->buttonData);
    ProcessDragOf(this, left->buttonData);
    for (PointerButton button : {PointerButton::Right, PointerButton::Middle})
    {
        MouseButtonFrame* frame = state->GetButtonEntry(button)->m_EventData;
        pressStep(frame);
        ProcessDragOf(this, frame->buttonData);
    }
    PointerEventRecord* leftRecord = left->buttonData;
    // The frame's scroll is taken from the left button's record, and the search for a scroll
    // handler starts at the object under that pointer.
    if (!Mathf::NearlyEqual(Vector2::SquaredLengthOf(leftRecord->m_ScrollDelta), 0.0f))
    {
        GameObject* target
            = EventDispatch::FindHandlerUpward<ScrollHandler>(leftRecord->m_PointerCurrentRaycast.m_GameObject);
        EventDispatch::DispatchUpward<ScrollHandler>(target, leftRecord, EventDispatch::get_scrollHandler());
    }
}

RADIR_MANAGED_CLASS(StandaloneInputModule, PointerModuleBase, kWidgetsNamespace, "StandaloneInputModule")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Standalone Input Module">);
    RADIR_FIELD(m_PrevActionTime).Private();
    RADIR_FIELD(m_LastMoveVector).Private();
    RADIR_FIELD(m_ConsecutiveMoveCount).Private();
    RADIR_FIELD(m_LastMousePosition).Private();
    RADIR_FIELD(m_MousePosition).Private();
    RADIR_FIELD(m_HorizontalAxis).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_VerticalAxis).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_SubmitButton).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_CancelButton).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_InputActionsPerSecond).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_RepeatDelay).Private().Attribute<SerializeField>();
    // The former name lets data saved under it load into this field; the obsolete accessors read
    // and write the same flag.
    RADIR_FIELD(m_ForceModuleActive)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("m_AllowActivationOnMobileDevice");
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_inputMode).Obsolete<&StandaloneInputModule::kInputModeObsolete>();
    RADIR_METHOD(get_allowActivationOnMobileDevice);
    RADIR_METHOD(set_allowActivationOnMobileDevice);
    RADIR_METHOD(get_forceModuleActive);
    RADIR_METHOD(set_forceModuleActive);
    RADIR_METHOD(get_inputActionsPerSecond);
    RADIR_METHOD(set_inputActionsPerSecond);
    RADIR_METHOD(get_repeatDelay);
    RADIR_METHOD(set_repeatDelay);
    RADIR_METHOD(Tick).Override();
    RADIR_METHOD(IsSupported).Override();
    RADIR_METHOD(WantsActivation).Override();
    RADIR_METHOD(OnActivate).Override();
    RADIR_METHOD(OnDeactivate).Override();
    RADIR_METHOD(Process).Override();
    RADIR_METHOD(SendUpdateEventToSelectedObject).Private();
    RADIR_METHOD(SendMoveEventToSelectedObject).Private();
    RADIR_METHOD(SendSubmitEventToSelectedObject).Private();
    RADIR_METHOD(GetRawMoveVector).Private();
    RADIR_METHOD(ProcessMouseEvent).Private();
}
} // namespace RadirEngine::UI
