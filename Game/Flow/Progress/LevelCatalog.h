#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Assets/ScriptableObject.h"

#include <cstdint>

namespace Game
{
// One level's static data: its scene, its display-name key, its target times, its leaderboard and
// the goals the player must hold before it opens.
struct LevelDefinition : RadirEngine::ScriptableObject
{
    managed::String* sceneName;
    managed::String* nameKey;
    // An introduction or bonus level: no goals, no score, no achievement, no goal intro.
    bool isSpecial;
    float goldTime;
    float silverTime;
    // Summed over all worlds of the current set; 0 or less is no requirement.
    int32_t goalsRequired;
    managed::String* leaderboardId;

    managed::String* get_SceneName() const { return sceneName; }
    managed::String* get_NameKey() const { return nameKey; }
    bool get_IsSpecial() const { return isSpecial; }
    float get_GoldTime() const { return goldTime; }
    float get_SilverTime() const { return silverTime; }
    int32_t get_GoalsRequired() const { return goalsRequired; }
    managed::String* get_LeaderboardId() const { return leaderboardId; }
    // 3 at or under the gold time, 2 at or under the silver time, else 1.
    int32_t MedalsFor(float time) const;
    // The time to beat for the next medal; 0 once gold is held.
    float NextTarget(float time) const;
};
RADIR_MANAGED_TYPE(LevelDefinition);

// A world's levels in play order.
struct WorldDefinition : RadirEngine::ScriptableObject
{
    managed::ArrayOf<LevelDefinition*>* levels;
    // The world's theme name, for the authors; the game does not read it.
    managed::String* themeName;

    managed::ArrayOf<LevelDefinition*>* get_Levels() const { return levels; }
    int32_t LevelCount() const { return levels != nullptr ? static_cast<int32_t>(levels->GetLength()) : 0; }
    int32_t SpecialLevelCount() const;
};
RADIR_MANAGED_TYPE(WorldDefinition);

// The worlds in play order; world and level indices everywhere are positions in these arrays.
struct LevelCatalog : RadirEngine::ScriptableObject
{
    static constexpr const char* kDefaultName = "Level Catalog";

    managed::String* catalogName;
    managed::ArrayOf<WorldDefinition*>* worlds;

    void Construct();
    managed::String* get_CatalogName() const { return catalogName; }
    managed::ArrayOf<WorldDefinition*>* get_Worlds() const { return worlds; }
    int32_t WorldCount() const { return worlds != nullptr ? static_cast<int32_t>(worlds->GetLength()) : 0; }
    int32_t LevelCount() const;
    int32_t SpecialLevelCount() const;
    // Raise IndexOutOfRangeException outside the arrays.
    WorldDefinition* GetWorld(int32_t world) const;
    LevelDefinition* GetLevel(int32_t world, int32_t level) const;
};
RADIR_MANAGED_TYPE(LevelCatalog);
} // namespace Game
