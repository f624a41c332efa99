#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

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

} // namespace managed
