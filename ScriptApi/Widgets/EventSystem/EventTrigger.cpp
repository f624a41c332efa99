#include "ScriptApi/Widgets/EventSystem/EventTrigger.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
EventTriggerCallback* EventTriggerCallback::New()
{
    auto* callback = Events::AllocateObject<EventTriggerCallback>();
    callback->Construct();
    return callback;
}

void EventTriggerEntry::Construct()
{
    eventID = kDefaultEventId;
    callback = EventTriggerCallback::New();
}

EventTriggerEntry* EventTriggerEntry::New()
{
    auto* entry = Events::AllocateObject<EventTriggerEntry>();
    entry->Construct();
    return entry;
}

managed::List<EventTriggerEntry*>* EventTrigger::get_triggers()
{
    if (m_Delegates == nullptr)
        m_Delegates = managed::List<EventTriggerEntry*>::New();
    return m_Delegates;
}

void EventTrigger::Execute(int32_t eventId, EventData* eventData)
{
    managed::List<EventTriggerEntry*>* entries = get_triggers();
    const int32_t count = entries->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        EventTriggerEntry* entry = entries->get_Item(i);
        if (entry->eventID == eventId && entry->callback != nullptr)
            entry->callback->Fire(eventData);
    }
}

void EventTrigger::HandlePointerEnter(PointerEventRecord* eventData)
{
    Execute(0, eventData);
}

void EventTrigger::HandlePointerExit(PointerEventRecord* eventData)
{
    Execute(1, eventData);
}

void EventTrigger::HandlePointerDown(PointerEventRecord* eventData)
{
    Execute(2, eventData);
}

void EventTrigger::HandlePointerUp(PointerEventRecord* eventData)
{
    Execute(3, eventData);
}

void EventTrigger::HandlePointerClick(PointerEventRecord* eventData)
{
    Execute(4, eventData);
}

void EventTrigger::HandleInitializeDrag(PointerEventRecord* eventData)
{
    Execute(5, eventData);
}

void EventTrigger::HandleBeginDrag(PointerEventRecord* eventData)
{
    Execute(6, eventData);
}

void EventTrigger::HandleDrag(PointerEventRecord* eventData)
{
    Execute(7, eventData);
}

void EventTrigger::HandleEndDrag(PointerEventRecord* eventData)
{
    Execute(8, eventData);
}

void EventTrigger::HandleDrop(PointerEventRecord* eventData)
{
    Execute(9, eventData);
}

void EventTrigger::HandleScroll(PointerEventRecord* eventData)
{
    Execute(10, eventData);
}

void EventTrigger::HandleUpdateSelected(EventData* eventData)
{
    Execute(11, eventData);
}

void EventTrigger::HandleSelect(EventData* eventData)
{
    Execute(12, eventData);
}

void EventTrigger::HandleDeselect(EventData* eventData)
{
    Execute(13, eventData);
}

void EventTrigger::HandleMove(NavigationEventData* eventData)
{
    Execute(14, eventData);
}

void EventTrigger::HandleSubmit(EventData* eventData)
{
    Execute(15, eventData);
}

void EventTrigger::HandleCancel(EventData* eventData)
{
    Execute(16, eventData);
}

RADIR_MANAGED_CLASS(EventTriggerCallback, Events::SerializableEvent<EventData*>, kWidgetsNamespace, "EventTriggerCallback")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(EventTriggerEntry, managed::Object, kWidgetsNamespace, "EventTriggerEntry")
{
    builder.Serializable();
    RADIR_FIELD(eventID);
    RADIR_FIELD(callback);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(EventTrigger, MonoBehaviour, kWidgetsNamespace, "EventTrigger")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Event Trigger">);
    builder.AddInterface<PointerEnterHandler>();
    builder.AddInterface<PointerExitHandler>();
    builder.AddInterface<PointerDownHandler>();
    builder.AddInterface<PointerUpHandler>();
    builder.AddInterface<PointerClickHandler>();
    builder.AddInterface<InitializeDragHandler>();
    builder.AddInterface<BeginDragHandler>();
    builder.AddInterface<DragHandler>();
    builder.AddInterface<EndDragHandler>();
    builder.AddInterface<DropHandler>();
    builder.AddInterface<ScrollHandler>();
    builder.AddInterface<UpdateSelectedHandler>();
    builder.AddInterface<SelectHandler>();
    builder.AddInterface<DeselectHandler>();
    builder.AddInterface<MoveHandler>();
    builder.AddInterface<SubmitHandler>();
    builder.AddInterface<CancelHandler>();
    RADIR_FIELD(m_Delegates).Private().Attribute<SerializeField>().FormerlySerializedAs("delegates");
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_triggers);
    RADIR_METHOD(set_triggers);
    RADIR_METHOD(HandlePointerEnter);
    RADIR_METHOD(HandlePointerExit);
    RADIR_METHOD(HandlePointerDown);
    RADIR_METHOD(HandlePointerUp);
    RADIR_METHOD(HandlePointerClick);
    RADIR_METHOD(HandleInitializeDrag);
    RADIR_METHOD(HandleBeginDrag);
    RADIR_METHOD(HandleDrag);
    RADIR_METHOD(HandleEndDrag);
    RADIR_METHOD(HandleDrop);
    RADIR_METHOD(HandleScroll);
    RADIR_METHOD(HandleUpdateSelected);
    RADIR_METHOD(HandleSelect);
    RADIR_METHOD(HandleDeselect);
    RADIR_METHOD(HandleMove);
    RADIR_METHOD(HandleSubmit);
    RADIR_METHOD(HandleCancel);
    RADIR_METHOD(Execute).Private();
}
} // namespace RadirEngine::UI
