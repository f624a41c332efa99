/*
 * Creates the saved state of the game-service manager, records failed scores in it and registers
 * its class as serializable.
 */
#include "Game/Services/Kit/GameCenterCache.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game::Kit
{
GameCenterCache* GameCenterCache::New()
{
    auto* cache = managed::New<GameCenterCache>();
    cache->Construct();
    return cache;
}

void GameCenterCache::SetPendingScore(managed::String* leaderboardId, int32_t score)
{
    if (pendingScores == nullptr)
        pendingScores = ScoreMap::New();
    // The latest score wins, not the highest: 50 followed by 40 for the same leaderboard leaves 40
    // pending.
    pendingScores->set_Item(leaderboardId, score);
}

RADIR_MANAGED_CLASS(GameCenterCache, managed::Object, kGameNamespace, "GameCenterCache")
{
    builder.Serializable();
    RADIR_FIELD(pendingScores).Private();
    RADIR_FIELD(achievements).Private();
    // Only New and this constructor make the score map, which is why SetPendingScore checks for
    // null first.
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(SetPendingScore);
    RADIR_METHOD(ClearPendingScores);
    RADIR_METHOD(get_PendingScores);
    RADIR_METHOD(get_Achievements);
    RADIR_METHOD(set_Achievements);
}
} // namespace Game::Kit
