#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Core/Object.h"

#include <cstdint>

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

struct Animator;
struct AnimatorControllerPlayable;

// A scriptable object the animator calls on state changes. The callbacks are virtual and do
// nothing here: the animator calls only those a script class overrides.
struct StateMachineBehaviour : ScriptableObject
{
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) { }
    void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t) { }
    void OnStateExit(Animator*, AnimatorStateInfo, int32_t) { }
    void OnStateMove(Animator*, AnimatorStateInfo, int32_t) { }
    void OnStateIK(Animator*, AnimatorStateInfo, int32_t) { }
    void OnStateMachineEnter(Animator*, int32_t) { }
    void OnStateMachineExit(Animator*, int32_t) { }
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*) { }
    void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*) { }
    void OnStateExit(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*) { }
    void OnStateMove(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*) { }
    void OnStateIK(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*) { }
    void OnStateMachineEnter(Animator*, int32_t, AnimatorControllerPlayable*) { }
    void OnStateMachineExit(Animator*, int32_t, AnimatorControllerPlayable*) { }
};
RADIR_MANAGED_TYPE(StateMachineBehaviour);
} // namespace RadirEngine
