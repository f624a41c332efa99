#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

// The type checks of script code: a cast, an "as" test and the type object of a C++ script type.
namespace RadirEngine
{
// Raises System.InvalidCastException naming the object's class and the target class.
[[noreturn]] void RaiseInvalidCast(const managed::Class* from, const managed::Class* to);

// Null stays null; an instance of T or of a class derived from it is returned unchanged.
template<class T> T* CastTo(managed::Object* object)
{
    if (object == nullptr)
        return nullptr;
    managed::Class* target = managed::ClassOf<T>();
    if (!managed::IsInstanceOf(object, target))
        RaiseInvalidCast(object->GetClass(), target);
    return static_cast<T*>(object);
}

// Null for anything that is not a T, never an exception.
template<class T> T* AsType(managed::Object* object)
{
    return managed::IsInstanceOf(object, managed::ClassOf<T>()) ? static_cast<T*>(object) : nullptr;
}

// Casts an array to an array of T: its element class must be T or derive from it.
template<class T> managed::ArrayOf<T*>* CastToArrayOf(managed::Array* array)
{
    if (array == nullptr)
        return nullptr;
    managed::Class* element = managed::ClassOf<T>();
    managed::Class* arrayClass = array->GetClass();
    if (arrayClass->GetElementClass() == nullptr || !arrayClass->GetElementClass()->IsSubclassOf(element, true))
        RaiseInvalidCast(arrayClass, managed::Registry::GetArrayClass(element, 1));
    return static_cast<managed::ArrayOf<T*>*>(array);
}

// The System.Type object of T.
template<class T> managed::SystemType* TypeObjectOf()
{
    return static_cast<managed::SystemType*>(managed::ClassOf<T>()->GetSystemType());
}
} // namespace RadirEngine
