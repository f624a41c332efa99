/*
 * Puts the animation module on the program's lists: one function that registers its classes, and
 * the playable binding calls. The class function also sets up what those classes need for loading
 * data, the field renames and the muscle name table.
 */
#include "Runtime/AnimationClips/AnimationRegistration.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/PlayableBindingCalls.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Constants/AnimatorFieldRenames.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Animator/Human/MuscleNameTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void CleanupAnimationClipClass() { }

void RegisterAnimationClasses()
{
    RegisterClassCallbacks(Motion::kClassID, &Motion::RegisterClass);
    // Of the classes here, only the clip passes a cleanup callback, and the nullptr fills the slot
    // before it.
    RegisterClassCallbacks(AnimationClip::kClassID, &AnimationClip::RegisterClass, &AnimationClip::InitializeClass,
        nullptr, &CleanupAnimationClipClass);
    RegisterClassCallbacks(DirectorPlayer::kClassID, &DirectorPlayer::RegisterClass);
    RegisterClassCallbacks(Animator::kClassID, &Animator::RegisterClass, &Animator::InitializeClass);
    RegisterClassCallbacks(RuntimeAnimatorController::kClassID, &RuntimeAnimatorController::RegisterClass);
    RegisterClassCallbacks(
        AnimatorController::kClassID, &AnimatorController::RegisterClass, &AnimatorController::InitializeClass);
    // The compiled controller and avatar records read data stored under older field names.
    RegisterAnimatorFieldRenames();
    // Clip bindings turn humanoid curve hashes into muscle indices from the first load on.
    InitMuscleNameTable();
}
} // namespace

void RegisterAnimation()
{
    // Passes the function rather than calling it, so the classes, the renames and the muscle table
    // are set up when the program's list is run.
    AddProgramClassRegistration(&RegisterAnimationClasses);
    AddPlayableBindingCalls();
}
