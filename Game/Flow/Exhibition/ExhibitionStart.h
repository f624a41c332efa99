#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Text/Text.h"

namespace Game
{
// The exhibition's start screen: any key or touch starts a fresh game for the next player, the
// operator button opens the operator panel; it shows the last good time on world 0, level 7.
struct ExhibitionStart : RadirEngine::MonoBehaviour
{
    static constexpr const char* kStartTrigger = "Start";
    static constexpr const char* kOperatorButton = "Fire3";
    static constexpr const char* kBestTimeKey = "ExhibitionBestTime";
    static constexpr const char* kBestTimePrefix = "Best time: ";
    static constexpr const char* kUnlockedLevelsScene = "LevelSelect";
    static constexpr int32_t kShowcaseWorld = 0;
    static constexpr int32_t kShowcaseLevel = 7;
    static constexpr float kGoodTime = 90.0f;
    static constexpr float kUnlockedBestTime = 100.0f;
    static constexpr float kLaunchDelay = 0.4f;

    RadirEngine::Animator* animator;
    RadirEngine::UI::Text* bestTimeText;
    bool hideCursor;
    bool useFourFingerReturn;
    RadirEngine::GameObject* operatorPanel;
    RadirEngine::GameObject* firstSelected;
    RadirEngine::GameObject* startPanel;
    bool operatorMode;

    void Start();
    void Update();
    void StartGame();
    void UnlockAll() { Unlock(true); }
    void UnlockLevels() { Unlock(false); }
    // The best-time text of a time: the fixed prefix and seconds with two decimals.
    static managed::String* BestTimeText(float seconds);

private:
    void Unlock(bool allGoals);
    void ShowBestTime();
};
RADIR_MANAGED_TYPE(ExhibitionStart);
} // namespace Game
