/*
 * Builds, compares and merges the outcome of one level. The With methods copy a record through New
 * with one or two values replaced, so a record already held elsewhere keeps its contents. Goals
 * are read through Goal, which tolerates a missing or short array, and each copy therefore comes
 * out with a full set of three. Merge folds a new attempt into the old record.
 */
#include "Game/Flow/Progress/LevelRecord.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Game
{
void LevelRecord::Construct()
{
    goals = managed::ArrayOf<bool>::New(kGoalCount);
}

void LevelRecord::ConstructWith(bool isCompleted, bool goalA, bool goalB, bool goalC, float progressValue, float time)
{
    // A fresh array per record keeps goals from being shared between copies; WithGoal relies on
    // this when it writes into its copy.
    goals = managed::ArrayOf<bool>::New(kGoalCount);
    goals->Data()[kGoalA] = goalA;
    goals->Data()[kGoalB] = goalB;
    goals->Data()[kGoalC] = goalC;
    progress = progressValue;
    bestTime = time;
    completed = isCompleted;
}

LevelRecord* LevelRecord::New()
{
    return managed::New<LevelRecord>();
}

LevelRecord* LevelRecord::New(bool isCompleted, bool goalA, bool goalB, bool goalC, float progressValue, float time)
{
    LevelRecord* record = managed::New<LevelRecord>();
    record->ConstructWith(isCompleted, goalA, goalB, goalC, progressValue, time);
    return record;
}

bool LevelRecord::Goal(int32_t index) const
{
    // The range check is against the fixed goal count, not the stored length: index 2 on a
    // two-element array reads false, while index 3 raises.
    if (index < 0 || index >= kGoalCount)
        managed::RaiseIndexOutOfRange();
    return goals != nullptr && static_cast<uint32_t>(index) < goals->GetLength() && goals->Data()[index];
}

int32_t LevelRecord::GoalCount() const
{
    if (goals == nullptr)
        return 0;
    return static_cast<int32_t>(std::count(goals->Data(), goals->Data() + goals->GetLength(), true));
}

bool LevelRecord::HasAllGoals() const
{
    // The count is compared with the array's own length, so a normal record needs 3, and a null
    // array gives false.
    return goals != nullptr && GoalCount() == static_cast<int32_t>(goals->GetLength());
}

bool LevelRecord::HasGoalsAB() const
{
    // Two achieved goals are not enough; the level must also have been completed.
    return Goal(kGoalA) && Goal(kGoalB) && completed;
}

LevelRecord* LevelRecord::WithCompleted(bool value) const
{
    return New(value, Goal(kGoalA), Goal(kGoalB), Goal(kGoalC), progress, bestTime);
}

LevelRecord* LevelRecord::WithCompletedAndProgress(bool value, float progressValue) const
{
    return New(value, Goal(kGoalA), Goal(kGoalB), Goal(kGoalC), progressValue, bestTime);
}

LevelRecord* LevelRecord::WithGoal(int32_t index, bool value) const
{
    LevelRecord* copy = New(completed, Goal(kGoalA), Goal(kGoalB), Goal(kGoalC), progress, bestTime);
    // There is no range check here because the callers pass the goal constants, and New has just
    // allocated room for all three even if the source array was shorter.
    copy->goals->Data()[index] = value;
    return copy;
}

LevelRecord* LevelRecord::WithGoalA(bool value) const
{
    return WithGoal(kGoalA, value);
}

LevelRecord* LevelRecord::WithGoalB(bool value) const
{
    return WithGoal(kGoalB, value);
}

LevelRecord* LevelRecord::WithGoalC(bool value) const
{
    return WithGoal(kGoalC, value);
}

bool LevelRecord::Equals(const LevelRecord* other) const
{
    // A null argument is unequal to everything. A completed and an uncompleted record are unequal
    // whichever one is asked.
    if (other == nullptr || !other->completed)
        return other != nullptr && !completed && progress == other->progress;
    if (!completed || bestTime != other->bestTime)
        return false;
    for (int32_t i = 0; i < kGoalCount; ++i)
    {
        if (Goal(i) != other->Goal(i))
            return false;
    }
    return true;
}

int32_t LevelRecord::GetHashCode() const
{
    int32_t hash;
    // Hashes the raw bits of the one float that Equals would compare, so the choice of field must
    // stay in step with Equals.
    std::memcpy(&hash, completed ? &bestTime : &progress, sizeof(hash));
    if (completed)
    {
        for (int32_t i = 0; i < kGoalCount; ++i)
            hash ^= Goal(i) ? 1 : 0;
    }
    return hash;
}

LevelRecord* LevelRecord::Merge(const LevelRecord* old, const LevelRecord* latest)
{
    // Only completed records contribute a time. An uncompleted record holding 0 would otherwise
    // win the minimum: merged with a completion in 42 seconds, the result must be 42, not 0. Both
    // arguments must be non-null.
    float time = 0.0f;
    if (old->completed && latest->completed)
        time = std::min(old->bestTime, latest->bestTime);
    else if (old->completed)
        time = old->bestTime;
    else if (latest->completed)
        time = latest->bestTime;
    float furthest = std::max(old->progress, latest->progress);
    // A maximum involving NaN depends on argument order, so the other record's progress is chosen
    // explicitly. An old NaN and a latest 0.4 give 0.4.
    if (std::isnan(old->progress))
        furthest = latest->progress;
    else if (std::isnan(latest->progress))
        furthest = old->progress;
    return New(old->completed || latest->completed, old->Goal(kGoalA) || latest->Goal(kGoalA),
        old->Goal(kGoalB) || latest->Goal(kGoalB), old->Goal(kGoalC) || latest->Goal(kGoalC), furthest, time);
}

RADIR_MANAGED_CLASS(LevelRecord, managed::Object, kGameNamespace, "LevelRecord")
{
    builder.Serializable();
    RADIR_FIELD(goals).Private();
    RADIR_FIELD(progress).Private();
    RADIR_FIELD(bestTime).Private();
    RADIR_FIELD(completed).Private();
    RADIR_CONSTRUCTOR(Construct);
    // A second constructor entry beside the parameterless one, told apart by its parameters.
    RADIR_METHOD_AS(".ctor", &LevelRecord::ConstructWith);
    RADIR_METHOD(get_Completed);
    RADIR_METHOD(get_Progress);
    RADIR_METHOD(get_BestTime);
    RADIR_METHOD(Goal);
    RADIR_METHOD(GoalCount);
    RADIR_METHOD(HasAllGoals);
    RADIR_METHOD(HasGoalsAB);
    RADIR_METHOD(WithCompleted);
    RADIR_METHOD(WithCompletedAndProgress);
    RADIR_METHOD(WithGoalA);
    RADIR_METHOD(WithGoalB);
    RADIR_METHOD(WithGoalC);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
}
} // namespace Game
