/*
 * Adds typed arguments to the untyped event base: Fire writes its arguments into one array made at
 * construction and passes that array to the base, which hands it to the listeners. Actions added
 * at run time are wrapped into calls of the same argument types, while the two overrides let the
 * base find and build stored listeners that take the event's own arguments. The remaining
 * templates describe each event type to the scripting runtime.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Events/RuntimeEventCall.h"
#include "ScriptApi/Events/SerializableEventBase.h"

#include <utility>

namespace RadirEngine::Events
{
// An event of the arguments A (none to four). `SerializableEvent<>` is the argument-free
// "SerializableEvent"; the others are instances of "SerializableEvent`1" to "SerializableEvent`4".
// Every firing reuses one argument array; only the boxes of value arguments are new.
template<class... A> struct SerializableEvent : SerializableEventBase
{
    using Action = EventAction<A...>;
    using Call = RuntimeEventCall<A...>;

    // The length must equal the argument count, since a call with arguments raises on any other
    // length. The last fired arguments stay referenced from here until the next firing.
    ArgumentArray* m_InvokeArray;

    void Construct()
    {
        m_InvokeArray = ArgumentArray::New(sizeof...(A));
        SerializableEventBase::Construct();
    }
    static SerializableEvent* New()
    {
        auto* event = AllocateObject<SerializableEvent>();
        event->Construct();
        return event;
    }

    static Call* WrapAction(Action* action) { return Call::NewFromAction(action); }
    void AddRuntimeListener(Action* action) { AddRuntimeCall(WrapAction(action)); }
    // Removes every runtime call of the action's target and method (the action's last call).
    void RemoveRuntimeListener(Action* action)
    {
        if (action == nullptr)
            managed::RaiseNullReference();
        // Listeners are matched by target and method, not by delegate object, so a newly made
        // action for the same method removes the earlier one.
        RemoveRuntimeCall(action->GetTarget(), action->GetMethodHandle());
    }

    void Fire(A... arguments)
    {
        // Listeners read the arguments only from the array, so it is filled before the base fires.
        // With int32_t and float arguments, Fire(3, 0.5f) puts 3 at index 0 and 0.5 at index 1.
        StoreArguments(std::index_sequence_for<A...> {}, arguments...);
        SerializableEventBase::Fire(m_InvokeArray);
    }

    managed::RuntimeMethodHandle FindEventDefinedMethod(managed::String* name, managed::Object* target)
    {
        // Target and name change places between the two signatures. An event without arguments
        // passes an empty type list.
        return FindValidMethod(target, name, {managed::TypeOf<A>()...});
    }
    EventCallBase* CreateEventDefinedCall(managed::Object* target, managed::RuntimeMethodHandle method)
    {
        // Raises for a null target or an empty method, so the method must have been found first.
        return Call::New(target, method);
    }

private:
    template<size_t... I> void StoreArguments(std::index_sequence<I...>, A... arguments)
    {
        (EventCallBase::StoreArgument(m_InvokeArray, I, arguments), ...);
    }
};

template<int N> struct SerializableEventDefinition : SerializableEventBase
{
};

// Indexed by argument count; the number after the backtick is the count of generic arguments.
inline constexpr const char* kSerializableEventNames[]
    = {"SerializableEvent", "SerializableEvent`1", "SerializableEvent`2", "SerializableEvent`3", "SerializableEvent`4"};

template<int N> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<SerializableEventDefinition<N>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<SerializableEventDefinition<N>, SerializableEventBase>(
            kEventsNamespace, kSerializableEventNames[N], N, managed::kTypeAbstract | managed::kTypeSerializable);
    return descriptor;
}

template<class... A> void DescribeSerializableEvent(managed::ClassBuilder<SerializableEvent<A...>>& builder)
{
    using Self = SerializableEvent<A...>;
    if constexpr (sizeof...(A) > 0)
        builder.template GenericArguments<A...>();
    builder.Serializable();
    builder.AddField("m_InvokeArray", &Self::m_InvokeArray).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::AddRuntimeListener>("AddRuntimeListener");
    builder.template AddMethod<&Self::RemoveRuntimeListener>("RemoveRuntimeListener");
    builder.template AddMethod<&Self::Fire>("Fire");
    // The C++ methods are not virtual. Registering these two as overrides ties them to the
    // abstract methods that the base reaches through CallVirtual.
    builder.template AddMethod<&Self::FindEventDefinedMethod>("FindEventDefinedMethod").Override().Family();
    builder.template AddMethod<&Self::CreateEventDefinedCall>("CreateEventDefinedCall").Override().Family();
}

template<class... A> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<SerializableEvent<A...>>)
{
    constexpr int kCount = sizeof...(A);
    // Keeps the index within the five entries of the name table, 0 to 4.
    static_assert(kCount <= 4);
    if constexpr (kCount == 0)
    {
        static const managed::ClassDescriptor descriptor = managed::MakeReferenceDescriptor<SerializableEvent<>,
            SerializableEventBase, &DescribeSerializableEvent<>>(kEventsNamespace, kSerializableEventNames[0]);
        return descriptor;
    }
    else
    {
        static const managed::ClassDescriptor descriptor
            = managed::MakeGenericInstanceDescriptor<SerializableEvent<A...>, SerializableEventBase,
                SerializableEventDefinition<kCount>, &DescribeSerializableEvent<A...>>(
                kEventsNamespace, kSerializableEventNames[kCount]);
        return descriptor;
    }
}

} // namespace RadirEngine::Events
