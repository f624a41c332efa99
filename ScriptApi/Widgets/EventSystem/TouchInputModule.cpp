/*
 * Feeds touches to the shared pointer steps or, on a device without touch support, plays the left
 * mouse button as a single touch. Process asks UseFakeInput each time and takes one path or the
 * other; Describe follows the same choice when it prints the records. Tick keeps the last two
 * mouse positions for WantsActivation, which compares them when input is faked.
 */
#include "ScriptApi/Widgets/EventSystem/TouchInputModule.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <sstream>

namespace RadirEngine::UI
{
void TouchInputModule::Tick()
{
    // Must come before the new read, or the two positions would always match.
    m_LastMousePosition = m_MousePosition;
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = {mouse.x, mouse.y};
}

bool TouchInputModule::IsSupported()
{
    return m_ForceModuleActive || Input::IsTouchSupported();
}

bool TouchInputModule::WantsActivation()
{
    if (!InputModuleBase::WantsActivation())
        return false;
    // Forcing skips the input tests below, but not the base's refusal above.
    if (m_ForceModuleActive)
        return true;
    if (UseFakeInput())
    {
        // Without touch support, a left press or any mouse movement at all stands for the wish to
        // activate.
        return Input::GetMouseButtonDown(0)
            || Vector2::SquaredLengthOf(Vector2::op_Subtraction(m_MousePosition, m_LastMousePosition)) > 0.0f;
    }
    return Input::get_touchCount() > 0;
}

void TouchInputModule::OnDeactivate()
{
    ClearSelection();
}

void TouchInputModule::Process()
{
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

void TouchInputModule::FakeTouches()
{
    MouseButtonFrame* frame = MouseStateOf(this)->GetButtonEntry(PointerButton::Left)->m_EventData;
    PointerEventRecord* record = frame->buttonData;
    // A touch that has just begun has not moved yet, so the mouse's travel up to the press is
    // dropped.
    if (frame->PressedThisFrame())
        record->m_Delta = Vector2::ZeroVector();
    // Runs every frame, held or not, so the release is still delivered in the frame the button
    // goes up. Move and drag follow only while the button is down, as a lifted finger neither
    // hovers nor drags.
    ProcessTouchPress(record, frame->PressedThisFrame(), frame->ReleasedThisFrame());
    if (Input::GetMouseButton(0))
    {
        ProcessMoveOf(this, record);
        ProcessDragOf(this, record);
    }
}

managed::String* TouchInputModule::Describe()
{
    std::ostringstream text;
    text << (UseFakeInput() ? "Input: Faked" : "Input: Touch");
    if (UseFakeInput())
    {
        // The lookup may find no record for the left button; then only the heading is printed.
        if (PointerEventRecord* record = GetLastPointerRecord(kMouseLeftId))
            text << "\n" << record->DescribeText();
    }
    else
    {
        // Each entry prints its id and then its text; a null record leaves an empty line.
        m_PointerData->ForEach([&text](int32_t id, PointerEventRecord* record)
            { text << "\n" << id << "\n" << (record != nullptr ? record->DescribeText() : std::string()); });
    }
    return managed::String::NewFromUTF8(text.str().c_str());
}

RADIR_MANAGED_CLASS(TouchInputModule, PointerModuleBase, kWidgetsNamespace, "TouchInputModule")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Touch Input Module">);
    builder.AddAttribute<managed::ObsoleteAttribute>(&managed::MakeObsolete<&TouchInputModule::kObsolete>);
    RADIR_FIELD(m_LastMousePosition).Private();
    RADIR_FIELD(m_MousePosition).Private();
    RADIR_FIELD(m_ForceModuleActive)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("m_AllowActivationOnStandalone");
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_allowActivationOnStandalone);
    RADIR_METHOD(set_allowActivationOnStandalone);
    RADIR_METHOD(get_forceModuleActive);
    RADIR_METHOD(set_forceModuleActive);
    RADIR_METHOD(Tick).Override();
    RADIR_METHOD(IsSupported).Override();
    RADIR_METHOD(WantsActivation).Override();
    RADIR_METHOD(OnDeactivate).Override();
    RADIR_METHOD(Process).Override();
    RADIR_METHOD(Describe).Override();
}
} // namespace RadirEngine::UI
