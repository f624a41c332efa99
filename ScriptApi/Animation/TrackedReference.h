#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// A script object that only points at native data the engine owns: no instance id, just the
// native pointer, which also decides equality and the hash.
struct TrackedReference : managed::Object
{
    void* m_Ptr;

    // Both null: equal; one null: equal when the other's pointer is zero; else the pointers.
    static bool op_Equality(TrackedReference* x, TrackedReference* y);
    static bool op_Inequality(TrackedReference* x, TrackedReference* y) { return !op_Equality(x, y); }
    static bool op_Implicit(TrackedReference* exists) { return exists != nullptr && exists->m_Ptr != nullptr; }
    // Anything that is not a tracked reference compares as null.
    bool Equals(managed::Object* other);
    int32_t GetHashCode();
};
RADIR_MANAGED_TYPE(TrackedReference);
} // namespace RadirEngine
