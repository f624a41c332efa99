#pragma once

#include "Game/Flow/Progress/AchievementData.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressData.h"

#include <cstdint>

namespace Game
{
// Decides from the saved records and the catalog which of the game's thirteen achievements the
// player has earned, reports each newly earned one at 100 percent, and keeps the local copy.
// Runs when the results screen starts, after every completed level.
struct AchievementTracker : managed::Object
{
    static constexpr int32_t kAchievementCount = 13;
    // In the order the checks run, as registered with the game service.
    static constexpr const char* kIdentifiers[kAchievementCount] = {
        "radir.world1.goalmaster",
        "radir.world1.collector.a",
        "radir.world1.collector.b",
        "radir.world1.gold",
        "radir.world1.half",
        "radir.world1.done",
        "radir.world2.goalmaster",
        "radir.world2.collector.a",
        "radir.world2.collector.b",
        "radir.world2.gold",
        "radir.worlds12.done",
        "radir.first.perfect",
        "radir.first.gold",
    };
    static constexpr const char* kFileName = "/achievements.dat";

    // `set` is the current progress set; the catalog needs at least two worlds.
    static void CheckAll(ProgressSet* set, LevelCatalog* catalog);
    static AchievementData* Load();
    static void Save(AchievementData* data);
    // Deletes the file and asks the service to reset the player's achievements.
    static void ResetAll();
    static managed::String* FilePath();

    // The conditions, one bit per achievement in table order (bit 0 is the first).
    static uint32_t EarnedConditions(ProgressSet* set, LevelCatalog* catalog);
};
RADIR_MANAGED_TYPE(AchievementTracker);
} // namespace Game
