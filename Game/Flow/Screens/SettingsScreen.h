#pragma once

#include "Game/Flow/SceneNames.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// The settings screen's buttons: home, reset of all progress behind a confirmation, two further
// scenes and the maker's more-games page.
struct SettingsScreen : RadirEngine::MonoBehaviour
{
    static constexpr const char* kExitTrigger = "Exit";
    static constexpr const char* kConfirmShownBool = "ConfirmShown";
    static constexpr const char* kSecondSceneName = kCreditsSceneName;
    static constexpr const char* kThirdSceneName = kTutorialSceneName;
    static constexpr float kSceneDelay = 0.4f;

    RadirEngine::Animator* animator;

    void Start();
    void OnHomePressed();
    void OnResetPressed();
    void OnResetAnswered(bool confirmed);
    void OnSecondScenePressed();
    void OnThirdScenePressed();
    void OnMoreGamesPressed();

private:
    void Leave(const char* scene);
    void SetConfirmShown(bool shown);
};
RADIR_MANAGED_TYPE(SettingsScreen);
} // namespace Game
