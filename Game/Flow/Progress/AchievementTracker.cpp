/*
 * Works out from the progress records which achievements are fulfilled, and reports those the
 * local copy does not yet hold as earned. CheckAll loads that copy, lets the service's list
 * replace it, tests the conditions, reports and marks the new ones, saves, and then requests a
 * fresh list. EarnedConditions supplies the tests as a bit mask whose order must match
 * kIdentifiers, because both are indexed by the same number.
 */
#include "Game/Flow/Progress/AchievementTracker.h"

#include "Game/Flow/PlaySummary.h"
#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
namespace
{
using managed::String;

bool IsRegular(const LevelDefinition* level)
{
    return level != nullptr && !level->isSpecial;
}

// The completed test matters because attempts that did not finish are recorded with time 0, which
// would otherwise beat the gold time. A time equal to the gold time counts as gold.
bool IsGold(const LevelRecord* record, const LevelDefinition* level)
{
    return record->completed && record->bestTime <= level->goldTime;
}

// True when every regular level of the world passes the test (so a world of special levels only
// passes at once).
template<class F> bool EveryRegularLevel(ProgressSet* set, LevelCatalog* catalog, int32_t world, F&& test)
{
    WorldDefinition* definition = catalog->GetWorld(world);
    WorldRecord* records = set->GetWorld(world);
    for (int32_t level = 0; level < definition->LevelCount(); ++level)
    {
        const LevelDefinition* levelDefinition = definition->levels->Data()[level];
        // Null and special definitions are skipped before the test runs, so their records cannot
        // fail the world.
        if (IsRegular(levelDefinition) && !test(records->GetRecord(level), levelDefinition))
            return false;
    }
    return true;
}

// True at the first regular level of any world, in catalog order, that passes the test.
template<class F> bool SomeRegularLevel(ProgressSet* set, LevelCatalog* catalog, F&& test)
{
    for (int32_t world = 0; world < catalog->WorldCount(); ++world)
    {
        WorldDefinition* definition = catalog->GetWorld(world);
        if (definition == nullptr)
            continue;
        for (int32_t level = 0; level < definition->LevelCount(); ++level)
        {
            const LevelDefinition* levelDefinition = definition->levels->Data()[level];
            // The order of the two tests means a record is fetched only for a regular level.
            if (IsRegular(levelDefinition) && test(set->GetWorld(world)->GetRecord(level), levelDefinition))
                return true;
        }
    }
    return false;
}

bool AllGoals(ProgressSet* set, LevelCatalog* catalog, int32_t world)
{
    const WorldDefinition* definition = catalog->GetWorld(world);
    // Each regular level has three goals, so a world of 10 levels with 2 special ones needs 3 *
    // (10 - 2) = 24. Completions of special levels are recorded without goals and add nothing to
    // the count.
    return set->GetWorld(world)->GoalCount() >= 3 * (definition->LevelCount() - definition->SpecialLevelCount());
}

bool AllOfGoal(ProgressSet* set, LevelCatalog* catalog, int32_t world, int32_t goal)
{
    return EveryRegularLevel(
        set, catalog, world, [goal](const LevelRecord* record, const LevelDefinition*) { return record->Goal(goal); });
}

bool AllGold(ProgressSet* set, LevelCatalog* catalog, int32_t world)
{
    return EveryRegularLevel(set, catalog, world, IsGold);
}
} // namespace

// Every condition is evaluated on each call, and worlds 0 and 1 are used without a null check,
// hence the need for two worlds in the catalog.
uint32_t AchievementTracker::EarnedConditions(ProgressSet* set, LevelCatalog* catalog)
{
    const int32_t completed = set->CompletedCount();
    const int32_t firstWorldLevels = catalog->GetWorld(0)->LevelCount();
    const int32_t secondWorldLevels = catalog->GetWorld(1)->LevelCount();
    // Entry i belongs to kIdentifiers[i], so an insertion or a swap must be made in both tables.
    // The half-way condition uses integer division: with 15 levels in the first world, 7
    // completions are enough.
    const bool conditions[kAchievementCount] = {
        AllGoals(set, catalog, 0),
        AllOfGoal(set, catalog, 0, LevelRecord::kGoalA),
        AllOfGoal(set, catalog, 0, LevelRecord::kGoalB),
        AllGold(set, catalog, 0),
        completed >= firstWorldLevels / 2,
        completed >= firstWorldLevels,
        AllGoals(set, catalog, 1),
        AllOfGoal(set, catalog, 1, LevelRecord::kGoalA),
        AllOfGoal(set, catalog, 1, LevelRecord::kGoalB),
        AllGold(set, catalog, 1),
        completed >= firstWorldLevels + secondWorldLevels,
        SomeRegularLevel(
            set, catalog, [](const LevelRecord* record, const LevelDefinition*) { return record->HasAllGoals(); }),
        SomeRegularLevel(set, catalog, IsGold),
    };
    uint32_t bits = 0;
    // For example, if only entries 4 and 12 hold, the mask is 16 + 4096 = 4112.
    for (int32_t i = 0; i < kAchievementCount; ++i)
        bits |= conditions[i] ? 1u << i : 0u;
    return bits;
}

void AchievementTracker::CheckAll(ProgressSet* set, LevelCatalog* catalog)
{
    AchievementData* data = Load();
    if (data == nullptr)
        data = managed::New<AchievementData>();
    GameServiceClient& service = GetGameServiceClient();
    // The service's word wins over the local copy: what it says is not earned is tested again.
    if (const auto loaded = service.LoadedAchievements())
    {
        // Clearing first drops local entries that the service does not list. They read as 0
        // percent afterwards and are reported again if their condition still holds.
        data->Clear();
        for (const AchievementProgress& entry : *loaded)
            data->SetPercent(String::NewFromUTF8(entry.identifier), entry.percent);
    }
    const uint32_t conditions = EarnedConditions(set, catalog);
    for (int32_t i = 0; i < kAchievementCount; ++i)
    {
        String* id = String::NewFromUTF8(kIdentifiers[i]);
        // A stored percent below 100 does not count as earned, so such an entry is still raised to
        // 100 once its condition is met.
        if (data->IsEarned(id) || (conditions & (1u << i)) == 0)
            continue;
        if (id->GetLength() > 0)
        {
            service.ReportAchievement(kIdentifiers[i], 100.0f);
            PlaySummary::NoteAchievement(kIdentifiers[i]);
        }
        // Marking the entry keeps the next CheckAll from reporting it again, unless the service's
        // list says otherwise.
        data->SetPercent(id, 100.0f);
    }
    Save(data);
    // The result of this request serves a later call, since this one has already read the loaded
    // list.
    service.LoadAchievements();
}

managed::String* AchievementTracker::FilePath()
{
    return BinarySave::PersistentFilePath(kFileName);
}

// Gives null when neither the file nor its backup can be read, which CheckAll turns into an empty
// table.
AchievementData* AchievementTracker::Load()
{
    return BinarySave::Load<AchievementData>(FilePath());
}

// Raises an IOException when FilePath gives null, whereas Load then returns null.
void AchievementTracker::Save(AchievementData* data)
{
    BinarySave::Save(FilePath(), data);
}

void AchievementTracker::ResetAll()
{
    // This removes the backup as well; otherwise the next Load would bring the old percents back
    // from it.
    BinarySave::Delete(FilePath());
    GetGameServiceClient().ResetAchievements();
}

RADIR_MANAGED_CLASS(AchievementTracker, managed::Object, kGameNamespace, "AchievementTracker")
{
    RADIR_METHOD(CheckAll);
    RADIR_METHOD(Load);
    RADIR_METHOD(Save);
    RADIR_METHOD(ResetAll);
    RADIR_METHOD(FilePath);
    RADIR_METHOD(EarnedConditions);
}
} // namespace Game
