/*
 * Holds the parts of a pointer's record that need more than a plain read or write: setting up a
 * fresh record, moving the press target, finding the camera behind a hit, and printing the state
 * as text. New allocates and then runs Construct. The two camera getters share one helper and
 * differ only in which stored hit they pass, and Describe wraps DescribeText for scripts. The
 * registration at the end exposes the fields and methods to the scripting runtime.
 */
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <sstream>

namespace RadirEngine::UI
{
// Leaves the record idle: both hits cleared, not eligible for a click, not dragging. The id stays
// -1 until the owner assigns one, as PointerModuleBase::GetPointerRecord does straight after New.
void PointerEventRecord::Construct(EventSystem* eventSystem)
{
    EventData::Construct(eventSystem);
    // Each record gets its own list, so hover state is not shared between pointers.
    hovered = managed::List<GameObject*>::New();
    m_PointerCurrentRaycast = RaycastHitRecord::Cleared();
    m_PointerPressRaycast = RaycastHitRecord::Cleared();
    m_EligibleForClick = false;
    m_PointerId = -1;
    m_UseDragThreshold = true;
    m_Dragging = false;
    m_Button = PointerButton::Left;
}

// Allocation and construction are separate steps; a record that skipped Construct would lack its
// hovered list and its defaults.
PointerEventRecord* PointerEventRecord::New(EventSystem* eventSystem)
{
    auto* record = Events::AllocateObject<PointerEventRecord>();
    record->Construct(eventSystem);
    return record;
}

// Going from A to null leaves A in m_LastPointerPress; going on from null to B then sets it to
// null. Code that wants to compare a new press with the last one must therefore do so before
// calling this, as PressPointer does for its click count.
void PointerEventRecord::SetPressTarget(GameObject* value)
{
    if (RadirEngine::Object::SameEngineObject(m_PointerPress, value))
        return;
    m_LastPointerPress = m_PointerPress;
    m_PointerPress = value;
}

namespace
{
// A hit that no raycaster filled in has no module to ask, so the answer is null. Callers of both
// camera getters must be ready for that.
Camera* EventCameraOfHit(const RaycastHitRecord& hit)
{
    if (!RadirEngine::Object::op_Implicit(hit.module))
        return nullptr;
    return RaycasterBase::EventCameraOf(hit.module);
}

// Uses the stream's default format of six significant digits: (1234.567, 2) prints as (1234.57,
// 2).
std::string VectorText(Vector2 v)
{
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ")";
    return text.str();
}
} // namespace

Camera* PointerEventRecord::GetEnterCamera()
{
    return EventCameraOfHit(m_PointerCurrentRaycast);
}

// Uses the hit saved at press time, so it can name another camera than GetEnterCamera once the
// pointer has moved on to something a different raycaster found.
Camera* PointerEventRecord::GetPressCamera()
{
    return EventCameraOfHit(m_PointerPressRaycast);
}

// Returns a std::string so that PointerModuleBase::Describe can join several records before making
// one managed string.
std::string PointerEventRecord::DescribeText()
{
    std::ostringstream text;
    text << "<b>Position</b>: " << VectorText(m_Position) << "\n";
    text << "<b>delta</b>: " << VectorText(m_Delta) << "\n";
    text << "<b>eligibleForClick</b>: " << (m_EligibleForClick ? "True" : "False") << "\n";
    text << "<b>pointerEnter</b>: " << NameForText(m_PointerEnter) << "\n";
    text << "<b>pointerPress</b>: " << NameForText(m_PointerPress) << "\n";
    text << "<b>lastPointerPress</b>: " << NameForText(m_LastPointerPress) << "\n";
    text << "<b>pointerDrag</b>: " << NameForText(m_PointerDrag) << "\n";
    text << "<b>Use Drag Threshold</b>: " << (m_UseDragThreshold ? "True" : "False") << "\n";
    text << "<b>Current Rayast:</b>\n" << m_PointerCurrentRaycast.DescribeText() << "\n";
    // No newline ends the text; PointerModuleBase::Describe adds its own after each record.
    text << "<b>Press Rayast:</b>\n" << m_PointerPressRaycast.DescribeText();
    return text.str();
}

managed::String* PointerEventRecord::Describe()
{
    return managed::String::NewFromUTF8(DescribeText().c_str());
}

RADIR_MANAGED_ENUM(PointerButton, kWidgetsNamespace, "PointerButton")

RADIR_MANAGED_CLASS(PointerEventRecord, EventData, kWidgetsNamespace, "PointerEventRecord")
{
    RADIR_FIELD(m_PointerPress).Private();
    // The one field registered without Private().
    RADIR_FIELD(hovered);
    RADIR_FIELD(m_PointerEnter).Private();
    RADIR_FIELD(m_LastPointerPress).Private();
    RADIR_FIELD(m_RawPointerPress).Private();
    RADIR_FIELD(m_PointerDrag).Private();
    RADIR_FIELD(m_PointerCurrentRaycast).Private();
    RADIR_FIELD(m_PointerPressRaycast).Private();
    RADIR_FIELD(m_EligibleForClick).Private();
    RADIR_FIELD(m_PointerId).Private();
    RADIR_FIELD(m_Position).Private();
    RADIR_FIELD(m_Delta).Private();
    RADIR_FIELD(m_PressPosition).Private();
    RADIR_FIELD(m_WorldPosition).Private();
    RADIR_FIELD(m_WorldNormal).Private();
    RADIR_FIELD(m_ClickTime).Private();
    RADIR_FIELD(m_ClickCount).Private();
    RADIR_FIELD(m_ScrollDelta).Private();
    RADIR_FIELD(m_UseDragThreshold).Private();
    RADIR_FIELD(m_Dragging).Private();
    RADIR_FIELD(m_Button).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetPressTarget);
    RADIR_METHOD(SetPressTarget);
    RADIR_METHOD(GetHoveredObjects);
    RADIR_METHOD(GetEnterTarget);
    RADIR_METHOD(SetEnterTarget);
    RADIR_METHOD(GetLastPressTarget);
    RADIR_METHOD(SetLastPressTarget);
    RADIR_METHOD(GetRawPressTarget);
    RADIR_METHOD(SetRawPressTarget);
    RADIR_METHOD(GetDragTarget);
    RADIR_METHOD(SetDragTarget);
    RADIR_METHOD(get_pointerCurrentRaycast);
    RADIR_METHOD(set_pointerCurrentRaycast);
    RADIR_METHOD(get_pointerPressRaycast);
    RADIR_METHOD(set_pointerPressRaycast);
    RADIR_METHOD(GetClickEligible);
    RADIR_METHOD(SetClickEligible);
    RADIR_METHOD(GetPointerId);
    RADIR_METHOD(SetPointerId);
    RADIR_METHOD(GetPosition);
    RADIR_METHOD(SetPosition);
    RADIR_METHOD(GetDelta);
    RADIR_METHOD(SetDelta);
    RADIR_METHOD(GetPressPosition);
    RADIR_METHOD(SetPressPosition);
    // These four accessors stay callable but carry a message that points scripts to the world data
    // inside the two raycast records.
    RADIR_METHOD(get_worldPosition).Obsolete<&PointerEventRecord::kWorldPositionObsolete>();
    RADIR_METHOD(set_worldPosition).Obsolete<&PointerEventRecord::kWorldPositionObsolete>();
    RADIR_METHOD(get_worldNormal).Obsolete<&PointerEventRecord::kWorldNormalObsolete>();
    RADIR_METHOD(set_worldNormal).Obsolete<&PointerEventRecord::kWorldNormalObsolete>();
    RADIR_METHOD(GetClickTime);
    RADIR_METHOD(SetClickTime);
    RADIR_METHOD(GetClickCount);
    RADIR_METHOD(SetClickCount);
    RADIR_METHOD(GetScrollDelta);
    RADIR_METHOD(SetScrollDelta);
    RADIR_METHOD(GetUseDragThreshold);
    RADIR_METHOD(SetUseDragThreshold);
    RADIR_METHOD(GetDragging);
    RADIR_METHOD(SetDragging);
    RADIR_METHOD(GetButton);
    RADIR_METHOD(SetButton);
    RADIR_METHOD(IsMoving);
    RADIR_METHOD(IsScrolling);
    RADIR_METHOD(GetEnterCamera);
    RADIR_METHOD(GetPressCamera);
    // DescribeText is not registered; scripts reach the same text through this method.
    RADIR_METHOD(Describe);
}
} // namespace RadirEngine::UI
