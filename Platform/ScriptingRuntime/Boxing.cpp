#include "Platform/ScriptingRuntime/Boxing.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Heap.h"

#include <cstring>

namespace managed
{
Object* Box(Class* klass, const void* value)
{
    if (klass == nullptr)
        return nullptr;
    if (!klass->IsValueType())
        return *static_cast<Object* const*>(value);
    if (klass->GetKind() == TypeKind::Void)
        return nullptr;
    Object* box = Heap::AllocateSized(klass, static_cast<size_t>(klass->GetInstanceSize()), !klass->HasReferences());
    if (box != nullptr)
        std::memcpy(Unbox(box), value, static_cast<size_t>(klass->GetValueSize()));
    return box;
}

} // namespace managed
