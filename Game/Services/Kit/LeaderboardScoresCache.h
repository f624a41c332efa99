#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "Game/Play/Helpers/TimedResult.h"
#include "Game/Services/Kit/LeaderboardResultCallback.h"
#include "Game/Services/Kit/LeaderboardScoresCallback.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"

namespace Game::Kit
{
// Between the game's screens and the game-service manager: a leaderboard's rows around the player
// are answered from a result at most five minutes old, or queried anew. Reporting a score drops
// that leaderboard's result, so the next request shows the new rank.
struct LeaderboardScoresCache : SingletonBehaviour<LeaderboardScoresCache>
{
    using Results = managed::Dictionary<managed::String*, TimedResult*>;

    // Null for a result dropped by a score report.
    Results* results;

    static constexpr float kFreshSeconds = 300.0f;

    void Awake();
    // With `cachedOnly`, nothing fresh means no answer at all.
    void Fetch(managed::String* leaderboardId, bool cachedOnly, LeaderboardResultCallback* callback);
    void ReportScore(managed::String* leaderboardId, int32_t score);
    // The answer of one query, bound to it by LeaderboardScoresRequest.
    void Store(bool error, managed::String* leaderboardId, LeaderboardResultCallback* callback,
        LeaderboardScoresCallback::Items* global, LeaderboardScoresCallback::Items* friends);
};
RADIR_MANAGED_TYPE(LeaderboardScoresCache);

} // namespace Game::Kit
