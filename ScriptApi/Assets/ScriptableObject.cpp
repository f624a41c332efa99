/*
 * Creates scriptable objects through the engine and registers them together with the animator's
 * state callbacks. An object made with `new` reaches the engine from its constructor, while the
 * CreateInstance forms ask the engine for a finished object. StateMachineBehaviour adds nothing
 * but overridable callbacks, registered in one set without and one with a playable.
 */
#include "ScriptApi/Assets/ScriptableObject.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorControllerPlayable.h"

namespace RadirEngine
{
// Passes the object under construction, so the engine can attach a native object to this very
// instance.
void ScriptableObject::Construct()
{
    Internal_CreateScriptableObject(this);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    RADIR_INTERNAL_CALL(void (*)(ScriptableObject*),
        "RadirEngine.ScriptableObject::Internal_CreateScriptableObject(RadirEngine.ScriptableObject)")(self);
}

// Takes the class by name; the forms that take a type, including the template, go through
// CreateInstanceFromType instead.
ScriptableObject* ScriptableObject::CreateInstance(managed::String* className)
{
    return RADIR_INTERNAL_CALL(ScriptableObject* (*)(managed::String*),
        "RadirEngine.ScriptableObject::CreateInstance(System.String)")(className);
}

// The result has the base type; the template in the header casts it to the requested class.
ScriptableObject* ScriptableObject::CreateInstanceFromType(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(ScriptableObject* (*)(managed::SystemType*),
        "RadirEngine.ScriptableObject::CreateInstanceFromType(System.Type)")(type);
}

RADIR_MANAGED_CLASS(ScriptableObject, Object, "RadirEngine", "ScriptableObject")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Internal_CreateScriptableObject).Private();
    // The cast is needed because CreateInstance also names a template without parameters, so the
    // bare name would be ambiguous here.
    RADIR_METHOD_AS(
        "CreateInstance", static_cast<ScriptableObject* (*)(managed::String*)>(&ScriptableObject::CreateInstance));
    // CreateInstanceOfType is exposed as the second CreateInstance overload, while
    // CreateInstanceFromType, which it calls, stays private to the class.
    RADIR_METHOD_AS("CreateInstance", &ScriptableObject::CreateInstanceOfType);
    RADIR_METHOD(CreateInstanceFromType).Private();
}

RADIR_MANAGED_CLASS(StateMachineBehaviour, ScriptableObject, "RadirEngine", "StateMachineBehaviour")
{
    using Self = StateMachineBehaviour;
    using State = void (Self::*)(Animator*, AnimatorStateInfo, int32_t);
    using StateMachine = void (Self::*)(Animator*, int32_t);
    using PlayableState = void (Self::*)(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*);
    using PlayableStateMachine = void (Self::*)(Animator*, int32_t, AnimatorControllerPlayable*);
    // Abstract, so scripts must derive a class before they can create one.
    builder.Abstract();
    // The C++ methods are not virtual; only the managed registration makes them so. A direct C++
    // call therefore runs the empty body here, and an override in a script class is reached only
    // by dispatch through the runtime. The casts choose between the two overloads of each name.
    RADIR_METHOD_AS("OnStateEnter", static_cast<State>(&Self::OnStateEnter)).Virtual();
    RADIR_METHOD_AS("OnStateUpdate", static_cast<State>(&Self::OnStateUpdate)).Virtual();
    RADIR_METHOD_AS("OnStateExit", static_cast<State>(&Self::OnStateExit)).Virtual();
    RADIR_METHOD_AS("OnStateMove", static_cast<State>(&Self::OnStateMove)).Virtual();
    RADIR_METHOD_AS("OnStateIK", static_cast<State>(&Self::OnStateIK)).Virtual();
    RADIR_METHOD_AS("OnStateMachineEnter", static_cast<StateMachine>(&Self::OnStateMachineEnter)).Virtual();
    RADIR_METHOD_AS("OnStateMachineExit", static_cast<StateMachine>(&Self::OnStateMachineExit)).Virtual();
    // The same seven names again, with the controller playable as the last parameter. They are
    // separate virtual methods, so overriding one form leaves the other empty.
    RADIR_METHOD_AS("OnStateEnter", static_cast<PlayableState>(&Self::OnStateEnter)).Virtual();
    RADIR_METHOD_AS("OnStateUpdate", static_cast<PlayableState>(&Self::OnStateUpdate)).Virtual();
    RADIR_METHOD_AS("OnStateExit", static_cast<PlayableState>(&Self::OnStateExit)).Virtual();
    RADIR_METHOD_AS("OnStateMove", static_cast<PlayableState>(&Self::OnStateMove)).Virtual();
    RADIR_METHOD_AS("OnStateIK", static_cast<PlayableState>(&Self::OnStateIK)).Virtual();
    RADIR_METHOD_AS("OnStateMachineEnter", static_cast<PlayableStateMachine>(&Self::OnStateMachineEnter)).Virtual();
    RADIR_METHOD_AS("OnStateMachineExit", static_cast<PlayableStateMachine>(&Self::OnStateMachineExit)).Virtual();
}
} // namespace RadirEngine
