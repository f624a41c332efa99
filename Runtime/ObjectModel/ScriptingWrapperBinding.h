#pragma once

#include <cstdint>

class Object;
namespace managed
{
struct Object;
}

using ScriptingObjectPtr = managed::Object*;
using ScriptingGCHandle = uint32_t;

// What the object model needs from the scripting runtime to keep an object's script-side
// wrapper: a pinned collector handle and the wrapper's native pointer. The wrapper's instance id
// outlives the object (scripts compare a destroyed object by it), so nothing here clears it. The
// scripting bridge installs it when the runtime starts; without it an object stores the wrapper
// pointer only.
struct ScriptingWrapperBinding
{
    ScriptingGCHandle (*newPinnedHandle)(ScriptingObjectPtr wrapper);
    void (*freeHandle)(ScriptingGCHandle handle);
    void (*setCachedPtr)(ScriptingObjectPtr wrapper, Object* object);
};

// Installs the binding (the table must outlive its use); null removes it. Main thread.
void SetScriptingWrapperBinding(const ScriptingWrapperBinding* binding);
const ScriptingWrapperBinding* GetScriptingWrapperBinding();
