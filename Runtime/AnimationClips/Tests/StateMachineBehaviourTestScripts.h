/*
 * Declares the behaviours, each overriding a single callback, and the log and hook through which
 * tests observe and steer them. A test reads the log after driving a controller, and can set the
 * hook beforehand to act from inside a state exit. The managed type declarations and the image at
 * the end make the classes available to the scripting runtime.
 */
#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorControllerPlayable.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Assets/ScriptableObject.h"

#include <functional>
#include <string>
#include <vector>

// State-machine behaviours the controller tests attach to states. Each call notes
// "<class>.<method>:<detail>" in the shared log.
namespace ControllerTests
{
// Returns the live vector, not a copy: a test can clear it through the reference, and entries of
// earlier tests remain if it doesn't.
std::vector<std::string>& BehaviourLog();
// Run by ControllerRemover's OnStateExit.
std::function<void()>& OnExitHook();

struct EnterNoter : RadirEngine::StateMachineBehaviour
{
    int32_t tag; // a serialized field, so that clones can be told apart
    void OnStateEnter(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer);
};

struct PlayableEnterNoter : RadirEngine::StateMachineBehaviour
{
    void OnStateEnter(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer,
        RadirEngine::AnimatorControllerPlayable* playable);
};

// Carries SharedBetweenAnimatorsAttribute: one instance serves every Animator.
struct SharedNoter : RadirEngine::StateMachineBehaviour
{
    void OnStateEnter(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer);
};

// Lets a test change things in the middle of an exit callback, by way of OnExitHook.
struct ControllerRemover : RadirEngine::StateMachineBehaviour
{
    void OnStateExit(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer);
};

struct ExitNoter : RadirEngine::StateMachineBehaviour
{
    void OnStateExit(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer);
};

struct MoveNoter : RadirEngine::StateMachineBehaviour
{
    void OnStateMove(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer);
};

struct MachineEnterNoter : RadirEngine::StateMachineBehaviour
{
    // Receives no state info or layer, so the path hash is the whole detail.
    void OnStateMachineEnter(RadirEngine::Animator*, int32_t pathHash);
};

// Raises System.InvalidOperationException.
struct ThrowingEnter : RadirEngine::StateMachineBehaviour
{
    void OnStateEnter(RadirEngine::Animator*, RadirEngine::AnimatorStateInfo info, int32_t layer);
};

RADIR_MANAGED_TYPE(EnterNoter);
RADIR_MANAGED_TYPE(PlayableEnterNoter);
RADIR_MANAGED_TYPE(SharedNoter);
RADIR_MANAGED_TYPE(ControllerRemover);
RADIR_MANAGED_TYPE(ExitNoter);
RADIR_MANAGED_TYPE(MoveNoter);
RADIR_MANAGED_TYPE(MachineEnterNoter);
RADIR_MANAGED_TYPE(ThrowingEnter);

// The extern gives the definition external linkage; a const at namespace scope would otherwise be
// local to its source file.
extern const managed::ImageDefinition kControllerTestImage;
} // namespace ControllerTests
