#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Events/EventCallBase.h"

#include <utility>

namespace RadirEngine::Events
{
// A listener added while the game runs: one action of the event's arguments A (none to four).
// `RuntimeEventCall<>` is the argument-free "RuntimeEventCall"; the others are instances of
// "RuntimeEventCall`1" to "RuntimeEventCall`4".
template<class... A> struct RuntimeEventCall : EventCallBase
{
    using Action = EventAction<A...>;
    static constexpr size_t kArgumentCount = sizeof...(A);

    Action* m_Delegate;

    // A delegate of the action type for the method bound to the target, combined into the action.
    // Raises System.ArgumentNullException for a missing target (tested first) or method.
    void Construct(managed::Object* target, managed::RuntimeMethodHandle method)
    {
        if (target == nullptr)
            managed::RaiseArgumentNull("target");
        if (method.IsEmpty())
            managed::RaiseArgumentNull("method");
        Combine(Action::Create(target, method.Get()));
    }
    void ConstructFromAction(Action* action) { Combine(action); }

    static RuntimeEventCall* New(managed::Object* target, managed::RuntimeMethodHandle method)
    {
        auto* call = AllocateObject<RuntimeEventCall>();
        call->Construct(target, method);
        return call;
    }
    static RuntimeEventCall* NewFromAction(Action* action)
    {
        auto* call = AllocateObject<RuntimeEventCall>();
        call->ConstructFromAction(action);
        return call;
    }

    // The argument-free call ignores the arguments. The others take exactly one element per
    // argument, each null or of its type, and call the action with them while it may run.
    void Invoke(ArgumentArray* arguments)
    {
        if constexpr (kArgumentCount == 0)
        {
            if (AllowInvoke(m_Delegate))
                m_Delegate->Invoke();
        }
        else
        {
            if (arguments == nullptr)
                managed::RaiseNullReference();
            if (arguments->GetLength() != kArgumentCount)
                managed::RaiseArgument("The argument array does not hold one element per argument of the call.");
            CheckArguments(arguments, std::index_sequence_for<A...> {});
            if (AllowInvoke(m_Delegate))
                CallAction(arguments, std::index_sequence_for<A...> {});
        }
    }

    // A call built from no action matches nothing.
    bool Matches(managed::Object* target, managed::RuntimeMethodHandle method)
    {
        return m_Delegate != nullptr && m_Delegate->GetTarget() == target && m_Delegate->GetMethod() == method.Get();
    }

protected:
    void Combine(Action* action) { m_Delegate = static_cast<Action*>(managed::CombineDelegates(m_Delegate, action)); }

private:
    template<size_t... I> static void CheckArguments(ArgumentArray* arguments, std::index_sequence<I...>)
    {
        (CheckArgumentType<A>(arguments->Data()[I]), ...);
    }
    template<size_t... I> void CallAction(ArgumentArray* arguments, std::index_sequence<I...>)
    {
        m_Delegate->Invoke(ArgumentAs<A>(arguments, I)...);
    }
};

template<int N> struct RuntimeEventCallDefinition : EventCallBase
{
};

inline constexpr const char* kRuntimeEventCallNames[]
    = {"RuntimeEventCall", "RuntimeEventCall`1", "RuntimeEventCall`2", "RuntimeEventCall`3", "RuntimeEventCall`4"};

template<int N> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<RuntimeEventCallDefinition<N>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<RuntimeEventCallDefinition<N>, EventCallBase>(
            kEventsNamespace, kRuntimeEventCallNames[N], N);
    return descriptor;
}

template<class... A> void DescribeRuntimeEventCall(managed::ClassBuilder<RuntimeEventCall<A...>>& builder)
{
    using Self = RuntimeEventCall<A...>;
    if constexpr (sizeof...(A) > 0)
        builder.template GenericArguments<A...>();
    builder.AddField("m_Delegate", &Self::m_Delegate).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::ConstructFromAction>(".ctor");
    builder.template AddMethod<&Self::Invoke>("Invoke").Override();
    builder.template AddMethod<&Self::Matches>("Matches").Override();
}

template<class... A> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<RuntimeEventCall<A...>>)
{
    constexpr int kCount = sizeof...(A);
    static_assert(kCount <= 4);
    if constexpr (kCount == 0)
    {
        static const managed::ClassDescriptor descriptor
            = managed::MakeReferenceDescriptor<RuntimeEventCall<>, EventCallBase, &DescribeRuntimeEventCall<>>(
                kEventsNamespace, kRuntimeEventCallNames[0]);
        return descriptor;
    }
    else
    {
        static const managed::ClassDescriptor descriptor
            = managed::MakeGenericInstanceDescriptor<RuntimeEventCall<A...>, EventCallBase,
                RuntimeEventCallDefinition<kCount>, &DescribeRuntimeEventCall<A...>>(
                kEventsNamespace, kRuntimeEventCallNames[kCount]);
        return descriptor;
    }
}

} // namespace RadirEngine::Events
