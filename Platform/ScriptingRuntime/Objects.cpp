#include "Platform/ScriptingRuntime/Objects.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

namespace managed
{
Object* NewObject(Class* klass)
{
    if (klass == nullptr || !klass->IsInstantiable() || klass->IsArray() || klass->GetKind() == TypeKind::String)
        return nullptr;
    if (!klass->IsStaticConstructorDone())
    {
        Exception* ignored = nullptr;
        klass->RunStaticConstructor(&ignored);
    }
    return Heap::AllocateObject(klass);
}

void RunDefaultConstructor(Object* object, Exception** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    const Method* constructor = object->klass->GetDefaultConstructor();
    if (constructor != nullptr)
    {
        constructor->Invoke(object, nullptr, exception);
        return;
    }
    std::string name = object->klass->GetFullName() + "::.ctor()";
    try
    {
        RaiseMissingMethod(name.c_str());
    }
    catch (const ThrownException& thrown)
    {
        if (exception != nullptr)
            *exception = thrown.GetException();
    }
}

} // namespace managed
