#pragma once

// The game's fixed scene names (the level scenes' names come from the level catalog).
namespace Game
{
inline constexpr const char* kMenuSceneName = "MainMenu";
inline constexpr const char* kLevelListSceneName = "LevelSelect";
inline constexpr const char* kWorldSelectSceneName = "WorldSelect";
inline constexpr const char* kResultsSceneName = "Results";
inline constexpr const char* kGoalIntroSceneName = "GoalIntro";
inline constexpr const char* kSettingsSceneName = "Settings";
// The pages the settings open.
inline constexpr const char* kCreditsSceneName = "Credits";
inline constexpr const char* kTutorialSceneName = "Tutorial";
// The game's own interstitial after the results: the review prompt.
inline constexpr const char* kInterstitialSceneName = "ReviewPrompt";
// Where the boot scene's start modes 1 and 2 lead.
inline constexpr const char* kShowcaseSceneName = "Showcase";
inline constexpr const char* kSandboxSceneName = "Sandbox";
} // namespace Game
