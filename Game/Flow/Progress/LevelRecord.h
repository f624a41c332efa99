#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace Game
{
// The saved outcome of one level: ever completed, which of its three goals were ever achieved, the
// furthest progress and the best time. A value in practice: every change builds a new record.
struct LevelRecord : managed::Object
{
    static constexpr int32_t kGoalCount = 3;
    static constexpr int32_t kGoalA = 0;
    static constexpr int32_t kGoalB = 1;
    static constexpr int32_t kGoalC = 2;

    managed::ArrayOf<bool>* goals;
    // Fraction of the distance from the level's start to its finish; 1 once completed.
    float progress;
    float bestTime;
    bool completed;

    void Construct();
    void ConstructWith(bool isCompleted, bool goalA, bool goalB, bool goalC, float progressValue, float time);
    static LevelRecord* New();
    static LevelRecord* New(bool isCompleted, bool goalA, bool goalB, bool goalC, float progressValue, float time);

    bool get_Completed() const { return completed; }
    float get_Progress() const { return progress; }
    float get_BestTime() const { return bestTime; }
    // Raises IndexOutOfRangeException outside 0..2. A stored array shorter than three (a damaged
    // file) reads false.
    bool Goal(int32_t index) const;
    int32_t GoalCount() const;
    bool HasAllGoals() const;
    bool HasGoalsAB() const;

    LevelRecord* WithCompleted(bool value) const;
    LevelRecord* WithCompletedAndProgress(bool value, float progressValue) const;
    LevelRecord* WithGoalA(bool value) const;
    LevelRecord* WithGoalB(bool value) const;
    LevelRecord* WithGoalC(bool value) const;

    // Uncompleted records compare by progress alone, completed ones by time and goals alone; the
    // argument decides which (so the comparison is not symmetric in a completed and an
    // uncompleted record).
    bool Equals(const LevelRecord* other) const;
    int32_t GetHashCode() const;

    // The record that replaces `old` when `latest` arrives for its level: goals only gain, the
    // best of the completed times, the larger progress. A NaN progress (a level whose start and
    // finish share their x) is ignored, so it can never stick in the save.
    static LevelRecord* Merge(const LevelRecord* old, const LevelRecord* latest);

private:
    LevelRecord* WithGoal(int32_t index, bool value) const;
};
RADIR_MANAGED_TYPE(LevelRecord);
} // namespace Game
