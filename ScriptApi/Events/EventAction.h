#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"

namespace RadirEngine::Events
{
// The action type of event listeners: a delegate taking the arguments A (none to four) and giving
// nothing. `EventAction<>` is the argument-free "EventAction"; the others are instances of the
// generic "EventAction`1" to "EventAction`4".
template<class... A> struct EventAction : managed::MulticastDelegate
{
    // Calls every combined method in order of combination.
    void Invoke(A... arguments) { managed::InvokeDelegateWith(this, arguments...); }

    // A delegate of this action type for the target and method (see managed::CreateDelegate).
    static EventAction* Create(managed::Object* target, const managed::Method* method)
    {
        return static_cast<EventAction*>(managed::CreateDelegate(managed::ClassOf<EventAction>(), target, method));
    }
};

template<int N> struct EventActionDefinition : managed::MulticastDelegate
{
};

inline constexpr const char* kEventsNamespace = "RadirEngine.Events";
inline constexpr const char* kEventActionNames[]
    = {"EventAction", "EventAction`1", "EventAction`2", "EventAction`3", "EventAction`4"};

template<int N> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<EventActionDefinition<N>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<EventActionDefinition<N>, managed::MulticastDelegate>(
            kEventsNamespace, kEventActionNames[N], N, managed::kTypeSealed);
    return descriptor;
}

template<class... A> void DescribeEventAction(managed::ClassBuilder<EventAction<A...>>& builder)
{
    using Self = EventAction<A...>;
    if constexpr (sizeof...(A) > 0)
        builder.template GenericArguments<A...>();
    builder.Sealed();
    builder.template AddMethod<&Self::Invoke>("Invoke").Virtual();
}

template<class... A> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<EventAction<A...>>)
{
    constexpr int kCount = sizeof...(A);
    static_assert(kCount <= 4);
    if constexpr (kCount == 0)
    {
        static const managed::ClassDescriptor descriptor
            = managed::MakeReferenceDescriptor<EventAction<>, managed::MulticastDelegate, &DescribeEventAction<>>(
                kEventsNamespace, kEventActionNames[0]);
        return descriptor;
    }
    else
    {
        static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<EventAction<A...>,
            managed::MulticastDelegate, EventActionDefinition<kCount>, &DescribeEventAction<A...>>(
            kEventsNamespace, kEventActionNames[kCount], managed::kTypeSealed);
        return descriptor;
    }
}

} // namespace RadirEngine::Events
