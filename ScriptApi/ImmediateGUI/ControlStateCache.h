#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// The state objects GUI controls keep between events, one per control id. An id asked for with
// another class than it holds gets a fresh object: two controls sharing an id reset each other.
struct ControlStateCache : managed::Object
{
    static inline managed::Dictionary<int32_t, managed::Object*>* s_States = nullptr;

    static managed::Object* GetOrCreate(managed::SystemType* type, int32_t controlID);
    static managed::Object* GetOrCreateOfClass(managed::Class* klass, int32_t controlID);
    template<class T> static T* GetOrCreate(int32_t controlID)
    {
        return static_cast<T*>(GetOrCreateOfClass(managed::ClassOf<T>(), controlID));
    }
};
RADIR_MANAGED_TYPE(ControlStateCache);
} // namespace RadirEngine
