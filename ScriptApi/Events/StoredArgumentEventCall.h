#pragma once

#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "ScriptApi/Events/RuntimeEventCall.h"

namespace RadirEngine::Events
{
// A one-argument call that passes the argument it stored when it was made, whatever the event
// fires with: a persistent call's constant. Instances: bool, int32, float, string and one shared
// by every engine-object argument type.
template<class T> struct StoredArgumentEventCall : RuntimeEventCall<T>
{
    using Base = RuntimeEventCall<T>;

    ArgumentArray* m_Arguments; // one element, the stored argument

    // For a reference T the action is bound without a type check of its parameter, so that one
    // instantiation serves every parameter type; an argument the method's parameter cannot take
    // (a destroyed object of another type) is then stored as null, never passed on.
    void Construct(managed::Object* target, managed::RuntimeMethodHandle method, T argument)
    {
        if constexpr (managed::ManagedPointer<T>)
        {
            if (target == nullptr)
                managed::RaiseArgumentNull("target");
            if (method.IsEmpty())
                managed::RaiseArgumentNull("method");
            const managed::Type* parameter = method.Get()->GetParameterType(0);
            if (parameter == nullptr)
                managed::RaiseArgument("method arguments are incompatible");
            if (argument != nullptr && !managed::IsInstanceOf(argument, parameter->GetClass()))
                argument = nullptr;
            Base::Combine(static_cast<typename Base::Action*>(
                managed::BindDelegateUnchecked(managed::ClassOf<typename Base::Action>(), target, method.Get())));
        }
        else
        {
            Base::Construct(target, method);
        }
        m_Arguments = ArgumentArray::New(1);
        EventCallBase::StoreArgument(m_Arguments, 0, argument);
    }

    static StoredArgumentEventCall* New(managed::Object* target, managed::RuntimeMethodHandle method, T argument)
    {
        auto* call = AllocateObject<StoredArgumentEventCall>();
        call->Construct(target, method, argument);
        return call;
    }

    void Invoke(ArgumentArray*) { Base::Invoke(m_Arguments); }
};

struct StoredArgumentEventCallDefinition : RuntimeEventCallDefinition<1>
{
};
RADIR_MANAGED_TYPE(StoredArgumentEventCallDefinition);

template<class T> void DescribeStoredArgumentEventCall(managed::ClassBuilder<StoredArgumentEventCall<T>>& builder)
{
    using Self = StoredArgumentEventCall<T>;
    builder.template GenericArguments<T>();
    builder.AddField("m_Arguments", &Self::m_Arguments).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::Invoke>("Invoke").Override();
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<StoredArgumentEventCall<T>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericInstanceDescriptor<StoredArgumentEventCall<T>, RuntimeEventCall<T>,
            StoredArgumentEventCallDefinition, &DescribeStoredArgumentEventCall<T>>(
            kEventsNamespace, "StoredArgumentEventCall`1");
    return descriptor;
}

} // namespace RadirEngine::Events
