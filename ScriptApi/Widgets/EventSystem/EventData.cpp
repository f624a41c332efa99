/*
 * Creates event records tied to an event system and forwards their module and selection queries to
 * it. The record keeps no selection itself, so a getter gives the event system's state at the time
 * of the call.
 */
#include "ScriptApi/Widgets/EventSystem/EventData.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void EventData::Construct(EventSystem* eventSystem)
{
    UsableEventData::Construct();
    m_EventSystem = eventSystem;
}

EventData* EventData::New(EventSystem* eventSystem)
{
    auto* record = Events::AllocateObject<EventData>();
    record->Construct(eventSystem);
    return record;
}

InputModuleBase* EventData::GetCurrentModule()
{
    // This and the two selection methods use m_EventSystem without a null test, so the record must
    // be made with an event system.
    return m_EventSystem->get_currentInputModule();
}

GameObject* EventData::GetSelectedObject()
{
    return m_EventSystem->GetSelectedObject();
}

void EventData::SetSelectedObject(GameObject* value)
{
    // Passes this record along, so the selection change carries the event that caused it.
    m_EventSystem->SelectObject(value, this);
}

RADIR_MANAGED_CLASS(EventData, UsableEventData, kWidgetsNamespace, "EventData")
{
    RADIR_FIELD(m_EventSystem).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetCurrentModule);
    RADIR_METHOD(GetSelectedObject);
    RADIR_METHOD(SetSelectedObject);
}
} // namespace RadirEngine::UI
