#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The scene-wired callbacks of one event id.
struct EventTriggerCallback : Events::SerializableEvent<EventData*>
{
    void Construct() { SerializableEvent<EventData*>::Construct(); }
    static EventTriggerCallback* New();
};
RADIR_MANAGED_TYPE(EventTriggerCallback);

// One entry of an event trigger: the event id it reacts to and its callbacks. The ids are those of
// the event-function table (0 pointer enter .. 16 cancel); scenes store them, so they never change.
struct EventTriggerEntry : managed::Object
{
    static constexpr int32_t kDefaultEventId = 4; // pointer click

    int32_t eventID;
    EventTriggerCallback* callback;

    void Construct();
    static EventTriggerEntry* New();
};
RADIR_MANAGED_TYPE(EventTriggerEntry);

// Wires any of the seventeen UI events of its object to serializable callbacks without code: it
// takes every event and fires the entries registered for that event's id, in list order.
struct EventTrigger : MonoBehaviour
{
    managed::List<EventTriggerEntry*>* m_Delegates;

    void Construct() { MonoBehaviour::Construct(); }
    managed::List<EventTriggerEntry*>* get_triggers();
    void set_triggers(managed::List<EventTriggerEntry*>* value) { m_Delegates = value; }

    void HandlePointerEnter(PointerEventRecord* eventData);
    void HandlePointerExit(PointerEventRecord* eventData);
    void HandlePointerDown(PointerEventRecord* eventData);
    void HandlePointerUp(PointerEventRecord* eventData);
    void HandlePointerClick(PointerEventRecord* eventData);
    void HandleInitializeDrag(PointerEventRecord* eventData);
    void HandleBeginDrag(PointerEventRecord* eventData);
    void HandleDrag(PointerEventRecord* eventData);
    void HandleEndDrag(PointerEventRecord* eventData);
    void HandleDrop(PointerEventRecord* eventData);
    void HandleScroll(PointerEventRecord* eventData);
    void HandleUpdateSelected(EventData* eventData);
    void HandleSelect(EventData* eventData);
    void HandleDeselect(EventData* eventData);
    void HandleMove(NavigationEventData* eventData);
    void HandleSubmit(EventData* eventData);
    void HandleCancel(EventData* eventData);

    // Internal.
    void Execute(int32_t eventId, EventData* eventData);
};
RADIR_MANAGED_TYPE(EventTrigger);
} // namespace RadirEngine::UI
