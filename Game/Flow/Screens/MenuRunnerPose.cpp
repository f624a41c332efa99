/*
 * Puts the object's animator into the menu pose and its colour mode into 1, once, when the scene
 * object starts.
 */
#include "Game/Flow/Screens/MenuRunnerPose.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void MenuRunnerPose::Start()
{
    poseAnimator = GetComponent<RadirEngine::Animator>();
    if (SceneSetup::IsLive(poseAnimator))
    {
        poseAnimator->SetBool(managed::String::NewFromUTF8(kPoseBool), true);
        poseAnimator->SetFloat(managed::String::NewFromUTF8(kPoseFloat), 0.5f);
        poseAnimator->SetTrigger(managed::String::NewFromUTF8(kPoseTrigger));
        // A zero-length update evaluates the parameters set above right away, without advancing
        // the animation.
        poseAnimator->Update(0.0f);
    }
    // `ToggleMode` is called only from another mode, since mode 1 is already the wanted one.
    if (SceneSetup::IsLive(colourMode) && colourMode->mode != 1)
    {
        colourMode->ToggleMode(true);
        colourMode->set_TimeSinceSwitch(-1.0f);
    }
}

RADIR_MANAGED_CLASS(MenuRunnerPose, RadirEngine::MonoBehaviour, kGameNamespace, "MenuRunnerPose")
{
    RADIR_FIELD(colourMode);
    RADIR_FIELD(poseAnimator).Private();
    RADIR_METHOD(Start).Private();
}
} // namespace Game
