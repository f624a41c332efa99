#pragma once

#include "Game/Flow/Progress/LevelRecord.h"
#include "Platform/ScriptingRuntime/Array.h"

#include <cstdint>

namespace Game
{
// The save file's object graph: ProgressData > sets of ProgressSet > worlds of WorldRecord >
// records of LevelRecord. Asking for an index grows its array first (see GrowFor), and a missing
// element is made empty on the way, so readers never meet a null.

// One world's progress: the records, the records as the level list last showed them, and whether
// the world select has shown its unlocking.
struct WorldRecord : managed::Object
{
    // Level arrays never grow below this many entries.
    static constexpr int32_t kMinimumRecords = 20;

    managed::ArrayOf<LevelRecord*>* records;
    managed::ArrayOf<LevelRecord*>* shownRecords;
    bool unlockShown;

    LevelRecord* GetRecord(int32_t index);
    void SetRecord(int32_t index, LevelRecord* record);
    LevelRecord* GetShownRecord(int32_t index);
    void SetShownRecord(int32_t index, LevelRecord* record);
    bool UnlockShown() const { return unlockShown; }
    void MarkUnlockShown() { unlockShown = true; }
    int32_t CompletedCount() const;
    int32_t GoalCount() const;
    int32_t ShownCompletedCount() const;
    int32_t ShownGoalCount() const;
};
RADIR_MANAGED_TYPE(WorldRecord);

// One player's progress.
struct ProgressSet : managed::Object
{
    managed::ArrayOf<WorldRecord*>* worlds;
    int32_t lastLevel;
    int32_t lastWorld;
    bool goalIntroSeen;
    bool allGoalsIntroSeen;
    // Part of the stored form; nothing sets or reads it.
    bool reservedFlag;

    WorldRecord* GetWorld(int32_t index);
    void SetLastPlayed(int32_t world, int32_t level);
    managed::ArrayOf<WorldRecord*>* get_Worlds() const { return worlds; }
    int32_t get_LastLevel() const { return lastLevel; }
    int32_t get_LastWorld() const { return lastWorld; }
    bool get_GoalIntroSeen() const { return goalIntroSeen; }
    bool get_AllGoalsIntroSeen() const { return allGoalsIntroSeen; }
    void MarkGoalIntroSeen() { goalIntroSeen = true; }
    void MarkAllGoalsIntroSeen() { allGoalsIntroSeen = true; }
    int32_t CompletedCount() const;
    int32_t GoalCount() const;
    int32_t ShownGoalCount() const;
};
RADIR_MANAGED_TYPE(ProgressSet);

// The root of the save file.
struct ProgressData : managed::Object
{
    // A set index a stored file may name; the game only ever uses set 0.
    static constexpr int32_t kMaxSets = 16;

    managed::ArrayOf<ProgressSet*>* sets;
    int32_t currentSet;

    ProgressSet* CurrentSet() { return GetSet(currentSet); }
    ProgressSet* GetSet(int32_t index);
    int32_t CurrentSetIndex() const { return currentSet; }
    // A decoded graph the game can use: its set index in range (the reader bounds the rest).
    bool IsUsable() const { return currentSet >= 0 && currentSet < kMaxSets; }
};
RADIR_MANAGED_TYPE(ProgressData);

} // namespace Game
