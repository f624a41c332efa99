/*
 * Carries the context of one leaderboard query from Fetch to Store. Bind keeps the cache, the id
 * and the caller's callback in a managed object and returns a delegate to its OnScores, which
 * joins them with the delivered rows.
 */
#include "Game/Services/Kit/LeaderboardScoresRequest.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Services/Kit/LeaderboardScoresCache.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game::Kit
{
LeaderboardScoresCallback* LeaderboardScoresRequest::Bind(
    LeaderboardScoresCache* owner, managed::String* leaderboardId, LeaderboardResultCallback* callback)
{
    auto* request = managed::New<LeaderboardScoresRequest>();
    request->owner = owner;
    request->leaderboardId = leaderboardId;
    request->callback = callback;
    // The name and the argument count have to match OnScores as registered below.
    return HandlerOf<LeaderboardScoresCallback>(request, "OnScores", 4);
}

void LeaderboardScoresRequest::OnScores(
    bool error, managed::String*, LeaderboardScoresCallback::Items* global, LeaderboardScoresCallback::Items* friends)
{
    // Passes the id kept by Bind, not the answered one, so the result is filed under the key that
    // Fetch looks up.
    owner->Store(error, leaderboardId, callback, global, friends);
}

RADIR_MANAGED_CLASS(LeaderboardScoresRequest, managed::Object, kGameNamespace, "LeaderboardScoresRequest")
{
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(leaderboardId).Private();
    RADIR_FIELD(callback).Private();
    RADIR_METHOD(OnScores);
}
} // namespace Game::Kit
