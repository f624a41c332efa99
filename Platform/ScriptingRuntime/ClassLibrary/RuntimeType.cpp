#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"

#include <cstring>

namespace managed
{
RADIR_MANAGED_CLASS(SystemType, Object, "System", "Type")
{
    builder.Abstract();
}

RADIR_MANAGED_CLASS(RuntimeType, SystemType, "System", "RuntimeType")
{
    builder.Sealed();
}

Object* NewRuntimeType(const Type* type)
{
    auto* object = static_cast<RuntimeType*>(Heap::AllocateRoot(sizeof(RuntimeType)));
    std::memset(static_cast<void*>(object), 0, sizeof(RuntimeType));
    object->klass = ClassOf<RuntimeType>();
    object->type = type;
    return object;
}

void FreeRuntimeType(Object* typeObject)
{
    Heap::FreeRoot(typeObject);
}

Class* ClassFromSystemType(Object* typeObject)
{
    if (typeObject == nullptr || typeObject->klass != ClassOf<RuntimeType>())
        return nullptr;
    return static_cast<RuntimeType*>(typeObject)->type->GetClass();
}

} // namespace managed
