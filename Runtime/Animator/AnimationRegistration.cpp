/*
 * Connects animation to the engine through functions handed over for later calls.
 * RegisterAnimation passes on one function for the classes and one for the module callbacks, and
 * adds the script binding calls directly. The class function also prepares the field renames and
 * the muscle names that loading depends on.
 */
#include "Runtime/Animator/AnimationRegistration.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/PlayableBindingCalls.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationCore/Constants/AnimatorFieldRenames.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Animator/Module/AnimRuntimeAnimation.h"
#include "Runtime/Animator/ScriptBindings/AnimatorBindingCalls.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
// Clips have nothing to undo at clean-up, so the callback is empty.
void CleanupAnimationClipClass() { }

void RegisterAnimationClasses()
{
    RegisterClassCallbacks(Motion::kClassID, &Motion::RegisterClass);
    // The null keeps its place in the argument list so that the clean-up function lands in the
    // last position.
    RegisterClassCallbacks(AnimationClip::kClassID, &AnimationClip::RegisterClass, &AnimationClip::InitializeClass,
        nullptr, &CleanupAnimationClipClass);
    RegisterClassCallbacks(
        Animation::kClassID, &Animation::RegisterClass, &Animation::InitializeClass, nullptr, &Animation::CleanupClass);
    RegisterClassCallbacks(DirectorPlayer::kClassID, &DirectorPlayer::RegisterClass);
    // The Animator registers an initialiser but no clean-up function.
    RegisterClassCallbacks(Animator::kClassID, &Animator::RegisterClass, &Animator::InitializeClass);
    RegisterClassCallbacks(RuntimeAnimatorController::kClassID, &RuntimeAnimatorController::RegisterClass);
    RegisterClassCallbacks(
        AnimatorController::kClassID, &AnimatorController::RegisterClass, &AnimatorController::InitializeClass);
    // The compiled controller and avatar records read data stored under older field names.
    RegisterAnimatorFieldRenames();
    // Clip bindings turn humanoid curve hashes into muscle indices from the first load on.
    InitMuscleNameTable();
}
// Nothing has to happen at the registered stage; the interface is created at initialisation.
void AnimationModuleRegistered() { }
} // namespace

void RegisterAnimationModule()
{
    // Creation and destruction of the animation interface are registered as a pair, so a change to
    // one needs a matching change to the other.
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.registered.Register(&AnimationModuleRegistered);
    callbacks.initialize.Register(&CreateAnimRuntimeAnimation);
    callbacks.cleanup.Register(&DestroyAnimRuntimeAnimation);
}

void RegisterAnimation()
{
    // Only the function's address is passed here; the classes are registered when the program's
    // list is run.
    AddProgramClassRegistration(&RegisterAnimationClasses);
    AddProgramModuleRegistration(&RegisterAnimationModule);
    AddPlayableBindingCalls();
    AddAnimationBindingCalls();
}
