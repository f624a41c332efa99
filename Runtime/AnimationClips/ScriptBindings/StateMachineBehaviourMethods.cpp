/*
 * Registers the state machine behaviour callbacks as script method slots and checks the signatures
 * that scripts give them. Both checks build a list of expected parameter types and share one
 * helper, which searches the class hierarchy by name and returns the accepted method or null.
 */
#include "Runtime/AnimationClips/ScriptBindings/StateMachineBehaviourMethods.h"

#include "Runtime/AnimationClips/ScriptBindings/AnimationManagedClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
constexpr int kFirstBehaviourSlot = 21;

// `expected` holds the longer list; the shorter one is its first `count - 1` entries.
ScriptingMethodPtr CheckBehaviourMethod(
    ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected, int count)
{
    ScriptingMethodPtr found
        = FindMethodInHierarchy(ScriptingMethodGetName(method), klass, GetCoreScriptingClasses().stateMachineBehaviour);
    if (found == nullptr)
        return nullptr;
    const int parameters = ScriptingMethodGetArgumentCount(found);
    // Types are compared only for the full list or the list without its last entry. With four
    // expected types, methods of four or three parameters are checked, and one with two is
    // returned as found.
    if (parameters != count && parameters != count - 1)
        return found;
    for (int i = 0; i < parameters; ++i)
    {
        ScriptingClassPtr parameter = ScriptingClassFromType(ScriptingMethodGetArgumentType(found, i));
        // A class missing from the managed table is null in `expected`, so without the null test
        // an unresolved parameter type would match it.
        if (parameter == nullptr || parameter != expected[i])
            return nullptr;
    }
    return found;
}
} // namespace

ScriptingMethodPtr CheckStateMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object*)
{
    const AnimationManagedClasses& classes = GetAnimationManagedClasses();
    // The order is that of the script method's parameters; the controller playable comes last
    // because the last one is optional.
    const ScriptingClassPtr expected[] = {classes.animator, classes.animatorStateInfo,
        GetScriptingManager().GetCommonClasses().int32, classes.animatorControllerPlayable};
    return CheckBehaviourMethod(method, klass, expected, 4);
}

ScriptingMethodPtr CheckStateMachineMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object*)
{
    const AnimationManagedClasses& classes = GetAnimationManagedClasses();
    const ScriptingClassPtr expected[]
        = {classes.animator, GetScriptingManager().GetCommonClasses().int32, classes.animatorControllerPlayable};
    return CheckBehaviourMethod(method, klass, expected, 3);
}

void RegisterStateMachineBehaviourMethods()
{
    // The order fixes the slot numbers: OnStateEnter gets 21 and OnStateIK 25, then the two state
    // machine methods follow with 26 and 27.
    const char* const stateMethods[] = {"OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK"};
    int slot = kFirstBehaviourSlot;
    for (const char* name : stateMethods)
        RegisterScriptMethodSlot(slot++, &CheckStateMethod, name);
    RegisterScriptMethodSlot(slot++, &CheckStateMachineMethod, "OnStateMachineEnter");
    RegisterScriptMethodSlot(slot, &CheckStateMachineMethod, "OnStateMachineExit");
}
