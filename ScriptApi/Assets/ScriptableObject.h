#pragma once

#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// A script-defined asset; its constructor asks the engine for its native object at once.
struct ScriptableObject : Object
{
    void Construct();
    static void Internal_CreateScriptableObject(ScriptableObject* self);
};
RADIR_MANAGED_TYPE(ScriptableObject);

// A scriptable object the animator calls on state changes.
struct StateMachineBehaviour : ScriptableObject
{
};
RADIR_MANAGED_TYPE(StateMachineBehaviour);
} // namespace RadirEngine
