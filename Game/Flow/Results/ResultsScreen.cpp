/*
 * Runs the results screen's visible side: Start hides the banner and hands the timed reveal to a
 * ResultsSequence coroutine, which calls back into the small helpers here (Fire, SetFlag, SetText,
 * Row). The buttons then end the screen: retry and menu fade the clips, fire a trigger and
 * schedule the next scene after a short delay, while replay only plays the recording. The level to
 * retry or return to is read from the static LevelResult, so that must still describe the level
 * just played when a button is pressed.
 */
#include "Game/Flow/Results/ResultsScreen.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/LevelLauncher.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Flow/Review/ReviewPromptScene.h"
#include "Game/Flow/Review/ReviewPromptStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace Game
{
void ResultsScreen::Construct()
{
    // Seconds for the waits of ResultsSequence; three goals earned now, for example, add 3 * 0.5 =
    // 1.5 s.
    specialRevealDelay = 1.1f;
    goalsHeaderDelay = 1.1f;
    startDelay = 0.5f;
    perGoalDelay = 0.5f;
    challengeUnlockDelay = 1.0f;
    leaderboardDelay = 2.0f;
}

// The milliseconds are rounded on the whole value: rounding the fraction alone showed 12.9996 s
// as 12 s and 1000 ms.
void ResultsScreen::SplitTime(float seconds, int32_t& minutes, int32_t& wholeSeconds, int32_t& milliseconds)
{
    // The sign is dropped here and left to the caller. 75.25 s becomes 75250 ms, then 250 ms, 75 %
    // 60 = 15 s and 1 min. A tie such as 0.0625 s (62.5 ms) goes to the even 62 in the default
    // rounding mode.
    const double total = std::nearbyint(std::fabs(static_cast<double>(seconds)) * 1000.0);
    const auto whole = static_cast<int64_t>(total);
    milliseconds = static_cast<int32_t>(whole % 1000);
    wholeSeconds = static_cast<int32_t>((whole / 1000) % 60);
    minutes = static_cast<int32_t>(whole / 60000);
}

managed::String* ResultsScreen::FormatTime(bool signedPrefix, float seconds)
{
    int32_t minutes = 0;
    int32_t wholeSeconds = 0;
    int32_t milliseconds = 0;
    SplitTime(seconds, minutes, wholeSeconds, milliseconds);
    char text[48];
    // The sign comes from the unrounded value, so -0.0001 reads "-0:00.000", while zero with
    // `signedPrefix` reads "+0:00.000".
    if (seconds < 0.0f)
        std::snprintf(text, sizeof(text), "-%d:%02d.%03d", minutes, wholeSeconds, milliseconds);
    else
        std::snprintf(
            text, sizeof(text), "%s%d:%02d.%03d", signedPrefix ? "+" : "", minutes, wholeSeconds, milliseconds);
    return managed::String::NewFromUTF8(text);
}

void ResultsScreen::Start()
{
    uiSounds = UiSoundPlayer::get_Instance();
    // Hidden before the sequence starts, so the banner cannot show ahead of its step.
    if (SceneSetup::IsLive(newBestBanner))
        newBestBanner->SetActive(false);
    // ResultsSequence has no C++ base IEnumerator, so only a reinterpret_cast can pass it as one;
    // the pointer itself is unchanged.
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(ResultsSequence::New(this)));
}

void ResultsScreen::Fire(const char* trigger)
{
    SceneSetup::Present(animator)->SetTrigger(managed::String::NewFromUTF8(trigger));
}

void ResultsScreen::SetFlag(const char* flag, bool value)
{
    SceneSetup::Present(animator)->SetBool(managed::String::NewFromUTF8(flag), value);
}

void ResultsScreen::SetText(RadirEngine::UI::Text* text, managed::String* value)
{
    // Texts are optional: one that is not live is skipped without an error.
    if (SceneSetup::IsLive(text))
        text->SetText(value);
}

ResultsGoalRow* ResultsScreen::Row(int32_t index)
{
    // Rows are not optional as the texts are: a null array raises before it is indexed, and the
    // row found goes through Present.
    if (goalRows == nullptr)
        SceneSetup::RaiseMissing();
    return SceneSetup::Present((*goalRows)[static_cast<size_t>(index)]);
}

void ResultsScreen::OnRetry()
{
    for (FadedClipPlayer* player : {jingle, secondClip})
    {
        if (SceneSetup::IsLive(player))
            player->FadeOut();
    }
    if (SceneSetup::IsLive(newBestBanner))
        newBestBanner->SetActive(false);
    Fire(kRetryTrigger);
    // The delay leaves the fade-outs and the retry animation time to play before the same level is
    // launched.
    LevelLauncher::LaunchLevel(LevelResult::world, LevelResult::level, kRetryDelay);
}

bool ResultsScreen::IsInterstitialDue(int32_t world, int32_t level)
{
    // Both parts must hold: world 0, level 5 goes straight to the menu, while world 0, level 6 and
    // world 1, level 2 leave the answer to ReviewPromptStore, which is not asked for the early
    // levels.
    if (world <= kPlainMenuWorld && level <= kPlainMenuLevel)
        return false;
    return ReviewPromptStore::ShouldAsk();
}

void ResultsScreen::OnMenu()
{
    BackToMenu(IsInterstitialDue(LevelResult::world, LevelResult::level));
}

void ResultsScreen::BackToMenu(bool throughInterstitial)
{
    for (FadedClipPlayer* player : {jingle, secondClip})
    {
        if (SceneSetup::IsLive(player))
            player->FadeOut();
    }
    Fire(kLeaveTrigger);
    // Stored before either load is scheduled, so the request stands on both routes and names the
    // level just played.
    MenuRequest::Set(2, LevelResult::world, LevelResult::level);
    managed::String* levelList = managed::String::NewFromUTF8(kLevelListSceneName);
    if (throughInterstitial)
    {
        // The interstitial takes the level list's place as the next scene, so the list is handed
        // to it as the scene to return to.
        ReviewPromptScene::set_ReturnScene(levelList);
        SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kInterstitialSceneName), kMenuDelay);
    }
    else
    {
        SceneLoader::LoadSceneDelayed(levelList, kMenuDelay);
    }
}

void ResultsScreen::OnReplay()
{
    GetGameplayRecording().PlayLastRecording();
}

void ResultsScreen::add_ResultsShown(Handler* handler)
{
    // The combined handler has to be stored back in the field; true adds the handler, and false in
    // the method below removes it.
    ResultsShown = CombinedHandler(ResultsShown, handler, true);
}

void ResultsScreen::remove_ResultsShown(Handler* handler)
{
    ResultsShown = CombinedHandler(ResultsShown, handler, false);
}

void ResultsScreen::OnLeaderboardLoaded(bool success)
{
    // Loading is over on either outcome, so this flag falls first. After a failure the goals stay
    // shown; on success they are switched off before the leaderboard trigger fires.
    SetFlag(kLeaderboardLoadingFlag, false);
    if (!success)
        return;
    SetFlag(kGoalsShownFlag, false);
    Fire(kShowLeaderboardTrigger);
}

RADIR_MANAGED_CLASS(ResultsScreen, RadirEngine::MonoBehaviour, kGameNamespace, "ResultsScreen")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(timeText);
    RADIR_FIELD(differenceText);
    RADIR_FIELD(levelNameText);
    RADIR_FIELD(levelNumberText);
    RADIR_FIELD(goalRows);
    RADIR_FIELD(newBestBanner);
    RADIR_FIELD(runMedals);
    RADIR_FIELD(bestMedals);
    RADIR_FIELD(targetPanel);
    RADIR_FIELD(targetTimeText);
    RADIR_FIELD(targetMedals);
    RADIR_FIELD(bestTimeText);
    RADIR_FIELD(leaderboard);
    RADIR_FIELD(jingle);
    RADIR_FIELD(secondClip);
    RADIR_FIELD(recordingControls);
    RADIR_FIELD(specialRevealDelay);
    RADIR_FIELD(goalsHeaderDelay);
    RADIR_FIELD(startDelay);
    RADIR_FIELD(perGoalDelay);
    RADIR_FIELD(challengeUnlockDelay);
    RADIR_FIELD(leaderboardDelay);
    RADIR_FIELD(uiSounds).Private();
    RADIR_FIELD(ResultsShown).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FormatTime);
    RADIR_METHOD(OnRetry);
    RADIR_METHOD(OnMenu);
    RADIR_METHOD(OnReplay);
    RADIR_METHOD(add_ResultsShown);
    RADIR_METHOD(remove_ResultsShown);
    RADIR_METHOD(OnLeaderboardLoaded).Private();
    RADIR_METHOD(IsInterstitialDue);
}
} // namespace Game
