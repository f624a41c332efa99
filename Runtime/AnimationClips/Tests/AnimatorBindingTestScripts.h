#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Assets/ScriptableObject.h"

// Behaviours whose message methods the slot check must refuse or take unchecked.
namespace AnimatorBindingTests
{
// The third parameter is a float, not the layer index.
struct WrongLayerType : RadirEngine::StateMachineBehaviour
{
    void OnStateEnter(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo, float) { }
};

// Two parameters: neither list's count, so taken as it is.
struct TwoParameterEnter : RadirEngine::StateMachineBehaviour
{
    void OnStateEnter(RadirEngine::Animator*, int32_t) { }
};

// A state-machine message with the state message's list.
struct MachineEnterWithStateInfo : RadirEngine::StateMachineBehaviour
{
    void OnStateMachineEnter(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo, int32_t) { }
};

// Both state-machine forms that match.
struct MachineMessages : RadirEngine::StateMachineBehaviour
{
    void OnStateMachineEnter(RadirEngine::Animator*, int32_t) { }
    void OnStateMachineExit(RadirEngine::Animator*, int32_t, RadirEngine::AnimatorControllerPlayable*) { }
};

// Its messages come from the base below StateMachineBehaviour.
struct InheritedMachineMessages : MachineMessages
{
};

RADIR_MANAGED_TYPE(WrongLayerType);
RADIR_MANAGED_TYPE(TwoParameterEnter);
RADIR_MANAGED_TYPE(MachineEnterWithStateInfo);
RADIR_MANAGED_TYPE(MachineMessages);
RADIR_MANAGED_TYPE(InheritedMachineMessages);

extern const managed::ImageDefinition kAnimatorBindingTestImage;
} // namespace AnimatorBindingTests
