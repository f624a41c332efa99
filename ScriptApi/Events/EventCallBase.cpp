/*
 * Supplies the shared parts of callable listeners: dispatch to the concrete call kind, the check
 * that an action's target is still alive, and the error for a wrongly typed argument. Callers go
 * through InvokeCall and MatchesCall, which pick the override from the call's runtime class.
 */
#include "ScriptApi/Events/EventCallBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/Object.h"

#include <string>

namespace RadirEngine::Events
{
// Stands in for the abstract slot. A plain C++ call on an EventCallBase pointer binds here and
// raises, because the C++ method is not virtual.
void EventCallBase::Invoke(ArgumentArray*)
{
    managed::RaiseMissingMethod("Invoke");
}

bool EventCallBase::Matches(managed::Object*, managed::RuntimeMethodHandle)
{
    managed::RaiseMissingMethod("Matches");
}

void EventCallBase::InvokeCall(EventCallBase* call, ArgumentArray* arguments)
{
    managed::CallVirtual<&EventCallBase::Invoke>(call, arguments);
}

bool EventCallBase::MatchesCall(EventCallBase* call, managed::Object* target, managed::RuntimeMethodHandle method)
{
    return managed::CallVirtual<&EventCallBase::Matches>(call, target, method);
}

bool EventCallBase::AllowInvoke(managed::MulticastDelegate* action)
{
    if (action == nullptr)
        managed::RaiseNullReference();
    managed::Object* target = action->GetTarget();
    // The class test must precede the cast below, since only engine objects have cachedPtr. Static
    // methods and plain script objects are allowed at once.
    if (target == nullptr || !managed::IsInstanceOf(target, managed::ClassOf<RadirEngine::Object>()))
        return true;
    return static_cast<RadirEngine::Object*>(target)->cachedPtr != nullptr;
}

void EventCallBase::RaiseWrongArgumentType(managed::Object* argument, managed::Class* expected)
{
    // Needs a non-null argument, which CheckArgumentType ensures by returning early for null.
    const std::string message = "The argument is of type " + argument->GetClass()->GetType()->GetFullName()
        + ", not of the expected type " + expected->GetType()->GetFullName() + ".";
    managed::RaiseArgument(message.c_str());
}

RADIR_MANAGED_CLASS(EventCallBase, managed::Object, "RadirEngine.Events", "EventCallBase")
{
    builder.Abstract();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(Invoke).Abstract();
    RADIR_METHOD(Matches).Abstract();
    RADIR_METHOD(AllowInvoke).Family();
}
} // namespace RadirEngine::Events
