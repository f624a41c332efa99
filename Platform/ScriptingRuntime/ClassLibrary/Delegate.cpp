/*
 * Binds methods to delegates, joins and splits their call lists, and runs them. Binding checks the
 * method against the Invoke method of the delegate class before an object is made. Combining and
 * removing flatten their operands into vectors of single calls and build the result from those,
 * leaving the operands unchanged. Invocation walks the same single calls in order.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Type.h"

#include <vector>

namespace managed
{
namespace
{
// A parameter of the bound method fits the delegate's when both are the same type or, for
// references, the method takes a base of what the delegate passes.
bool ParameterFits(const Type* delegateParameter, const Type* methodParameter)
{
    if (delegateParameter == methodParameter)
        return true;
    // A by-reference parameter can be written through as well as read, so only the identical type,
    // accepted above, will do.
    if (delegateParameter->IsByRef() || methodParameter->IsByRef())
        return false;
    if (!delegateParameter->IsReference() || !methodParameter->IsReference())
        return false;
    // A delegate that passes String fits a method that takes Object; one that passes Object does
    // not fit a method that takes String.
    return delegateParameter->GetClass()->IsSubclassOf(methodParameter->GetClass(), true);
}

// Return types must be identical in both modes; a method returning a derived class is turned down.
bool MethodFits(const Method& signature, const Method& method, bool checkTypes)
{
    if (signature.GetParameterCount() != method.GetParameterCount()
        || signature.GetReturnType() != method.GetReturnType())
        return false;
    for (int i = 0; i < signature.GetParameterCount(); ++i)
    {
        const Type* expected = signature.GetParameterType(i);
        const Type* actual = method.GetParameterType(i);
        // Without type checks two different reference types pass in either direction, but Int32
        // against Int64, or a value against a reference, still fails.
        if (checkTypes ? !ParameterFits(expected, actual)
                       : expected != actual && (!expected->IsReference() || !actual->IsReference()))
            return false;
    }
    return true;
}

MulticastDelegate* NewDelegateObject(Class* delegateClass)
{
    auto* delegate = static_cast<MulticastDelegate*>(NewObject(delegateClass));
    if (delegate == nullptr)
        RaiseOutOfMemory();
    return delegate;
}

void AppendCalls(std::vector<MulticastDelegate*>& calls, MulticastDelegate* delegate)
{
    if (delegate == nullptr)
        return;
    // A combined delegate contributes its single calls, not itself, so invocation lists never
    // nest.
    for (int32_t i = 0; i < delegate->GetCallCount(); ++i)
        calls.push_back(delegate->GetCall(i));
}

// A delegate of the class for the calls: the single one itself, else a new combined delegate.
MulticastDelegate* FromCalls(Class* delegateClass, const std::vector<MulticastDelegate*>& calls)
{
    if (calls.empty())
        return nullptr;
    // Reusing the single delegate keeps the rule that a list, where there is one, holds at least
    // two calls.
    if (calls.size() == 1)
        return calls[0];
    MulticastDelegate* combined = NewDelegateObject(delegateClass);
    // The list is made first: the collector sees it through `combined` from here on.
    ArrayOf<MulticastDelegate*>* list = ArrayOf<MulticastDelegate*>::New(static_cast<int64_t>(calls.size()));
    for (size_t i = 0; i < calls.size(); ++i)
        list->Data()[i] = calls[i];
    combined->m_invocationList = list;
    // GetTarget and GetMethod on a combined delegate thus answer for its last call.
    combined->m_target = calls.back()->m_target;
    combined->m_method = calls.back()->m_method;
    return combined;
}
} // namespace

static MulticastDelegate* BindDelegate(Class* delegateClass, Object* target, const Method* method, bool checkTypes)
{
    if (delegateClass == nullptr)
        RaiseArgumentNull("type");
    if (method == nullptr)
        RaiseArgumentNull("method");
    // A class outside the MulticastDelegate hierarchy and one without an Invoke method both end in
    // the same ArgumentException.
    const Method* signature = delegateClass->HasParent(ClassOf<MulticastDelegate>())
        ? delegateClass->FindMethod("Invoke", -1, kSearchInstanceOnly)
        : nullptr;
    if (signature == nullptr)
        RaiseArgument("Type must derive from Delegate.");
    if (!MethodFits(*signature, *method, checkTypes))
        RaiseArgument("method arguments are incompatible");
    // A static method must come without a target, and an instance method needs one that is an
    // instance of the class declaring it.
    if (method->IsStatic() ? target != nullptr : !IsInstanceOf(target, method->GetClass()))
        RaiseArgument("The target does not fit the method.");
    MulticastDelegate* delegate = NewDelegateObject(delegateClass);
    delegate->m_target = target;
    // The field is an untyped pointer, so const is dropped here; GetMethod puts it back.
    delegate->m_method = const_cast<Method*>(method);
    return delegate;
}

MulticastDelegate* CreateDelegate(Class* delegateClass, Object* target, const Method* method)
{
    return BindDelegate(delegateClass, target, method, true);
}

MulticastDelegate* BindDelegateUnchecked(Class* delegateClass, Object* target, const Method* method)
{
    return BindDelegate(delegateClass, target, method, false);
}

MulticastDelegate* CombineDelegates(MulticastDelegate* first, MulticastDelegate* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    // Class identity is required, not just equal signatures, because the result takes the class of
    // the first operand.
    if (first->klass != second->klass)
        RaiseArgument("Delegates must be of the same type.");
    std::vector<MulticastDelegate*> calls;
    AppendCalls(calls, first);
    AppendCalls(calls, second);
    // The vector is invisible to the collector; both sources stay reachable from the arguments.
    return FromCalls(first->klass, calls);
}

MulticastDelegate* RemoveDelegate(MulticastDelegate* source, MulticastDelegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    std::vector<MulticastDelegate*> calls;
    std::vector<MulticastDelegate*> removed;
    AppendCalls(calls, source);
    AppendCalls(removed, value);
    // This also keeps the unsigned subtraction below from wrapping.
    if (removed.size() > calls.size())
        return source;
    // Tries the latest position first. With calls A B A B and value A B, start goes from 2 down to
    // 0; the run at 2 matches, and the first A B remains.
    for (size_t start = calls.size() - removed.size() + 1; start-- > 0;)
    {
        bool run = true;
        for (size_t i = 0; i < removed.size() && run; ++i)
            run = calls[start + i]->BindsSameCall(removed[i]);
        if (!run)
            continue;
        calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(start),
            calls.begin() + static_cast<std::ptrdiff_t>(start + removed.size()));
        // Removing A from A B returns the existing single delegate B, and removing the whole list
        // returns null.
        return FromCalls(source->klass, calls);
    }
    return source;
}

Object* InvokeDelegate(MulticastDelegate* delegate, void** arguments)
{
    if (delegate == nullptr)
        RaiseNullReference();
    Object* result = nullptr;
    // Re-read per step: the list is immutable, but a single delegate has none.
    const int32_t count = delegate->GetCallCount();
    for (int32_t i = 0; i < count; ++i)
    {
        MulticastDelegate* call = delegate->GetCall(i);
        const Method* method = call->GetMethod();
        Object* target = call->m_target;
        if (target != nullptr && method->IsVirtual())
        {
            // The override is looked up at each call, while the delegate keeps the method it was
            // bound to. BindsSameCall therefore compares bound methods, not overrides.
            if (const Method* implementation = target->klass->GetVirtualImplementation(method))
                method = implementation;
        }
        // Results of earlier calls are overwritten, and an exception leaves the loop before later
        // calls run.
        result = method->InvokeRaising(target, arguments);
    }
    return result;
}

RADIR_MANAGED_CLASS(Delegate, Object, "System", "Delegate")
{
    builder.Abstract().Serializable();
    builder.AddField("m_target", &Delegate::m_target).Private();
    // m_method is a void*, the C++ type that Corlib.cpp describes as System.IntPtr.
    builder.AddField("method_ptr", &Delegate::m_method).Private();
}

RADIR_MANAGED_CLASS(MulticastDelegate, Delegate, "System", "MulticastDelegate")
{
    builder.Abstract().Serializable();
    builder.AddField("delegates", &MulticastDelegate::m_invocationList).Private();
}

} // namespace managed
