/*
 * Reads the state of the running level and merges it into the stored record, either as a share of
 * the distance after an attempt or as a full result after a completion. Both methods build a fresh
 * LevelRecord, merge it with the stored one and put the result back in ProgressStore. Only a
 * completion saves the store, reports a score and fills LevelResult, so it has to run while the
 * level's counters, runner and timer still exist.
 */
#include "Game/Flow/Progress/AttemptRecorder.h"

#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/PlaySummary.h"
#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/TimeControl.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace Game
{
namespace
{
using RadirEngine::Object;

float StartX(LevelLayout* layout)
{
    return layout->startPoint->get_position().x;
}

float FinishX(LevelLayout* layout)
{
    return layout->finishTrigger->get_transform()->get_position().x;
}

// A counter's collected and total counts; 0 and 0 without a counter.
template<class Counter> void CountsOf(Counter* counter, int32_t& collected, int32_t& total)
{
    const bool present = Object::op_Implicit(counter);
    collected = present ? counter->CollectedCount() : 0;
    total = present ? counter->Total() : 0;
}

// Answers false when the references or the runner are missing or the runner is of another class.
// The class test also guards the static_cast below.
bool HasSwitchedByTap()
{
    LevelReferences* references = LevelReferences::get_Instance();
    if (!Object::op_Implicit(references) || !Object::op_Implicit(references->runner)
        || !managed::IsInstanceOf(references->runner, managed::ClassOf<RunnerController>()))
        return false;
    return static_cast<RunnerController*>(references->runner)->get_HasSwitched();
}
} // namespace

void AttemptRecorder::RecordAttemptProgress(int32_t world, int32_t level)
{
    LevelLayout* layout = LevelLayout::get_Instance();
    LevelReferences* references = LevelReferences::get_Instance();
    const float startX = StartX(layout);
    const float runnerX = references->runnerBody->get_position().x;
    // With the start at 10, the finish at 210 and the runner at 60 this is 50 / 200 = 0.25. The
    // signs cancel when the finish lies to the left of the start. The value is not clamped here.
    const float progress = (runnerX - startX) / (FinishX(layout) - startX);
    if (!std::isfinite(progress))
        return;
    ProgressStore* store = ProgressStore::get_Instance();
    LevelRecord* latest = LevelRecord::New(false, false, false, false, progress, 0.0f);
    store->SetLevelRecord(world, level, LevelRecord::Merge(store->GetLevelRecord(world, level), latest));
}

void AttemptRecorder::RecordCompletion(int32_t world, int32_t level)
{
    ProgressStore* store = ProgressStore::get_Instance();
    LevelRecord* old = store->GetLevelRecord(world, level);
    LevelDefinition* definition = store->GetLevelDefinition(world, level);
    int32_t collectedA, totalA, collectedB, totalB;
    CountsOf(CollectibleCounter::get_Instance(), collectedA, totalA);
    CountsOf(BonusCollectibleCounter::get_Instance(), collectedB, totalB);
    // The presence test is needed because CountsOf gives 0 and 0 without a counter, and equal
    // counts would then grant the goal. A counter that is present with a total of 0 does grant it.
    const bool goalA = RadirEngine::Object::op_Implicit(CollectibleCounter::get_Instance()) && collectedA == totalA;
    const bool goalB
        = RadirEngine::Object::op_Implicit(BonusCollectibleCounter::get_Instance()) && collectedB == totalB;
    // Goals A and B must come from the record as it was before this run. Collecting both for the
    // first time now does not earn C; that takes a further completion without a switch.
    const bool goalC = !HasSwitchedByTap() && old->HasGoalsAB();
    const float time = TimeControl::get_Instance()->LevelTime();
    const bool regular = !definition->isSpecial;
    PlaySummary::NoteLevelTime(time);
    if (regular)
    {
        const std::string board
            = definition->leaderboardId != nullptr ? definition->leaderboardId->ToUTF8() : std::string();
        GetGameServiceClient().ReportScore(board, ScoreMilliseconds(time));
        PlaySummary::NoteScore(board, ScoreMilliseconds(time));
    }
    // Special levels keep their completion and time, but the mask with regular strips their goals.
    LevelRecord* latest = LevelRecord::New(true, goalA && regular, goalB && regular, goalC && regular, 1.0f, time);
    LevelRecord* merged = LevelRecord::Merge(old, latest);
    // The merged record must be in the store before SaveProgress runs, or the file would miss this
    // completion.
    store->SetLevelRecord(world, level, merged);
    PlaySummary::NoteRecord(merged->get_Completed(), merged->get_BestTime(),
        {merged->Goal(LevelRecord::kGoalA), merged->Goal(LevelRecord::kGoalB), merged->Goal(LevelRecord::kGoalC)});
    store->SaveProgress();
    // Receives the record read before this completion, not the merged one, together with this
    // run's own time.
    LevelResult::Set(world, level, collectedA, totalA, collectedB, totalB, old, time);
}

int32_t AttemptRecorder::ScoreMilliseconds(float seconds)
{
    // For example, 0.0625 s gives exactly 62.5 and becomes 62, while 0.1875 s gives 187.5 and
    // becomes 188.
    const float product = seconds * 1000.0f;
    // The limit is the largest float below 2^31, so what passes fits the cast. The negated
    // comparison also catches NaN, which becomes 0; other values saturate at the end of the range
    // that matches their sign.
    if (!(std::fabs(product) < 2147483520.0f))
        return std::isnan(product)
            ? 0
            : (product < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max());
    // The default rounding mode rounds to nearest, ties to even.
    return static_cast<int32_t>(std::nearbyint(product));
}

RADIR_MANAGED_CLASS(AttemptRecorder, managed::Object, kGameNamespace, "AttemptRecorder")
{
    RADIR_METHOD(RecordAttemptProgress);
    RADIR_METHOD(RecordCompletion);
    RADIR_METHOD(ScoreMilliseconds);
}
} // namespace Game
