/*
 * Plays the results screen after a level as a coroutine: MoveNext runs one step, leaves a wait in
 * current_ and the next step in state, and returns true until the last step is done. The first
 * step copies the static LevelResult into fields and picks a path. An ordinary level fills in its
 * texts, reveals the newly earned goals one at a time, then shows its end and in some cases the
 * leaderboard. A special level goes from its reveal straight to its own end. Later steps read what
 * Introduce and ShowTexts stored, so those two have to run first.
 */
#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/PlaySummary.h"
#include "Game/Flow/Progress/AchievementTracker.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/Results/ResultsScreen.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Flow/Screens/RomanNumerals.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/YieldInstructions.h"

#include <string>

namespace Game
{
namespace
{
// Where MoveNext resumes. New sets no state, so the sequence relies on a fresh object starting at
// zero, which is kBegin. No wait names kChallenge; it is reached by falling through from kGoals.
enum SequenceState : int32_t
{
    kBegin = 0,
    kGoalsHeader,
    kGoals,
    kChallenge,
    kEnd,
    kLeaderboard,
    kSpecialEnd,
    kDone,
};

constexpr float kAnimatorNudge = 0.01f;

managed::String* Text(const std::string& text)
{
    return managed::String::NewFromUTF8(text);
}

std::string Count(int32_t collected, int32_t total)
{
    return std::to_string(collected) + "/" + std::to_string(total);
}
} // namespace

ResultsSequence* ResultsSequence::New(ResultsScreen* screen)
{
    auto* sequence = managed::New<ResultsSequence>();
    sequence->screen = screen;
    return sequence;
}

// Stores the wait and the step to resume at. Its true is MoveNext's own answer, so a case that
// pauses ends with a return of this call.
bool ResultsSequence::Wait(float seconds, int32_t nextState)
{
    current_ = RadirEngine::WaitForSeconds::New(seconds);
    state = nextState;
    return true;
}

bool ResultsSequence::MoveNext()
{
    // Clears the previous step's wait, so a call that ends the sequence does not leave it behind.
    current_ = nullptr;
    switch (state)
    {
    case kBegin:
        Introduce();
        if (special)
            return Wait(screen->specialRevealDelay, kSpecialEnd);
        ShowTexts();
        return Wait(screen->startDelay, kGoalsHeader);
    case kGoalsHeader:
        screen->SetFlag(ResultsScreen::kGoalsShownFlag, true);
        return Wait(screen->goalsHeaderDelay, kGoals);
    case kGoals:
        // nextGoal is a field because each reveal leaves the function and later comes back to this
        // case. With goals 0 and 2 newly earned, the first call shows row 0 and leaves nextGoal at
        // 1, the second skips 1, shows row 2 and leaves 3, and the third finds nothing and falls
        // through.
        for (; nextGoal < 3; ++nextGoal)
        {
            if (!earnedNow->Data()[nextGoal])
                continue;
            if (SceneSetup::IsLive(screen->uiSounds))
                screen->uiSounds->PlayIndexedSound(nextGoal);
            screen->Row(nextGoal)->ShowEarnedNow();
            // The return below skips the loop's own increment; without this line the same goal
            // would be revealed again after every wait.
            ++nextGoal;
            return Wait(screen->perGoalDelay, kGoals);
        }
        [[fallthrough]];
    case kChallenge:
        // ShowTexts locked the third row when the earlier record lacked these goals; the row opens
        // here if the current record has them.
        if (!previous->HasGoalsAB() && current->HasGoalsAB())
        {
            if (SceneSetup::IsLive(screen->uiSounds))
                screen->uiSounds->PlaySound10();
            screen->Row(2)->ShowUnlocked();
            return Wait(screen->challengeUnlockDelay, kEnd);
        }
        [[fallthrough]];
    case kEnd:
        EndShown();
        // The earlier record decides, so a run that earns the last missing goal ends here and the
        // leaderboard step follows from the next run on.
        if (!previous->HasAllGoals())
            break;
        return Wait(screen->leaderboardDelay, kLeaderboard);
    case kLeaderboard:
        LoadLeaderboard();
        break;
    case kSpecialEnd:
        // The special path never runs ShowTexts, so newBest is not set; the banner depends on the
        // earlier progress instead. A record at 0.8 shows it, one at 1.0 does not.
        if (previous->get_Progress() < 1.0f)
        {
            if (SceneSetup::IsLive(screen->newBestBanner))
                screen->newBestBanner->SetActive(true);
            if (SceneSetup::IsLive(screen->jingle))
                screen->jingle->Play();
        }
        screen->Fire(ResultsScreen::kEndTrigger);
        break;
    default:
        break;
    }
    // Every path that breaks out ends here, and a further call takes the default case and returns
    // false again.
    state = kDone;
    return false;
}

// Steps shared by both sequences: the result, the level's definition, the intro (or special)
// trigger taking effect at once, and the level's name and number.
void ResultsSequence::Introduce()
{
    world = LevelResult::world;
    level = LevelResult::level;
    time = LevelResult::time;
    // A level with no earlier record gets a new one, so the later comparisons need no null check.
    previous = LevelResult::previousRecord != nullptr ? LevelResult::previousRecord : LevelRecord::New();
    ProgressStore* store = SceneSetup::Present(ProgressStore::get_Instance());
    definition = SceneSetup::Present(store->GetLevelDefinition(world, level));
    // The store's record stands for the state after this run and previous for the state before it;
    // the later steps work from the difference.
    current = store->GetLevelRecord(world, level);
    AchievementTracker::CheckAll(store->get_Data()->CurrentSet(), store->get_Catalog());
    special = definition->get_IsSpecial();
    screen->Fire(special ? ResultsScreen::kSpecialTrigger : ResultsScreen::kIntroTrigger);
    screen->animator->Update(kAnimatorNudge);
    std::string nameKey = ResultsScreen::kLevelNameKeyPrefix;
    if (definition->get_NameKey() != nullptr)
        nameKey += definition->get_NameKey()->ToUTF8();
    ResultsScreen::SetText(screen->levelNameText, Localization::Get(Text(nameKey)));
    // Both indexes are zero-based, so world 1 and level 4 read as "II-5".
    ResultsScreen::SetText(
        screen->levelNumberText, Text(RomanNumerals::ToRoman(world + 1)->ToUTF8() + "-" + std::to_string(level + 1)));
}

void ResultsSequence::ShowTexts()
{
    GetUsageAnalytics().LogEvent(
        ResultsScreen::kAnalyticsEvent, {{ResultsScreen::kAnalyticsLevelKey, std::to_string(level)}});
    // A first completion counts whatever its time; after that the time must be strictly lower.
    // Against an earlier best of 42.0, a 41.5 counts and another 42.0 does not.
    newBest = (!previous->get_Completed() || previous->get_BestTime() > time) && !special;
    // Marks the goals the current record has and the earlier one lacks. MoveNext reads this array
    // later to choose which rows to reveal.
    earnedNow = managed::ArrayOf<bool>::New(3);
    for (int32_t goal = 0; goal < 3; ++goal)
        earnedNow->Data()[goal] = !previous->Goal(goal) && current->Goal(goal);
    ResultsScreen::SetText(screen->timeText, ResultsScreen::FormatTime(false, time));
    if (SceneSetup::IsLive(screen->timeText))
        PlaySummary::NoteResultsTime(screen->timeText->GetText()->ToUTF8());
    // A faster run gives a negative difference: 41.5 against 42.0 passes -0.5. Without an earlier
    // completion there is no time to compare with, so the text is cleared.
    ResultsScreen::SetText(screen->differenceText,
        previous->get_Completed()
            ? Text("(" + ResultsScreen::FormatTime(true, time - previous->get_BestTime())->ToUTF8() + ")")
            : Text(""));
    const float best = current->get_BestTime();
    if (SceneSetup::IsLive(screen->runMedals))
        screen->runMedals->SetIndex(definition->MedalsFor(time));
    ResultsScreen::SetText(screen->bestTimeText, ResultsScreen::FormatTime(false, best));
    if (SceneSetup::IsLive(screen->bestMedals))
        screen->bestMedals->SetIndex(definition->MedalsFor(best));
    if (!previous->HasGoalsAB())
        screen->Row(2)->ShowLocked();
    const float target = definition->NextTarget(best);
    // A value of 0.1 or less is taken as no target left, and the panel is hidden.
    if (target > 0.1f)
    {
        ResultsScreen::SetText(screen->targetTimeText, ResultsScreen::FormatTime(false, target));
        if (SceneSetup::IsLive(screen->targetMedals))
            screen->targetMedals->SetIndex(definition->MedalsFor(target));
    }
    else if (SceneSetup::IsLive(screen->targetPanel))
    {
        screen->targetPanel->SetActive(false);
    }
    const std::string counts[2]
        = {Count(LevelResult::collectedA, LevelResult::totalA), Count(LevelResult::collectedB, LevelResult::totalB)};
    for (int32_t goal = 0; goal < 3; ++goal)
    {
        // Only the first two rows have a count, such as "7/10". A goal earned in this run still
        // gets its count here and changes when MoveNext reveals it.
        if (previous->Goal(goal))
            screen->Row(goal)->ShowHeldBefore();
        else if (goal < 2)
            screen->Row(goal)->SetCountText(Text(counts[goal]));
    }
}

// The banner, the shown event, the recording's metadata and the end trigger.
void ResultsSequence::EndShown()
{
    if (newBest)
    {
        screen->Fire(ResultsScreen::kNewBestTrigger);
        if (SceneSetup::IsLive(screen->newBestBanner))
            screen->newBestBanner->SetActive(true);
        if (SceneSetup::IsLive(screen->jingle))
            screen->jingle->Play();
    }
    if (screen->ResultsShown != nullptr)
        screen->ResultsShown->Invoke();
    GameplayRecording& recording = GetGameplayRecording();
    // Without a recording, or with the setting off, the share trigger is not fired either.
    if (recording.HasRecording() && GameSettings::get_IsRecordingEnabled())
    {
        recording.SetMetadata("time", static_cast<double>(time));
        recording.SetMetadata(
            "level_name", definition->get_NameKey() != nullptr ? definition->get_NameKey()->ToUTF8() : std::string());
        recording.SetMetadata("level", static_cast<double>(level));
        recording.SetMetadata("world", static_cast<double>(world));
        screen->Fire(ResultsScreen::kShareTrigger);
    }
    screen->Fire(ResultsScreen::kEndTrigger);
}

void ResultsSequence::LoadLeaderboard()
{
    screen->SetFlag(ResultsScreen::kLeaderboardLoadingFlag, true);
    if (!SceneSetup::IsLive(screen->leaderboard))
        return;
    // The callback is bound by the method's name and its one parameter, so renaming that method on
    // the screen means changing this string too.
    screen->leaderboard->Load(
        definition->get_LeaderboardId(), HandlerOf<LeaderboardPanel::LoadedCallback>(screen, "OnLeaderboardLoaded", 1));
}

// Describes the class to the scripting runtime as an enumerator and lists the fields that carry
// the sequence from one wait to the next.
RADIR_MANAGED_CLASS(ResultsSequence, managed::Object, kGameNamespace, "ResultsSequence")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(screen).Private();
    RADIR_FIELD(definition).Private();
    RADIR_FIELD(current).Private();
    RADIR_FIELD(previous).Private();
    RADIR_FIELD(world).Private();
    RADIR_FIELD(level).Private();
    RADIR_FIELD(time).Private();
    RADIR_FIELD(special).Private();
    RADIR_FIELD(newBest).Private();
    RADIR_FIELD(earnedNow).Private();
    RADIR_FIELD(state).Private();
    RADIR_FIELD(nextGoal).Private();
    RADIR_FIELD(current_).Private();
}
} // namespace Game
