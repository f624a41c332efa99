#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeMethodHandle.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Events/PersistentCallMode.h"

#include <vector>

namespace RadirEngine::Events
{
struct EventCallList;
struct PersistentCallArguments;
struct PersistentEventCall;
struct PersistentEventCallGroup;

// The event: persistent calls stored with it and runtime calls added while the game runs. A
// firing calls the persistent calls in stored order, then the runtime calls in order of addition;
// calls on destroyed engine objects are skipped. The persistent calls are built by reflection at
// the first firing after construction or loading.
struct SerializableEventBase : managed::Object
{
    EventCallList* m_Calls;
    PersistentEventCallGroup* m_PersistentCalls;
    managed::String* m_TypeName;
    bool m_CallsDirty;

    void Construct();
    managed::String* ToString();
    void OnBeforeSerialize() { }
    // Drops the built persistent calls so that the loaded ones are built at the next firing.
    void OnAfterDeserialize();

    // Abstract: the method of that name on the target's class whose parameters are the event's
    // argument types, and a runtime call of the event's arguments for it.
    managed::RuntimeMethodHandle FindEventDefinedMethod(managed::String* name, managed::Object* target);
    EventCallBase* CreateEventDefinedCall(managed::Object* target, managed::RuntimeMethodHandle method);

    void AddRuntimeCall(EventCallBase* call);
    void RemoveRuntimeCall(managed::Object* target, managed::RuntimeMethodHandle method);
    // Builds the persistent calls when they changed, then calls every listener with the arguments.
    void Fire(ArgumentArray* arguments);

    // The method a stored call names, looked up by its mode's argument type.
    managed::RuntimeMethodHandle FindMethod(PersistentEventCall* call);
    managed::RuntimeMethodHandle FindMethod(
        managed::String* name, managed::Object* target, PersistentCallMode mode, managed::SystemType* argumentType);
    managed::RuntimeMethodHandle FindMethodFor(
        managed::String* name, managed::Object* target, PersistentCallMode mode, managed::Class* argumentType);

    // Reflection's search from the target's class up to (not into) System.Object for an instance
    // method of that name, public or not, taking the argument types, whose parameters are
    // primitive exactly where the argument types are. Raises System.NullReferenceException for no
    // target.
    static managed::RuntimeMethodHandle GetValidMethod(
        managed::Object* target, managed::String* name, managed::ArrayOf<managed::SystemType*>* argumentTypes);
    static managed::RuntimeMethodHandle FindValidMethod(
        managed::Object* target, managed::String* name, const std::vector<const managed::Type*>& argumentTypes);

    // The declared type of a stored object argument: the class its stored name finds, else the
    // engine object base type.
    static managed::Class* ArgumentTypeOf(PersistentCallArguments* arguments);
    // The runtime's type lookup by a stored name; a name without an assembly is tried first in
    // the script API's own assembly.
    static managed::Class* FindStoredType(managed::String* typeName);
};
RADIR_MANAGED_TYPE(SerializableEventBase);

// The script API's assembly name, appended to stored type names that lack one.
inline constexpr const char* kEngineAssemblyQualifier
    = "RadirEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
} // namespace RadirEngine::Events
