#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// A script-defined asset; its constructor asks the engine for its native object at once. Made
// with `new`, it still works, after a warning that CreateInstance is the way.
struct ScriptableObject : Object
{
    void Construct();
    static void Internal_CreateScriptableObject(ScriptableObject* self);

    // Null, with the reason logged, when no script class of that name makes a scriptable object.
    static ScriptableObject* CreateInstance(managed::String* className);
    static ScriptableObject* CreateInstanceOfType(managed::SystemType* type) { return CreateInstanceFromType(type); }
    static ScriptableObject* CreateInstanceFromType(managed::SystemType* type);
    template<class T> static T* CreateInstance() { return CastTo<T>(CreateInstanceOfType(TypeObjectOf<T>())); }
};
RADIR_MANAGED_TYPE(ScriptableObject);

// A scriptable object the animator calls on state changes.
struct StateMachineBehaviour : ScriptableObject
{
};
RADIR_MANAGED_TYPE(StateMachineBehaviour);
} // namespace RadirEngine
