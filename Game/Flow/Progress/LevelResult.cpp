/*
 * Fills the class-wide values that carry a finished level to the results scene and a menu choice
 * to the level list scene. Game code calls the static Set methods before the receiving scene reads
 * the values. Each component's Start leaves them alone unless its test switch is on, in which case
 * it overwrites them with its own fields. The test path can also change the progress held by
 * ProgressStore.
 */
#include "Game/Flow/Progress/LevelResult.h"

#include "Game/Flow/PlaySummary.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
namespace
{
void WarnTestValues()
{
    RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(LevelResult::kTestValuesWarning));
}
} // namespace

void LevelResult::Start()
{
    if (!useTestValues)
    {
        // A missing result produces a warning and nothing more; the class-wide values keep
        // whatever they last held.
        if (!hasResult)
            RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kNoResultWarning));
        return;
    }
    WarnTestValues();
    // The test fields replace the class-wide values, so readers use the same getters in both
    // cases. These come first because the store update below addresses its record by world and
    // level. The hasResult flag is not changed on this path.
    world = testWorld;
    level = testLevel;
    time = testTime;
    collectedA = testCollectedA;
    totalA = testTotalA;
    collectedB = testCollectedB;
    totalB = testTotalB;
    // Replaces the level's record in the live progress data without merging, so a later save
    // writes the test record to the player's file. With no store instance this step is skipped and
    // the rest still applies.
    if (ProgressStore* store = ProgressStore::get_Instance())
        store->SetLevelRecord(world, level,
            LevelRecord::New(storedCompleted, storedGoalA, storedGoalB, storedGoalC, storedProgress, storedBestTime));
    // The earlier record is built separately from the stored one, so a scene can be shown any
    // before-and-after pair.
    previousRecord = LevelRecord::New(
        previousCompleted, previousGoalA, previousGoalB, previousGoalC, previousProgress, previousBestTime);
}

void LevelResult::Set(int32_t worldIndex, int32_t levelIndex, int32_t collectedOfA, int32_t totalOfA,
    int32_t collectedOfB, int32_t totalOfB, LevelRecord* previous, float completionTime)
{
    world = worldIndex;
    level = levelIndex;
    collectedA = collectedOfA;
    totalA = totalOfA;
    collectedB = collectedOfB;
    totalB = totalOfB;
    // Keeps the caller's pointer rather than a copy. That works because the With methods and Merge
    // build new records instead of altering this one.
    previousRecord = previous;
    time = completionTime;
    hasResult = true;
}

void MenuRequest::Start()
{
    // Without test values the request made through Set stands, and resetProgress has no effect.
    if (!useTestValues)
        return;
    WarnTestValues();
    mode = testMode;
    level = testLevel;
    world = testWorld;
    if (resetProgress)
    {
        // This discards the saved progress on disk as well as in memory, not merely the values
        // shown in this scene.
        if (ProgressStore* store = ProgressStore::get_Instance())
            store->ResetProgress();
    }
}

void MenuRequest::Set(int32_t modeValue, int32_t worldIndex, int32_t levelIndex)
{
    mode = modeValue;
    world = worldIndex;
    level = levelIndex;
    // Only requests made through Set are reported to PlaySummary; test values assigned in Start
    // are not.
    PlaySummary::NoteMenuRequest(modeValue, worldIndex, levelIndex);
}

RADIR_MANAGED_CLASS(LevelResult, RadirEngine::MonoBehaviour, kGameNamespace, "LevelResult")
{
    // The handed-over values are registered as static fields, while the test values below are
    // instance fields belonging to a component.
    RADIR_STATIC_FIELD(hasResult).Private();
    RADIR_STATIC_FIELD(previousRecord).Private();
    RADIR_STATIC_FIELD(world).Private();
    RADIR_STATIC_FIELD(level).Private();
    RADIR_STATIC_FIELD(time).Private();
    RADIR_STATIC_FIELD(collectedA).Private();
    RADIR_STATIC_FIELD(totalA).Private();
    RADIR_STATIC_FIELD(collectedB).Private();
    RADIR_STATIC_FIELD(totalB).Private();
    RADIR_FIELD(useTestValues);
    RADIR_FIELD(testWorld);
    RADIR_FIELD(testLevel);
    RADIR_FIELD(testTime);
    RADIR_FIELD(testCollectedA);
    RADIR_FIELD(testTotalA);
    RADIR_FIELD(testCollectedB);
    RADIR_FIELD(testTotalB);
    RADIR_FIELD(storedCompleted);
    RADIR_FIELD(storedProgress);
    RADIR_FIELD(storedGoalA);
    RADIR_FIELD(storedGoalB);
    RADIR_FIELD(storedGoalC);
    RADIR_FIELD(storedBestTime);
    RADIR_FIELD(previousCompleted);
    RADIR_FIELD(previousProgress);
    RADIR_FIELD(previousGoalA);
    RADIR_FIELD(previousGoalB);
    RADIR_FIELD(previousGoalC);
    RADIR_FIELD(previousBestTime);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Set);
    RADIR_METHOD(Clear);
    RADIR_METHOD(get_HasResult);
    RADIR_METHOD(set_HasResult);
    RADIR_METHOD(get_PreviousRecord);
    RADIR_METHOD(set_PreviousRecord);
    RADIR_METHOD(get_World);
    RADIR_METHOD(set_World);
    RADIR_METHOD(get_Level);
    RADIR_METHOD(set_Level);
    RADIR_METHOD(get_Time);
    RADIR_METHOD(set_Time);
    RADIR_METHOD(get_CollectedA);
    RADIR_METHOD(set_CollectedA);
    RADIR_METHOD(get_TotalA);
    RADIR_METHOD(set_TotalA);
    RADIR_METHOD(get_CollectedB);
    RADIR_METHOD(set_CollectedB);
    RADIR_METHOD(get_TotalB);
    RADIR_METHOD(set_TotalB);
}

RADIR_MANAGED_CLASS(MenuRequest, RadirEngine::MonoBehaviour, kGameNamespace, "MenuRequest")
{
    RADIR_STATIC_FIELD(mode).Private();
    RADIR_STATIC_FIELD(level).Private();
    RADIR_STATIC_FIELD(world).Private();
    RADIR_FIELD(useTestValues);
    RADIR_FIELD(testLevel);
    RADIR_FIELD(testWorld);
    RADIR_FIELD(resetProgress);
    RADIR_FIELD(testMode);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Set);
    RADIR_METHOD(get_Mode);
    RADIR_METHOD(get_Level);
    RADIR_METHOD(get_World);
}
} // namespace Game
