#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
// The handler of display-list changes: a native function called with its target object.
struct DisplaysUpdatedDelegate : managed::Object
{
    using Function = void (*)(managed::Object* target);
    void* function;
    managed::Object* target;

    void Invoke() { reinterpret_cast<Function>(function)(target); }
};
RADIR_MANAGED_TYPE(DisplaysUpdatedDelegate);

// The player's displays, rebuilt by the engine whenever the host's display set changes; before
// the first rebuild, one display with a zero handle.
struct Display : managed::Object
{
    void* nativeDisplay;

    static inline managed::ArrayOf<Display*>* displays = nullptr;
    static inline Display* mainDisplay = nullptr;
    static inline DisplaysUpdatedDelegate* onDisplaysUpdated = nullptr;

    void Construct() { nativeDisplay = nullptr; }
    void ConstructWithHandle(void* handle) { nativeDisplay = handle; }
    static void StaticConstruct();
    // An empty handle array changes nothing: the list keeps its main display.
    static void RecreateDisplayList(managed::ArrayOf<void*>* handles);
    static void FireDisplaysUpdated();
};
RADIR_MANAGED_TYPE(Display);
} // namespace RadirEngine
