/*
 * Declares two scene-to-scene mailboxes whose payload is static, so it does not depend on a
 * component instance surviving a scene change. The sender fills a mailbox through Set and the
 * receiver reads it through the getters. Instance fields hold substitute values that Start copies
 * over the static ones when testing is switched on.
 */
#pragma once

#include "Game/Flow/Progress/LevelRecord.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// The last completion, handed from the level scene to the results scene (class-wide). The
// component carries test values for a results scene opened on its own.
struct LevelResult : RadirEngine::MonoBehaviour
{
    static constexpr const char* kTestValuesWarning
        = "Test values are in use: the scene shows the values stored on its test component.";
    static constexpr const char* kNoResultWarning
        = "No level result is present: no level was completed before this scene.";

    // Tells a real result from the zero defaults below, since world 0 and level 0 are also valid
    // positions.
    static inline bool hasResult = false;
    // The level's record from before this completion, for comparison with the new one; null until
    // set.
    static inline LevelRecord* previousRecord = nullptr;
    static inline int32_t world = 0;
    static inline int32_t level = 0;
    static inline float time = 0.0f;
    static inline int32_t collectedA = 0;
    static inline int32_t totalA = 0;
    static inline int32_t collectedB = 0;
    static inline int32_t totalB = 0;

    // Switches Start from checking for a result to copying the test fields over the class-wide
    // values.
    bool useTestValues;
    int32_t testWorld;
    int32_t testLevel;
    float testTime;
    int32_t testCollectedA;
    int32_t testTotalA;
    int32_t testCollectedB;
    int32_t testTotalB;
    // The stored group becomes the level's record in ProgressStore, standing for progress after
    // the completion.
    bool storedCompleted;
    float storedProgress;
    bool storedGoalA;
    bool storedGoalB;
    bool storedGoalC;
    float storedBestTime;
    // The previous group becomes previousRecord and is not written to the store.
    bool previousCompleted;
    float previousProgress;
    bool previousGoalA;
    bool previousGoalB;
    bool previousGoalC;
    float previousBestTime;

    void Start();

    // Replaces the whole result in one call and marks it present. The individual setters leave
    // hasResult alone.
    static void Set(int32_t worldIndex, int32_t levelIndex, int32_t collectedOfA, int32_t totalOfA,
        int32_t collectedOfB, int32_t totalOfB, LevelRecord* previous, float completionTime);
    // Drops the flag only. The numbers and previousRecord stay readable, so check get_HasResult
    // before relying on them.
    static void Clear() { hasResult = false; }
    static bool get_HasResult() { return hasResult; }
    static void set_HasResult(bool value) { hasResult = value; }
    static LevelRecord* get_PreviousRecord() { return previousRecord; }
    static void set_PreviousRecord(LevelRecord* value) { previousRecord = value; }
    static int32_t get_World() { return world; }
    static void set_World(int32_t value) { world = value; }
    static int32_t get_Level() { return level; }
    static void set_Level(int32_t value) { level = value; }
    static float get_Time() { return time; }
    static void set_Time(float value) { time = value; }
    static int32_t get_CollectedA() { return collectedA; }
    static void set_CollectedA(int32_t value) { collectedA = value; }
    static int32_t get_TotalA() { return totalA; }
    static void set_TotalA(int32_t value) { totalA = value; }
    static int32_t get_CollectedB() { return collectedB; }
    static void set_CollectedB(int32_t value) { collectedB = value; }
    static int32_t get_TotalB() { return totalB; }
    static void set_TotalB(int32_t value) { totalB = value; }
};
RADIR_MANAGED_TYPE(LevelResult);

// How the level list scene opens: 0 plain, 1 after quitting a level from the pause menu, 2 after a
// world was chosen or the results' menu button (class-wide). The component carries test values.
struct MenuRequest : RadirEngine::MonoBehaviour
{
    // The request has no presence flag: before a first Set it reads as mode 0 at world 0, level 0,
    // and it persists until replaced.
    static inline int32_t mode = 0;
    static inline int32_t level = 0;
    static inline int32_t world = 0;

    bool useTestValues;
    int32_t testLevel;
    int32_t testWorld;
    // Takes effect only together with useTestValues.
    bool resetProgress;
    int32_t testMode;

    void Start();

    static void Set(int32_t modeValue, int32_t worldIndex, int32_t levelIndex);
    static int32_t get_Mode() { return mode; }
    static int32_t get_Level() { return level; }
    static int32_t get_World() { return world; }
};
RADIR_MANAGED_TYPE(MenuRequest);
} // namespace Game
