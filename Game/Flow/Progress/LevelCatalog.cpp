/*
 * Reads the static description of worlds and levels, turning a finishing time into medals and
 * world and level positions into definitions. A catalog holds worlds and a world holds levels, so
 * the totals walk down that chain and the lookups go through one bounds-checked helper. Counting
 * tolerates null arrays and empty slots, while lookups raise. Nothing here changes a definition
 * after construction.
 */
#include "Game/Flow/Progress/LevelCatalog.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
namespace
{
// The cast to unsigned turns a negative index into a huge one, -1 into 4294967295, so the array's
// own upper bound check rejects it too. A null array raises the same exception as a bad index.
template<class T> T* Checked(managed::ArrayOf<T*>* array, int32_t index)
{
    if (array == nullptr)
        managed::RaiseIndexOutOfRange();
    return (*array)[static_cast<size_t>(static_cast<uint32_t>(index))];
}
} // namespace

int32_t LevelDefinition::MedalsFor(float time) const
{
    // Both limits are inclusive. With gold 30 and silver 45, a time of 30 gives 3, 45 gives 2 and
    // 45.1 gives 1.
    if (time <= goldTime)
        return 3;
    return time <= silverTime ? 2 : 1;
}

float LevelDefinition::NextTarget(float time) const
{
    if (time <= goldTime)
        return 0.0f;
    // With gold 30 and silver 45, a time of 50 aims for 45 and a time of 40 aims for 30.
    return time <= silverTime ? goldTime : silverTime;
}

int32_t WorldDefinition::SpecialLevelCount() const
{
    int32_t count = 0;
    // LevelCount() is 0 for a null array, so the loop body can read levels without its own check.
    for (int32_t i = 0; i < LevelCount(); ++i)
    {
        const LevelDefinition* level = levels->Data()[i];
        count += level != nullptr && level->isSpecial ? 1 : 0;
    }
    return count;
}

void LevelCatalog::Construct()
{
    ScriptableObject::Construct();
    catalogName = managed::String::NewFromUTF8(kDefaultName);
}

int32_t LevelCatalog::LevelCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < WorldCount(); ++i)
        count += worlds->Data()[i] != nullptr ? worlds->Data()[i]->LevelCount() : 0;
    return count;
}

int32_t LevelCatalog::SpecialLevelCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < WorldCount(); ++i)
        count += worlds->Data()[i] != nullptr ? worlds->Data()[i]->SpecialLevelCount() : 0;
    return count;
}

WorldDefinition* LevelCatalog::GetWorld(int32_t world) const
{
    return Checked(worlds, world);
}

LevelDefinition* LevelCatalog::GetLevel(int32_t world, int32_t level) const
{
    WorldDefinition* definition = GetWorld(world);
    // An empty world slot passes the bounds check, so it is caught here before its levels are
    // read. An empty level slot is returned as null.
    if (definition == nullptr)
        managed::RaiseNullReference();
    return Checked(definition->levels, level);
}

RADIR_MANAGED_CLASS(LevelDefinition, RadirEngine::ScriptableObject, kGameNamespace, "LevelDefinition")
{
    RADIR_FIELD(sceneName);
    RADIR_FIELD(nameKey);
    RADIR_FIELD(isSpecial);
    RADIR_FIELD(goldTime);
    RADIR_FIELD(silverTime);
    RADIR_FIELD(goalsRequired);
    RADIR_FIELD(leaderboardId);
    RADIR_METHOD(get_SceneName);
    RADIR_METHOD(get_NameKey);
    RADIR_METHOD(get_IsSpecial);
    RADIR_METHOD(get_GoldTime);
    RADIR_METHOD(get_SilverTime);
    RADIR_METHOD(get_GoalsRequired);
    RADIR_METHOD(get_LeaderboardId);
    RADIR_METHOD(MedalsFor);
    RADIR_METHOD(NextTarget);
}

RADIR_MANAGED_CLASS(WorldDefinition, RadirEngine::ScriptableObject, kGameNamespace, "WorldDefinition")
{
    RADIR_FIELD(levels);
    RADIR_FIELD(themeName);
    RADIR_METHOD(get_Levels);
    RADIR_METHOD(LevelCount);
    RADIR_METHOD(SpecialLevelCount);
}

RADIR_MANAGED_CLASS(LevelCatalog, RadirEngine::ScriptableObject, kGameNamespace, "LevelCatalog")
{
    RADIR_FIELD(catalogName).Private();
    RADIR_FIELD(worlds);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_CatalogName);
    RADIR_METHOD(get_Worlds);
    RADIR_METHOD(WorldCount);
    RADIR_METHOD(LevelCount);
    RADIR_METHOD(SpecialLevelCount);
    RADIR_METHOD(GetWorld);
    RADIR_METHOD(GetLevel);
}
} // namespace Game
