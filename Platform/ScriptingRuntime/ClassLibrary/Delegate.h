#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeMethodHandle.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <cstdint>

namespace managed
{
class Class;
class Method;

// System.Delegate: one method bound to a target object (none for a static method).
struct Delegate : Object
{
    Object* m_target;
    void* m_method; // the bound Method, which lives as long as its class

    Object* GetTarget() const { return m_target; }
    const Method* GetMethod() const { return static_cast<const Method*>(m_method); }
    RuntimeMethodHandle GetMethodHandle() const { return RuntimeMethodHandle::Of(GetMethod()); }
    // The same target (the same reference, or both none) and the same method.
    bool BindsSameCall(const Delegate* other) const
    {
        return other != nullptr && m_target == other->m_target && m_method == other->m_method;
    }
};

// System.MulticastDelegate, the base of every delegate type: a delegate that stands for one call
// or, once combined, for an ordered list of single delegates. Its own target and method are
// those of the last call in the list.
struct MulticastDelegate : Delegate
{
    ArrayOf<MulticastDelegate*>* m_invocationList; // null while the delegate is a single call

    int32_t GetCallCount() const
    {
        return m_invocationList == nullptr ? 1 : static_cast<int32_t>(m_invocationList->GetLength());
    }
    // The single delegate of call `index` (the delegate itself when it is a single call).
    MulticastDelegate* GetCall(int32_t index)
    {
        return m_invocationList == nullptr ? this : m_invocationList->Data()[index];
    }
};

RADIR_MANAGED_TYPE(Delegate);
RADIR_MANAGED_TYPE(MulticastDelegate);

// A new delegate of the delegate class (a class derived from System.MulticastDelegate whose
// "Invoke" method gives the signature) bound to the target and method. Raises
// System.ArgumentException when the method does not fit that signature (the same parameter and
// return types; a reference parameter of the method may take a base class of the delegate's) or
// when an instance method lacks a target of its class or a static one is given a target, and
// System.ArgumentNullException for a missing class or method.
MulticastDelegate* CreateDelegate(Class* delegateClass, Object* target, const Method* method);

// The same binding without the type checks of the parameters (only their count and kinds, value
// or reference): for a caller that itself guarantees each argument is of the method's parameter
// type, as a call that stores its one argument does after checking it.
MulticastDelegate* BindDelegateUnchecked(Class* delegateClass, Object* target, const Method* method);

// The calls of `first` followed by those of `second`, as a new delegate; either may be null.
// Raises System.ArgumentException when the two are of different delegate classes.
MulticastDelegate* CombineDelegates(MulticastDelegate* first, MulticastDelegate* second);
// `source` without the last run of calls equal to those of `value` (same targets and methods in
// the same order); `source` unchanged when there is no such run, null when nothing is left.
MulticastDelegate* RemoveDelegate(MulticastDelegate* source, MulticastDelegate* value);

// Calls every call of the delegate in order with the same argument slots (as Method::Invoke takes
// them; a virtual method runs the target's override) and returns the last call's result. A
// managed exception ends the walk and propagates. Raises System.NullReferenceException for null.
Object* InvokeDelegate(MulticastDelegate* delegate, void** arguments);

template<class T> void* DelegateArgumentSlot(T& value)
{
    if constexpr (ManagedPointer<T>)
        return const_cast<void*>(static_cast<const void*>(value));
    else
        return &value;
}

// Script code's call of a delegate: `InvokeDelegateWith(action, 3, text)`.
template<class... Arguments> Object* InvokeDelegateWith(MulticastDelegate* delegate, Arguments... arguments)
{
    void* slots[] = {DelegateArgumentSlot(arguments)..., nullptr};
    return InvokeDelegate(delegate, slots);
}

} // namespace managed
