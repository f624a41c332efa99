#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
// The marker interface every event handler kind (an interface of its own) extends.
struct IEventHandler : managed::Object
{
};
RADIR_MANAGED_TYPE(IEventHandler);

// An event function: calls the method of one handler kind T on a handler with the event data.
// The event system holds one static function per handler kind.
template<class T> struct EventFunction : managed::MulticastDelegate
{
    void Invoke(T* handler, managed::Object* eventData) { managed::InvokeDelegateWith(this, handler, eventData); }

    static EventFunction* Create(managed::Object* target, const managed::Method* method)
    {
        return static_cast<EventFunction*>(managed::CreateDelegate(managed::ClassOf<EventFunction>(), target, method));
    }
};

struct EventFunctionDefinition : managed::MulticastDelegate
{
};
RADIR_MANAGED_TYPE(EventFunctionDefinition);

template<class T> void DescribeEventFunction(managed::ClassBuilder<EventFunction<T>>& builder)
{
    using Self = EventFunction<T>;
    builder.template GenericArguments<T>();
    builder.Sealed();
    builder.template AddMethod<&Self::Invoke>("Invoke").Virtual();
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<EventFunction<T>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericInstanceDescriptor<EventFunction<T>, managed::MulticastDelegate, EventFunctionDefinition,
            &DescribeEventFunction<T>>(kWidgetsNamespace, "EventFunction`1", managed::kTypeSealed);
    return descriptor;
}
} // namespace RadirEngine::UI
