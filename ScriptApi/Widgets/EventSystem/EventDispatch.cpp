#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Type.h"

#include <string>

namespace RadirEngine::UI
{
EventDispatch::HandlerListPool* EventDispatch::GetHandlerListPool()
{
    if (s_HandlerListPool == nullptr)
    {
        const managed::Method* clear
            = managed::ClassOf<EventDispatch>()->FindMethod("ClearHandlerList", 1, managed::kSearchStaticOnly);
        s_HandlerListPool = HandlerListPool::New(nullptr, Events::EventAction<HandlerList*>::Create(nullptr, clear));
    }
    return s_HandlerListPool;
}

void EventDispatch::LogHandlerOfWrongKind(managed::Class* expected, managed::Object* element)
{
    const std::string message = "Type " + expected->GetType()->GetFullName() + " expected, "
        + element->GetClass()->GetType()->GetFullName() + " received.";
    managed::Exception* exception = managed::CreateException(managed::ClassOf<managed::Exception>(), message.c_str());
    exception->innerException
        = managed::CreateException(managed::ClassOf<managed::InvalidCastException>(), "Specified cast is not valid.");
    ScriptLog::Exception(exception);
}

void EventDispatch::RaiseEventDataOfWrongKind(managed::Object* eventData, managed::Class* expected)
{
    const std::string message = "Invalid type: " + eventData->GetClass()->GetType()->GetFullName()
        + " passed to event expecting " + expected->GetType()->GetFullName();
    managed::RaiseArgument(message.c_str());
}

RADIR_MANAGED_INTERFACE(IEventHandler, "RadirEngine.UI", "IEventHandler") { }

RADIR_MANAGED_CLASS(EventDispatch, managed::Object, "RadirEngine.UI", "EventDispatch")
{
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(s_HandlerListPool).Private();
    RADIR_METHOD(ClearHandlerList).Private();
}
} // namespace RadirEngine::UI
