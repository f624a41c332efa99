#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeMethodHandle.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cstdint>

namespace RadirEngine::Events
{
using ArgumentArray = managed::ArrayOf<managed::Object*>;

// A new zeroed object of the script class T, no constructor run: the caller constructs it.
template<class T> T* AllocateObject()
{
    managed::Object* object = managed::NewObject(managed::ClassOf<T>());
    if (object == nullptr)
        managed::RaiseOutOfMemory();
    return static_cast<T*>(object);
}

// The abstract base of callable listeners. Its two virtual operations are reached through
// managed::CallVirtual (InvokeCall, MatchesCall).
struct EventCallBase : managed::Object
{
    void Construct() { }
    // Abstract: each call kind runs its action with the firing's arguments.
    void Invoke(ArgumentArray* arguments);
    // Abstract: whether the call runs that method on that target (the same reference).
    bool Matches(managed::Object* target, managed::RuntimeMethodHandle method);

    static void InvokeCall(EventCallBase* call, ArgumentArray* arguments);
    static bool MatchesCall(EventCallBase* call, managed::Object* target, managed::RuntimeMethodHandle method);

    // True when the delegate's target is none, is not an engine object, or is an engine object
    // that is still alive. Raises System.NullReferenceException for no delegate.
    static bool AllowInvoke(managed::MulticastDelegate* action);

    // Returns when the argument is null or a T; otherwise raises System.ArgumentException naming
    // the argument's type and T.
    template<class T> static void CheckArgumentType(managed::Object* argument)
    {
        if (argument == nullptr)
            return;
        managed::Class* expected = managed::ValueClassOf<T>();
        if (!managed::IsInstanceOf(argument, expected))
            RaiseWrongArgumentType(argument, expected);
    }
    [[noreturn]] static void RaiseWrongArgumentType(managed::Object* argument, managed::Class* expected);

    // Element `index` of a firing's argument array as T: a value read from its box (null raises
    // System.NullReferenceException), a reference passed on.
    template<class T> static T ArgumentAs(ArgumentArray* arguments, size_t index)
    {
        managed::Object* argument = arguments->Data()[index];
        if constexpr (managed::ManagedPointer<T>)
            return static_cast<T>(argument);
        else
            return managed::UnboxAs<T>(argument);
    }
    // Stores a value boxed (a reference as itself) into element `index`.
    template<class T> static void StoreArgument(ArgumentArray* arguments, size_t index, const T& value)
    {
        if constexpr (managed::ManagedPointer<T>)
            arguments->Data()[index] = const_cast<managed::Object*>(static_cast<const managed::Object*>(value));
        else
            arguments->Data()[index] = managed::Box(value);
    }
};
RADIR_MANAGED_TYPE(EventCallBase);
} // namespace RadirEngine::Events
