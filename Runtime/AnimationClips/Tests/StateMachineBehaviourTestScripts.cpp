/*
 * Script behaviours whose state and state-machine callbacks append text to one process-wide log,
 * so that a test can compare which calls came and in what order. The callbacks go through
 * NoteBehaviourCall into the vector that BehaviourLog returns; nothing here empties it. Two
 * classes do more than log: one runs a hook that a test can install, the other raises a managed
 * exception. The registration blocks bind the C++ methods to managed method names, and the image
 * at the end gathers the eight classes.
 */
#include "Runtime/AnimationClips/Tests/StateMachineBehaviourTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Animation/SharedBetweenAnimatorsAttribute.h"

namespace ControllerTests
{
// Inside the namespace: the engine's own Animator and controller playable share these names.
using RadirEngine::Animator;
using RadirEngine::AnimatorControllerPlayable;
using RadirEngine::AnimatorStateInfo;

namespace
{
void NoteBehaviourCall(const char* entry, const std::string& detail)
{
    // The colon is written even for an empty detail, so a ControllerRemover entry reads
    // "ControllerRemover.OnStateExit:".
    BehaviourLog().push_back(std::string(entry) + ":" + detail);
}
} // namespace

std::vector<std::string>& BehaviourLog()
{
    // A function-local static is built on the first call, so the log is ready whenever a callback
    // first needs it.
    static std::vector<std::string> log;
    return log;
}

std::function<void()>& OnExitHook()
{
    // Starts empty and keeps what is assigned until it is assigned again, across tests in the same
    // process too.
    static std::function<void()> hook;
    return hook;
}

void EnterNoter::OnStateEnter(Animator*, AnimatorStateInfo info, int32_t layer)
{
    // With tag 7, path hash 1234 and layer 0 the entry is "EnterNoter.OnStateEnter:7/1234/0".
    NoteBehaviourCall("EnterNoter.OnStateEnter",
        std::to_string(tag) + "/" + std::to_string(info.m_FullPath) + "/" + std::to_string(layer));
}

void PlayableEnterNoter::OnStateEnter(
    Animator*, AnimatorStateInfo info, int32_t layer, AnimatorControllerPlayable* playable)
{
    // Only the presence of the playable is noted; it is not dereferenced, so null is a valid
    // argument.
    NoteBehaviourCall("PlayableEnterNoter.OnStateEnter",
        std::to_string(info.m_FullPath) + "/" + std::to_string(layer) + "/"
            + (playable != nullptr ? "playable" : "null"));
}

void SharedNoter::OnStateEnter(Animator*, AnimatorStateInfo info, int32_t)
{
    NoteBehaviourCall("SharedNoter.OnStateEnter", std::to_string(info.m_FullPath));
}

void ControllerRemover::OnStateExit(Animator*, AnimatorStateInfo, int32_t)
{
    // Noted before the hook runs, so this entry precedes whatever the hook causes to be logged.
    NoteBehaviourCall("ControllerRemover.OnStateExit", "");
    // Calling an empty std::function throws std::bad_function_call, so without a hook the method
    // only logs.
    if (OnExitHook())
        OnExitHook()();
}

void ExitNoter::OnStateExit(Animator*, AnimatorStateInfo info, int32_t)
{
    NoteBehaviourCall("ExitNoter.OnStateExit", std::to_string(info.m_FullPath));
}

void MoveNoter::OnStateMove(Animator*, AnimatorStateInfo info, int32_t layer)
{
    NoteBehaviourCall("MoveNoter.OnStateMove", std::to_string(info.m_FullPath) + "/" + std::to_string(layer));
}

void MachineEnterNoter::OnStateMachineEnter(Animator*, int32_t pathHash)
{
    NoteBehaviourCall("MachineEnterNoter.OnStateMachineEnter", std::to_string(pathHash));
}

void ThrowingEnter::OnStateEnter(Animator*, AnimatorStateInfo, int32_t)
{
    // Must come before the raise, which leaves the method; the entry proves that the callback was
    // reached.
    NoteBehaviourCall("ThrowingEnter.OnStateEnter", "throws");
    managed::RaiseInvalidOperation("behaviour failed");
}

RADIR_MANAGED_CLASS(EnterNoter, RadirEngine::StateMachineBehaviour, "ControllerTests", "EnterNoter")
{
    RADIR_FIELD(tag);
    RADIR_METHOD_AS("OnStateEnter", &EnterNoter::OnStateEnter).Override();
}

RADIR_MANAGED_CLASS(PlayableEnterNoter, RadirEngine::StateMachineBehaviour, "ControllerTests", "PlayableEnterNoter")
{
    // Shares its managed name with the three-argument callbacks; the extra playable parameter
    // tells the overloads apart.
    RADIR_METHOD_AS("OnStateEnter", &PlayableEnterNoter::OnStateEnter).Override();
}

RADIR_MANAGED_CLASS(SharedNoter, RadirEngine::StateMachineBehaviour, "ControllerTests", "SharedNoter")
{
    builder.AddAttribute<RadirEngine::SharedBetweenAnimatorsAttribute>();
    RADIR_METHOD_AS("OnStateEnter", &SharedNoter::OnStateEnter).Override();
}

RADIR_MANAGED_CLASS(ControllerRemover, RadirEngine::StateMachineBehaviour, "ControllerTests", "ControllerRemover")
{
    RADIR_METHOD_AS("OnStateExit", &ControllerRemover::OnStateExit).Override();
}

RADIR_MANAGED_CLASS(ExitNoter, RadirEngine::StateMachineBehaviour, "ControllerTests", "ExitNoter")
{
    RADIR_METHOD_AS("OnStateExit", &ExitNoter::OnStateExit).Override();
}

RADIR_MANAGED_CLASS(MoveNoter, RadirEngine::StateMachineBehaviour, "ControllerTests", "MoveNoter")
{
    RADIR_METHOD_AS("OnStateMove", &MoveNoter::OnStateMove).Override();
}

RADIR_MANAGED_CLASS(MachineEnterNoter, RadirEngine::StateMachineBehaviour, "ControllerTests", "MachineEnterNoter")
{
    RADIR_METHOD_AS("OnStateMachineEnter", &MachineEnterNoter::OnStateMachineEnter).Override();
}

RADIR_MANAGED_CLASS(ThrowingEnter, RadirEngine::StateMachineBehaviour, "ControllerTests", "ThrowingEnter")
{
    RADIR_METHOD_AS("OnStateEnter", &ThrowingEnter::OnStateEnter).Override();
}

// A behaviour has to be listed here as well as registered above to be part of the image.
const managed::ImageDefinition kControllerTestImage = managed::MakeImageDefinition<EnterNoter, PlayableEnterNoter,
    SharedNoter, ControllerRemover, ExitNoter, MoveNoter, MachineEnterNoter, ThrowingEnter>("ControllerTests.dll");
} // namespace ControllerTests
