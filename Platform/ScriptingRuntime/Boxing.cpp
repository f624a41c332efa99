#include "Platform/ScriptingRuntime/Boxing.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Heap.h"

#include <cstring>

namespace managed
{
namespace
{
// The two boxed booleans, made once and never collected. A box is only ever read (unboxing copies
// the value), so every boxing of a bool can answer one of them: an enumerator's MoveNext, called
// through an invoke on every coroutine step, then allocates nothing.
Object* SharedBooleanBox(Class* klass, bool value)
{
    static Object* const boxes[2] = {
        [klass]
        {
            auto* box = static_cast<Object*>(Heap::AllocateRoot(size_t(klass->GetInstanceSize())));
            std::memset(static_cast<void*>(box), 0, size_t(klass->GetInstanceSize()));
            box->klass = klass;
            return box;
        }(),
        [klass]
        {
            auto* box = static_cast<Object*>(Heap::AllocateRoot(size_t(klass->GetInstanceSize())));
            std::memset(static_cast<void*>(box), 0, size_t(klass->GetInstanceSize()));
            box->klass = klass;
            *static_cast<bool*>(Unbox(box)) = true;
            return box;
        }(),
    };
    return boxes[value ? 1 : 0];
}
} // namespace

Object* Box(Class* klass, const void* value)
{
    if (klass == nullptr)
        return nullptr;
    if (!klass->IsValueType())
        return *static_cast<Object* const*>(value);
    if (klass->GetKind() == TypeKind::Void)
        return nullptr;
    if (klass->GetKind() == TypeKind::Boolean)
        return SharedBooleanBox(klass, *static_cast<const bool*>(value));
    Object* box = Heap::AllocateSized(klass, static_cast<size_t>(klass->GetInstanceSize()), !klass->HasReferences());
    if (box != nullptr)
        std::memcpy(Unbox(box), value, static_cast<size_t>(klass->GetValueSize()));
    return box;
}

} // namespace managed
