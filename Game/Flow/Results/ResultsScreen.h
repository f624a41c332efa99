#pragma once

#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/LevelRecord.h"
#include "Game/Flow/Results/LeaderboardPanel.h"
#include "Game/Flow/Results/ResultsGoalRow.h"
#include "Game/Flow/Screens/SpriteByIndex.h"
#include "Game/Flow/Sound/FadedClipPlayer.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// The screen after a completed level: time, medals, the goals earned now one by one, the
// challenge goal's unlocking, the new-best banner and, for a level whose goals were all held
// before, its leaderboard; then retry, menu or replay.
struct ResultsScreen : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    // Animator triggers and flags.
    static constexpr const char* kIntroTrigger = "Intro";
    static constexpr const char* kSpecialTrigger = "Special";
    static constexpr const char* kNewBestTrigger = "NewBest";
    static constexpr const char* kShareTrigger = "Share";
    static constexpr const char* kEndTrigger = "End";
    static constexpr const char* kShowLeaderboardTrigger = "ShowLeaderboard";
    static constexpr const char* kRetryTrigger = "Retry";
    static constexpr const char* kLeaveTrigger = "Leave";
    static constexpr const char* kGoalsShownFlag = "GoalsShown";
    static constexpr const char* kLeaderboardLoadingFlag = "LeaderboardLoading";
    // Fixed texts.
    static constexpr const char* kLevelNameKeyPrefix = "level.name.";
    static constexpr const char* kAnalyticsEvent = "level_complete";
    static constexpr const char* kAnalyticsLevelKey = "level";
    static constexpr float kRetryDelay = 0.7f;
    static constexpr float kMenuDelay = 0.4f;
    // Up to this world and level the menu button never goes through the interstitial.
    static constexpr int32_t kPlainMenuWorld = 0;
    static constexpr int32_t kPlainMenuLevel = 5;

    RadirEngine::Animator* animator;
    RadirEngine::UI::Text* timeText;
    RadirEngine::UI::Text* differenceText;
    RadirEngine::UI::Text* levelNameText;
    RadirEngine::UI::Text* levelNumberText;
    managed::ArrayOf<ResultsGoalRow*>* goalRows;
    RadirEngine::GameObject* newBestBanner;
    SpriteByIndex* runMedals;
    SpriteByIndex* bestMedals;
    RadirEngine::GameObject* targetPanel;
    RadirEngine::UI::Text* targetTimeText;
    SpriteByIndex* targetMedals;
    RadirEngine::UI::Text* bestTimeText;
    LeaderboardPanel* leaderboard;
    FadedClipPlayer* jingle;
    FadedClipPlayer* secondClip;
    RadirEngine::GameObject* recordingControls;
    float specialRevealDelay;
    float goalsHeaderDelay;
    float startDelay;
    float perGoalDelay;
    float challengeUnlockDelay;
    float leaderboardDelay;
    UiSoundPlayer* uiSounds;
    Handler* ResultsShown;

    void Construct();
    void Start();

    // Minutes, seconds and milliseconds of |seconds|: "m:ss.mmm", "-m:ss.mmm" for a negative
    // value, "+m:ss.mmm" when `signedPrefix` and not negative.
    static managed::String* FormatTime(bool signedPrefix, float seconds);
    // |seconds| in whole milliseconds, rounded half to even, split into its three fields.
    static void SplitTime(float seconds, int32_t& minutes, int32_t& wholeSeconds, int32_t& milliseconds);

    void OnRetry();
    void OnMenu();
    void OnReplay();
    void add_ResultsShown(Handler* handler);
    void remove_ResultsShown(Handler* handler);
    void OnLeaderboardLoaded(bool success);

    // The sequence's steps, run by `ResultsSequence`.
    void Fire(const char* trigger);
    void SetFlag(const char* flag, bool value);
    static void SetText(RadirEngine::UI::Text* text, managed::String* value);
    ResultsGoalRow* Row(int32_t index);
    static bool IsInterstitialDue(int32_t world, int32_t level);

private:
    void BackToMenu(bool throughInterstitial);
};
RADIR_MANAGED_TYPE(ResultsScreen);

// The results' timed sequence, one step per wait. The regular sequence waits the start delay,
// the goals-header delay, the per-goal delay for each goal earned now, the challenge-unlock delay
// when it unlocked and, for a level whose goals were all held before, the leaderboard delay; the
// special-level sequence waits only its reveal delay.
struct ResultsSequence : managed::Object
{
    ResultsScreen* screen;
    LevelDefinition* definition;
    LevelRecord* current;
    LevelRecord* previous;
    int32_t world;
    int32_t level;
    float time;
    bool special;
    bool newBest;
    managed::ArrayOf<bool>* earnedNow;
    int32_t state;
    int32_t nextGoal;
    managed::Object* current_;

    static ResultsSequence* New(ResultsScreen* screen);
    bool MoveNext();
    managed::Object* get_Current() { return current_; }
    void Reset() { state = 0; }

private:
    bool Wait(float seconds, int32_t nextState);
    void Introduce();
    void ShowTexts();
    void EndShown();
    void LoadLeaderboard();
};
RADIR_MANAGED_TYPE(ResultsSequence);
} // namespace Game
