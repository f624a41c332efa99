#pragma once

#include "Runtime/Mono/ScriptingStartup.h"

#include <cstddef>

// One row of a binding file's table of internal calls.
struct InternalCallEntry
{
    const char* name;
    const void* function;
    // The binding file, named when another file registers the same call.
    const char* origin = __builtin_FILE();
};

// Row of a "RadirEngine." call: RADIR_ENGINE_CALL("Transform::get_root", TransformGetRoot).
#define RADIR_ENGINE_CALL(Name, Function) InternalCallEntry {"RadirEngine." Name, reinterpret_cast<const void*>(&Function)}

template<size_t N> void ScriptingAddInternalCalls(const InternalCallEntry (&entries)[N])
{
    for (const InternalCallEntry& entry : entries)
        ScriptingAddInternalCall(entry.name, entry.function, entry.origin);
}
