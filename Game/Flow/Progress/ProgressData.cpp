/*
 * Gives access to the saved progress graph, creating missing parts on demand, and totals it.
 * Indexed getters grow the array, fill an empty slot and return the stored object, so even a read
 * can change the graph. Setters grow the same way but put the given record in place. The counting
 * methods walk the arrays as they are, skip nulls and create nothing, which lets them be const.
 */
#include "Game/Flow/Progress/ProgressData.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <algorithm>

namespace Game
{
namespace
{
// Index i needs length n = max(i + 1, minimum); an array that is null or not longer than n is
// replaced by one of n + 1 elements holding the old ones.
template<class T> void GrowFor(managed::ArrayOf<T*>*& array, int32_t index, int32_t minimum)
{
    // Catches negative indices before the minimum is applied; otherwise -1 would pass as a small
    // length and the caller would index before the array.
    if (index < 0)
        managed::RaiseIndexOutOfRange();
    // Computed in 64 bits so that the largest int32 index does not overflow when 1 is added.
    const int64_t needed = std::max<int64_t>(int64_t(index) + 1, minimum);
    // The comparison is strict, so an array of exactly the needed length is still replaced. With a
    // minimum of 20, index 0 needs 20: a null or 20-element array becomes one of 21. Index 20 then
    // needs 21, so that array becomes one of 22.
    if (array != nullptr && int64_t(array->GetLength()) > needed)
        return;
    auto* grown = managed::ArrayOf<T*>::New(needed + 1);
    // Copies pointers, not objects, so records obtained earlier remain part of the graph after
    // growth.
    if (array != nullptr)
        std::copy(array->begin(), array->end(), grown->begin());
    // The parameter is a reference to the owner's field, so the owner sees the new array. An array
    // pointer taken earlier, for example through get_Worlds, still refers to the old one.
    array = grown;
}

// The element at `index` after growing, made empty when missing.
template<class T> T* GrowAndGet(managed::ArrayOf<T*>*& array, int32_t index, int32_t minimum)
{
    GrowFor(array, index, minimum);
    // The slot must be taken after growing, because growing may replace the array. Binding it by
    // reference stores a newly made element in the graph, so later calls return the same object.
    T*& slot = array->Data()[index];
    if (slot == nullptr)
        slot = managed::New<T>();
    return slot;
}

// Applies the given count to each record present and adds the results; a null array totals 0.
template<class F> int32_t SumOver(const managed::ArrayOf<LevelRecord*>* records, F&& count)
{
    int32_t total = 0;
    if (records != nullptr)
    {
        for (uint32_t i = 0; i < records->GetLength(); ++i)
        {
            if (const LevelRecord* record = records->Data()[i])
                total += count(*record);
        }
    }
    return total;
}

int32_t CompletedOf(const LevelRecord& record)
{
    return record.completed ? 1 : 0;
}

int32_t GoalsOf(const LevelRecord& record)
{
    // Goals count whether or not the level was completed.
    return record.GoalCount();
}

template<class F> int32_t SumOverWorlds(const managed::ArrayOf<WorldRecord*>* worlds, F&& count)
{
    int32_t total = 0;
    if (worlds != nullptr)
    {
        for (uint32_t i = 0; i < worlds->GetLength(); ++i)
        {
            if (const WorldRecord* world = worlds->Data()[i])
                total += count(*world);
        }
    }
    return total;
}
} // namespace

LevelRecord* WorldRecord::GetRecord(int32_t index)
{
    return GrowAndGet(records, index, kMinimumRecords);
}

void WorldRecord::SetRecord(int32_t index, LevelRecord* record)
{
    GrowFor(records, index, kMinimumRecords);
    // Null is accepted here; the next GetRecord for that index would put an empty record in its
    // place.
    records->Data()[index] = record;
}

LevelRecord* WorldRecord::GetShownRecord(int32_t index)
{
    // Shown records live in their own array, so making or replacing one leaves the actual record
    // untouched until the caller updates it.
    return GrowAndGet(shownRecords, index, kMinimumRecords);
}

void WorldRecord::SetShownRecord(int32_t index, LevelRecord* record)
{
    GrowFor(shownRecords, index, kMinimumRecords);
    shownRecords->Data()[index] = record;
}

int32_t WorldRecord::CompletedCount() const
{
    return SumOver(records, CompletedOf);
}

int32_t WorldRecord::GoalCount() const
{
    return SumOver(records, GoalsOf);
}

int32_t WorldRecord::ShownCompletedCount() const
{
    return SumOver(shownRecords, CompletedOf);
}

int32_t WorldRecord::ShownGoalCount() const
{
    return SumOver(shownRecords, GoalsOf);
}

WorldRecord* ProgressSet::GetWorld(int32_t index)
{
    // Worlds have no minimum length: the first request for world 0 makes an array of 2.
    return GrowAndGet(worlds, index, 0);
}

void ProgressSet::SetLastPlayed(int32_t world, int32_t level)
{
    lastWorld = world;
    lastLevel = level;
}

int32_t ProgressSet::CompletedCount() const
{
    return SumOverWorlds(worlds, [](const WorldRecord& world) { return world.CompletedCount(); });
}

int32_t ProgressSet::GoalCount() const
{
    return SumOverWorlds(worlds, [](const WorldRecord& world) { return world.GoalCount(); });
}

int32_t ProgressSet::ShownGoalCount() const
{
    return SumOverWorlds(worlds, [](const WorldRecord& world) { return world.ShownGoalCount(); });
}

ProgressSet* ProgressData::GetSet(int32_t index)
{
    // There is no upper limit here, so a large index would allocate a large array. For a loaded
    // file, IsUsable keeps currentSet at 15 or below, which means at most 17 slots when growing
    // from a shorter array.
    return GrowAndGet(sets, index, 0);
}

RADIR_MANAGED_CLASS(WorldRecord, managed::Object, kGameNamespace, "WorldRecord")
{
    builder.Serializable();
    RADIR_FIELD(records).Private();
    RADIR_FIELD(shownRecords).Private();
    RADIR_FIELD(unlockShown).Private();
    RADIR_METHOD(GetRecord);
    RADIR_METHOD(SetRecord);
    RADIR_METHOD(GetShownRecord);
    RADIR_METHOD(SetShownRecord);
    RADIR_METHOD(UnlockShown);
    RADIR_METHOD(MarkUnlockShown);
    RADIR_METHOD(CompletedCount);
    RADIR_METHOD(GoalCount);
    RADIR_METHOD(ShownCompletedCount);
    RADIR_METHOD(ShownGoalCount);
}

RADIR_MANAGED_CLASS(ProgressSet, managed::Object, kGameNamespace, "ProgressSet")
{
    builder.Serializable();
    RADIR_FIELD(worlds).Private();
    RADIR_FIELD(lastLevel).Private();
    RADIR_FIELD(lastWorld).Private();
    RADIR_FIELD(goalIntroSeen).Private();
    RADIR_FIELD(allGoalsIntroSeen).Private();
    // Registered although the game logic ignores it, because it belongs to the stored form.
    RADIR_FIELD(reservedFlag).Private();
    RADIR_METHOD(GetWorld);
    RADIR_METHOD(SetLastPlayed);
    RADIR_METHOD(get_Worlds);
    RADIR_METHOD(get_LastLevel);
    RADIR_METHOD(get_LastWorld);
    RADIR_METHOD(get_GoalIntroSeen);
    RADIR_METHOD(get_AllGoalsIntroSeen);
    RADIR_METHOD(MarkGoalIntroSeen);
    RADIR_METHOD(MarkAllGoalsIntroSeen);
    RADIR_METHOD(CompletedCount);
    RADIR_METHOD(GoalCount);
    RADIR_METHOD(ShownGoalCount);
}

RADIR_MANAGED_CLASS(ProgressData, managed::Object, kGameNamespace, "ProgressData")
{
    builder.Serializable();
    RADIR_FIELD(sets).Private();
    RADIR_FIELD(currentSet).Private();
    RADIR_METHOD(CurrentSet);
    RADIR_METHOD(GetSet);
    RADIR_METHOD(CurrentSetIndex);
}
} // namespace Game
