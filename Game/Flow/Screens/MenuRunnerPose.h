#pragma once

#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// The running character's pose in a menu scene, always in colour mode 1.
struct MenuRunnerPose : RadirEngine::MonoBehaviour
{
    static constexpr const char* kPoseBool = "MenuPose";
    static constexpr const char* kPoseFloat = "PoseBlend";
    static constexpr const char* kPoseTrigger = "Pose";

    RunnerColourMode* colourMode;
    RadirEngine::Animator* poseAnimator;

    void Start();
};
RADIR_MANAGED_TYPE(MenuRunnerPose);
} // namespace Game
