/*
 * Turns a listener stored as data into a callable one. CreateCall asks the event to resolve the
 * method, then lets the mode choose between the event's own arguments, no argument and a stored
 * one. A null result means that there is nothing to call, so callers must test for it. Object
 * arguments take an extra step that checks them against their declared type.
 */
#include "ScriptApi/Events/PersistentEventCall.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Events/SerializableEventBase.h"
#include "ScriptApi/Events/StoredArgumentEventCall.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace RadirEngine::Events
{
// The object arrives zeroed, so the mode starts as EventDefined and the target and method name as
// null. The state has to be set here, because zero would mean Off.
void PersistentEventCall::Construct()
{
    m_Arguments = PersistentCallArguments::New();
    m_CallState = EventCallState::RuntimeOnly;
}

PersistentEventCall* PersistentEventCall::New()
{
    auto* call = AllocateObject<PersistentEventCall>();
    call->Construct();
    return call;
}

bool PersistentEventCall::IsValid()
{
    return !RadirEngine::Object::SameEngineObject(m_Target, nullptr) && m_MethodName != nullptr
        && m_MethodName->GetLength() > 0;
}

EventCallBase* PersistentEventCall::CreateCall(SerializableEventBase* event)
{
    // A call that is switched off returns before any method lookup.
    if (m_CallState == EventCallState::Off || event == nullptr)
        return nullptr;
    const managed::RuntimeMethodHandle method = event->FindMethod(this);
    if (method.IsEmpty())
        return nullptr;
    // Loaded data may lack the arguments; they then read as empty.
    PersistentCallArguments* arguments = m_Arguments != nullptr ? m_Arguments : PersistentCallArguments::New();
    // Stored data can hold any number, so a mode such as 7 matches no case and falls through to
    // the null return.
    switch (m_Mode)
    {
    case PersistentCallMode::EventDefined:
        // Dispatched virtually because the event's class knows which argument types its listeners
        // take.
        return managed::CallVirtual<&SerializableEventBase::CreateEventDefinedCall>(event, m_Target, method);
    case PersistentCallMode::NoArgument:
        return RuntimeEventCall<>::New(m_Target, method);
    case PersistentCallMode::ObjectArgument:
        return CreateObjectCall(m_Target, method, arguments);
    case PersistentCallMode::IntArgument:
        // The value is read now, when the call is built: with m_IntArgument at 7, the call is
        // created with 7, and a later change to the field does not reach it.
        return StoredArgumentEventCall<int32_t>::New(m_Target, method, arguments->m_IntArgument);
    case PersistentCallMode::FloatArgument:
        return StoredArgumentEventCall<float>::New(m_Target, method, arguments->m_FloatArgument);
    case PersistentCallMode::StringArgument:
        return StoredArgumentEventCall<managed::String*>::New(m_Target, method, arguments->m_StringArgument);
    case PersistentCallMode::BoolArgument:
        return StoredArgumentEventCall<bool>::New(m_Target, method, arguments->m_BoolArgument);
    }
    return nullptr;
}

EventCallBase* PersistentEventCall::CreateObjectCall(
    RadirEngine::Object* target, managed::RuntimeMethodHandle method, PersistentCallArguments* arguments)
{
    managed::Class* argumentType = SerializableEventBase::ArgumentTypeOf(arguments);
    RadirEngine::Object* stored = arguments->m_ObjectArgument;
    // An object that does not fit the declared type is replaced by null, yet the call is still
    // created. A reference that compares equal to null skips the instance test and is passed on as
    // it is.
    if (!RadirEngine::Object::SameEngineObject(stored, nullptr) && !managed::IsInstanceOf(stored, argumentType))
        stored = nullptr;
    return StoredArgumentEventCall<RadirEngine::Object*>::New(target, method, stored);
}

RADIR_MANAGED_CLASS(PersistentEventCall, managed::Object, "RadirEngine.Events", "PersistentEventCall")
{
    builder.Serializable();
    RADIR_FIELD(m_Target).Private().Attribute<SerializeField>().FormerlySerializedAs("instance");
    RADIR_FIELD(m_MethodName).Private().Attribute<SerializeField>().FormerlySerializedAs("methodName");
    RADIR_FIELD(m_Mode).Private().Attribute<SerializeField>().FormerlySerializedAs("mode");
    RADIR_FIELD(m_Arguments).Private().Attribute<SerializeField>().FormerlySerializedAs("arguments");
    // Data saved under either older name loads into this state, where 0 is Off and 1 is
    // EditorAndRuntime.
    RADIR_FIELD(m_CallState)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("enabled")
        .FormerlySerializedAs("m_Enabled");
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(IsValid);
    RADIR_METHOD(CreateCall);
    RADIR_METHOD(CreateObjectCall).Private();
}
} // namespace RadirEngine::Events
