#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeMethodHandle.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Events/PersistentCallArguments.h"
#include "ScriptApi/Events/PersistentCallMode.h"

namespace RadirEngine::Events
{
struct SerializableEventBase;

// One listener stored with its event in scene or asset data: a target engine object, the name of
// the method to run on it, how its argument is passed and the stored argument. Turned into a
// callable listener when the event first fires after it was loaded.
struct PersistentEventCall : managed::Object
{
    RadirEngine::Object* m_Target;
    managed::String* m_MethodName;
    PersistentCallMode m_Mode;
    PersistentCallArguments* m_Arguments;
    EventCallState m_CallState;

    // A new call gets empty arguments and runs at run time.
    void Construct();
    static PersistentEventCall* New();

    // The target is alive (a destroyed one compares equal to null) and a method name is set.
    bool IsValid();
    // The callable listener, or none: the call is off, the event missing, the method not found or
    // the mode unknown.
    EventCallBase* CreateCall(SerializableEventBase* event);
    // A stored-argument call passing the stored object when the argument type takes it (or it is
    // null or destroyed), else null.
    static EventCallBase* CreateObjectCall(
        RadirEngine::Object* target, managed::RuntimeMethodHandle method, PersistentCallArguments* arguments);
};
RADIR_MANAGED_TYPE(PersistentEventCall);
} // namespace RadirEngine::Events
