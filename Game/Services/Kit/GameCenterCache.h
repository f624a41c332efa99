#pragma once

#include "Game/Services/Kit/AchievementProgress.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"

#include <cstdint>

namespace Game::Kit
{
// What the game-service manager keeps across runs: scores whose report failed, waiting for the
// next sign-in (one per leaderboard), and the achievements last loaded (null before the first).
struct GameCenterCache : managed::Object
{
    using ScoreMap = managed::Dictionary<managed::String*, int32_t>;
    using Progress = managed::ArrayOf<AchievementProgress*>;

    ScoreMap* pendingScores;
    Progress* achievements;

    static GameCenterCache* New();
    void Construct() { pendingScores = ScoreMap::New(); }
    // Replaces an older pending score of the same leaderboard.
    void SetPendingScore(managed::String* leaderboardId, int32_t score);
    void ClearPendingScores() { pendingScores->Clear(); }
    ScoreMap* get_PendingScores() { return pendingScores; }
    Progress* get_Achievements() { return achievements; }
    void set_Achievements(Progress* value) { achievements = value; }
};
RADIR_MANAGED_TYPE(GameCenterCache);
} // namespace Game::Kit
