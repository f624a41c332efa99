#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <string>
#include <string_view>

namespace managed
{
class Class;
class Type;

// System.Type and the runtime's own subclass that stands for one type.
struct SystemType : Object
{
};
struct RuntimeType : SystemType
{
    const Type* type;
};

RADIR_MANAGED_TYPE(SystemType);
RADIR_MANAGED_TYPE(RuntimeType);

// The type object of a type, in uncollectable memory (one per class, kept for the process).
Object* NewRuntimeType(const Type* type);
void FreeRuntimeType(Object* typeObject);
// The class a System.Type object stands for; null for null or another object.
Class* ClassFromSystemType(Object* typeObject);

// Reflection's type lookup by name without raising (System.Type.GetType(name, false)): a full
// name ("Namespace.Outer+Inner") and optionally ", " and the assembly ("RadirEngine" and any
// version, culture and key parts); without an assembly only the core library is searched. Null
// when the assembly or the class is not loaded, or for a name this lookup does not read (generic
// arguments).
Class* FindClassByTypeName(std::string_view typeName);
// "Namespace.Outer+Inner, Assembly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string GetAssemblyQualifiedName(const Class* klass);

} // namespace managed
