/*
 * Registers a handful of state machine behaviours with the scripting runtime and bundles them into
 * one test image. Each class block names the message methods to expose, and the image definition
 * then collects the classes under a single assembly name.
 */
#include "Runtime/AnimationClips/Tests/AnimatorBindingTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Animation/AnimatorControllerPlayable.h"

namespace AnimatorBindingTests
{
RADIR_MANAGED_CLASS(WrongLayerType, RadirEngine::StateMachineBehaviour, "AnimatorBindingTests", "WrongLayerType")
{
    RADIR_METHOD(OnStateEnter);
}

RADIR_MANAGED_CLASS(TwoParameterEnter, RadirEngine::StateMachineBehaviour, "AnimatorBindingTests", "TwoParameterEnter")
{
    RADIR_METHOD(OnStateEnter);
}

RADIR_MANAGED_CLASS(
    MachineEnterWithStateInfo, RadirEngine::StateMachineBehaviour, "AnimatorBindingTests", "MachineEnterWithStateInfo")
{
    RADIR_METHOD(OnStateMachineEnter);
}

RADIR_MANAGED_CLASS(MachineMessages, RadirEngine::StateMachineBehaviour, "AnimatorBindingTests", "MachineMessages")
{
    RADIR_METHOD(OnStateMachineEnter);
    RADIR_METHOD(OnStateMachineExit);
}

// Lists no methods of its own, so a lookup has to go up to MachineMessages to find them.
RADIR_MANAGED_CLASS(InheritedMachineMessages, MachineMessages, "AnimatorBindingTests", "InheritedMachineMessages") { }

// A new behaviour has to be added to this list as well to be part of the image.
const managed::ImageDefinition kAnimatorBindingTestImage
    = managed::MakeImageDefinition<WrongLayerType, TwoParameterEnter, MachineEnterWithStateInfo, MachineMessages,
        InheritedMachineMessages>("AnimatorBindingTests.dll");
} // namespace AnimatorBindingTests
