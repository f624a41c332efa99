/*
 * Gives script wrappers of native data their identity: two wrappers are equal when they hold the
 * same native pointer, even if they are different script objects. Equality, inequality and Equals
 * all go through op_Equality.
 */
#include "ScriptApi/Animation/TrackedReference.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptCast.h"

namespace RadirEngine
{
bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    // A wrapper whose m_Ptr is null therefore equals a null reference, just as op_Implicit reports
    // it as false.
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(managed::Object* other)
{
    return op_Equality(this, AsType<TrackedReference>(other));
}

int32_t TrackedReference::GetHashCode()
{
    // Keeps the low 32 bits, so equal pointers give equal hashes. In a 64-bit process 0x100002000
    // and 0x2000 both hash to 0x2000, so an equal hash does not prove equality.
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(m_Ptr));
}

RADIR_MANAGED_CLASS(TrackedReference, managed::Object, "RadirEngine", "TrackedReference")
{
    builder.Abstract();
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
    RADIR_METHOD(op_Implicit);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
}
} // namespace RadirEngine
