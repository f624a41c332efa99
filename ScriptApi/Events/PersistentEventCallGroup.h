#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Events/PersistentEventCall.h"

namespace RadirEngine::Events
{
struct EventCallList;

// The stored listeners of one event, in stored order.
struct PersistentEventCallGroup : managed::Object
{
    managed::List<PersistentEventCall*>* m_Calls;

    void Construct();
    static PersistentEventCallGroup* New();
    // Adds the callable listener of every valid stored call to the list's persistent calls.
    void Register(EventCallList* calls, SerializableEventBase* event);
};
RADIR_MANAGED_TYPE(PersistentEventCallGroup);
} // namespace RadirEngine::Events
