#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"

namespace RadirEngine::UI
{
struct RaycasterBase;

// The enabled raycasters, in the order they were enabled.
struct RaycasterRegistry : managed::Object
{
    static inline managed::List<RaycasterBase*>* s_Raycasters = nullptr;

    // Appends unless already present.
    static void Add(RaycasterBase* raycaster);
    static void Remove(RaycasterBase* raycaster);
    // The list itself.
    static managed::List<RaycasterBase*>* GetAll();
};
RADIR_MANAGED_TYPE(RaycasterRegistry);
} // namespace RadirEngine::UI
