/*
 * Keeps an event's listeners, runs them, and finds the methods that stored calls name. Runtime
 * calls go straight into the call list, while stored ones wait behind a dirty flag that
 * construction and loading set and that Fire clears once it has registered them. To find a method,
 * the call's mode is turned into a list of argument types, and the target's class chain is then
 * searched for a match. Concrete events supply the lookup and the call for their own arguments by
 * overriding two abstract methods.
 */
#include "ScriptApi/Events/SerializableEventBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

#include <string>

namespace RadirEngine::Events
{
namespace
{
managed::String* AssemblyQualifiedNameOf(const managed::Object* object)
{
    return managed::String::NewFromUTF8(managed::GetAssemblyQualifiedName(object->GetClass()));
}

bool IsPrimitive(const managed::Type* type)
{
    switch (type->GetKind())
    {
    case managed::TypeKind::Boolean:
    case managed::TypeKind::Char:
    case managed::TypeKind::I1:
    case managed::TypeKind::U1:
    case managed::TypeKind::I2:
    case managed::TypeKind::U2:
    case managed::TypeKind::I4:
    case managed::TypeKind::U4:
    case managed::TypeKind::I8:
    case managed::TypeKind::U8:
    case managed::TypeKind::R4:
    case managed::TypeKind::R8:
    case managed::TypeKind::I:
        // A parameter passed by reference does not count as primitive whatever its kind: int does,
        // ref int does not.
        return !type->IsByRef();
    default:
        return false;
    }
}
} // namespace

void SerializableEventBase::Construct()
{
    // Set from the start, so that stored calls are registered at the first firing even if the
    // event was never loaded.
    m_CallsDirty = true;
    m_Calls = EventCallList::New();
    m_PersistentCalls = PersistentEventCallGroup::New();
    m_TypeName = AssemblyQualifiedNameOf(this);
}

managed::String* SerializableEventBase::ToString()
{
    const std::string name = GetClass()->GetFullName();
    // The full name appears twice: a class Game.HitEvent gives "Game.HitEvent Game.HitEvent".
    return managed::String::NewFromUTF8(name + " " + name);
}

void SerializableEventBase::OnAfterDeserialize()
{
    // Only the persistent calls go; listeners added at run time stay. Without this, the next
    // firing would register the loaded calls beside those built earlier.
    m_Calls->ClearPersistentCalls();
    m_CallsDirty = true;
    // Loading may have filled this field with a stored name, so it is set again from the object's
    // actual class.
    m_TypeName = AssemblyQualifiedNameOf(this);
}

managed::RuntimeMethodHandle SerializableEventBase::FindEventDefinedMethod(managed::String*, managed::Object*)
{
    // Reached only when no override took the call; concrete events register their own version.
    managed::RaiseMissingMethod("FindEventDefinedMethod");
}

EventCallBase* SerializableEventBase::CreateEventDefinedCall(managed::Object*, managed::RuntimeMethodHandle)
{
    managed::RaiseMissingMethod("CreateEventDefinedCall");
}

void SerializableEventBase::AddRuntimeCall(EventCallBase* call)
{
    m_Calls->AddRuntimeCall(call);
}

void SerializableEventBase::RemoveRuntimeCall(managed::Object* target, managed::RuntimeMethodHandle method)
{
    m_Calls->RemoveRuntimeCalls(target, method);
}

void SerializableEventBase::Fire(ArgumentArray* arguments)
{
    // Runs before Invoke, so the stored calls take part in the very firing that builds them. Later
    // firings skip it until loading sets the flag again.
    if (m_CallsDirty)
    {
        m_PersistentCalls->Register(m_Calls, this);
        m_CallsDirty = false;
    }
    m_Calls->Invoke(arguments);
}

managed::Class* SerializableEventBase::FindStoredType(managed::String* typeName)
{
    if (typeName == nullptr || typeName->GetLength() == 0)
        return nullptr;
    const std::string name = typeName->ToUTF8();
    // A comma marks a name that already carries its assembly. "Game.Door" is first tried with the
    // engine's assembly appended and then as it stands; "Game.Door, Game" goes straight to the
    // last lookup.
    if (name.find(',') == std::string::npos)
    {
        if (managed::Class* found = managed::FindClassByTypeName(name + ", " + kEngineAssemblyQualifier))
            return found;
    }
    return managed::FindClassByTypeName(name);
}

managed::Class* SerializableEventBase::ArgumentTypeOf(PersistentCallArguments* arguments)
{
    managed::Class* found
        = arguments != nullptr ? FindStoredType(arguments->m_ObjectArgumentAssemblyTypeName) : nullptr;
    return found != nullptr ? found : managed::ClassOf<RadirEngine::Object>();
}

managed::RuntimeMethodHandle SerializableEventBase::FindMethod(PersistentEventCall* call)
{
    // The argument type is worked out for every mode, though only ObjectArgument uses it.
    return FindMethodFor(call->m_MethodName, call->m_Target, call->m_Mode, ArgumentTypeOf(call->m_Arguments));
}

managed::RuntimeMethodHandle SerializableEventBase::FindMethod(
    managed::String* name, managed::Object* target, PersistentCallMode mode, managed::SystemType* argumentType)
{
    managed::Class* argumentClass = managed::ClassFromSystemType(argumentType);
    return FindMethodFor(
        name, target, mode, argumentClass != nullptr ? argumentClass : managed::ClassOf<RadirEngine::Object>());
}

managed::RuntimeMethodHandle SerializableEventBase::FindMethodFor(
    managed::String* name, managed::Object* target, PersistentCallMode mode, managed::Class* argumentType)
{
    switch (mode)
    {
    case PersistentCallMode::EventDefined:
        // Only the concrete event knows its argument types, so this goes through the managed
        // override rather than a direct C++ call, which would end in the raising version above.
        return managed::CallVirtual<&SerializableEventBase::FindEventDefinedMethod>(this, name, target);
    case PersistentCallMode::NoArgument:
        return FindValidMethod(target, name, {});
    case PersistentCallMode::ObjectArgument:
        // Uses the declared type, not the class of the object stored, so storing another object
        // does not change which overload is looked up.
        return FindValidMethod(target, name, {argumentType->GetType()});
    case PersistentCallMode::IntArgument:
        return FindValidMethod(target, name, {managed::TypeOf<int32_t>()});
    case PersistentCallMode::FloatArgument:
        return FindValidMethod(target, name, {managed::TypeOf<float>()});
    case PersistentCallMode::StringArgument:
        return FindValidMethod(target, name, {managed::TypeOf<managed::String*>()});
    case PersistentCallMode::BoolArgument:
        return FindValidMethod(target, name, {managed::TypeOf<bool>()});
    }
    // A mode outside the enumerators, as a stored number may be, gives an empty handle.
    return {};
}

managed::RuntimeMethodHandle SerializableEventBase::GetValidMethod(
    managed::Object* target, managed::String* name, managed::ArrayOf<managed::SystemType*>* argumentTypes)
{
    std::vector<const managed::Type*> types;
    if (argumentTypes != nullptr)
    {
        for (managed::SystemType* type : *argumentTypes)
        {
            managed::Class* klass = managed::ClassFromSystemType(type);
            // A null array means no parameters, but a null element within it is an error.
            if (klass == nullptr)
                managed::RaiseArgumentNull("argumentTypes");
            types.push_back(klass->GetType());
        }
    }
    return FindValidMethod(target, name, types);
}

managed::RuntimeMethodHandle SerializableEventBase::FindValidMethod(
    managed::Object* target, managed::String* name, const std::vector<const managed::Type*>& argumentTypes)
{
    if (target == nullptr)
        managed::RaiseNullReference();
    if (name == nullptr)
        managed::RaiseArgumentNull("name");
    const std::string methodName = name->ToUTF8();
    constexpr uint32_t kFlags = managed::kBindingInstance | managed::kBindingPublic | managed::kBindingNonPublic;
    // Instance 4, public 16 and non-public 32 add up to 52, as in .NET's BindingFlags. The static
    // flag is left out.
    static_assert(kFlags == 52);
    managed::Class* root = managed::ClassOf<managed::Object>();
    // Starting at the target's own class makes the most derived match win. The loop ends before
    // System.Object is itself asked, so a target of exactly that class gives an empty handle.
    for (managed::Class* type = target->GetClass(); type != nullptr && type != root; type = type->GetParent())
    {
        const managed::Method* method = type->FindMethodWithParameters(methodName.c_str(), argumentTypes, kFlags, true);
        if (method == nullptr)
            continue;
        // The lookup can return a method whose parameters are not exactly the types asked for.
        // This check turns down a pairing of a primitive with a non-primitive, such as an object
        // parameter when int was asked for. It does not compare two primitives with each other.
        bool valid = true;
        for (size_t i = 0; i < argumentTypes.size() && valid; ++i)
            valid = IsPrimitive(method->GetParameterType(static_cast<int>(i))) == IsPrimitive(argumentTypes[i]);
        // A method that fails the check does not end the search; the parent class is tried next.
        if (valid)
            return managed::RuntimeMethodHandle::Of(method);
    }
    return {};
}

RADIR_MANAGED_CLASS(SerializableEventBase, managed::Object, "RadirEngine.Events", "SerializableEventBase")
{
    builder.Abstract().Serializable();
    builder.AddInterface<ISerializationCallbackReceiver>();
    // This field and m_CallsDirty carry no SerializeField: they are run-time state, rebuilt from
    // the stored calls.
    RADIR_FIELD(m_Calls).Private();
    RADIR_FIELD(m_PersistentCalls).Private().Attribute<SerializeField>().FormerlySerializedAs("m_PersistentListeners");
    RADIR_FIELD(m_TypeName).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_CallsDirty).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(ToString);
    RADIR_METHOD(OnBeforeSerialize);
    RADIR_METHOD(OnAfterDeserialize);
    RADIR_METHOD(FindEventDefinedMethod).Abstract().Family();
    RADIR_METHOD(CreateEventDefinedCall).Abstract().Family();
    RADIR_METHOD(AddRuntimeCall).Family();
    RADIR_METHOD(RemoveRuntimeCall).Family();
    RADIR_METHOD_AS("Fire", &SerializableEventBase::Fire).Family();
    // FindMethod is overloaded, so the cast picks which overload each registration means.
    RADIR_METHOD_AS("FindMethod",
        static_cast<managed::RuntimeMethodHandle (SerializableEventBase::*)(PersistentEventCall*)>(
            &SerializableEventBase::FindMethod))
        .Family();
    RADIR_METHOD_AS("FindMethod",
        static_cast<managed::RuntimeMethodHandle (SerializableEventBase::*)(managed::String*, managed::Object*,
            PersistentCallMode, managed::SystemType*)>(&SerializableEventBase::FindMethod))
        .Family();
    RADIR_METHOD(GetValidMethod);
}
} // namespace RadirEngine::Events
