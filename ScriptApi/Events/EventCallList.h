#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Events/EventCallBase.h"

#include <cstdint>

namespace RadirEngine::Events
{
using EventCalls = managed::List<EventCallBase*>;

// The callable listeners of one event: the persistent calls built from its stored calls, the
// runtime calls in order of addition, and the executing list that a firing walks (persistent
// calls first). Every change marks the executing list for a rebuild at the next firing.
struct EventCallList : managed::Object
{
    EventCalls* m_PersistentCalls;
    EventCalls* m_RuntimeCalls;
    EventCalls* m_ExecutingCalls;
    bool m_NeedsUpdate;
    int32_t m_FiringDepth; // firings of this list under way (a listener may fire it again)

    void Construct();
    static EventCallList* New();

    void AddPersistentCall(EventCallBase* call);
    void AddRuntimeCall(EventCallBase* call);
    // Removes every runtime call that runs that method on that target, duplicates too.
    void RemoveRuntimeCalls(managed::Object* target, managed::RuntimeMethodHandle method);
    void ClearPersistentCalls();
    // Calls every executing call in order; a listener's exception ends the firing and propagates.
    void Invoke(ArgumentArray* arguments);
};
RADIR_MANAGED_TYPE(EventCallList);
} // namespace RadirEngine::Events
