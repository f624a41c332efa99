/*
 * Serves leaderboard results from a dictionary keyed by leaderboard id and queries the manager
 * when the stored one is missing or too old. Fetch sends the query with a bound request as its
 * callback; the answer returns through that request to Store, which files a successful result and
 * invokes the caller's callback.
 */
#include "Game/Services/Kit/LeaderboardScoresCache.h"

#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/Kit/LeaderboardScoresRequest.h"
#include "ScriptApi/Core/Time.h"

namespace Game::Kit
{
void LeaderboardScoresCache::Awake()
{
    SingletonBehaviour::Awake();
    // The dictionary has to exist before Fetch, ReportScore or Store runs, as they use it without
    // a null check.
    results = Results::New();
}

void LeaderboardScoresCache::Fetch(managed::String* leaderboardId, bool cachedOnly, LeaderboardResultCallback* callback)
{
    TimedResult* cached = nullptr;
    // A null entry left by ReportScore counts as a miss. The limit is inclusive: a result aged 300
    // seconds is still served, one aged 301 is not.
    if (results->TryGetValue(leaderboardId, cached) && cached != nullptr && cached->get_Age() <= kFreshSeconds)
    {
        if (callback != nullptr)
            callback->Invoke(false, leaderboardId, cached);
        return;
    }
    if (cachedOnly)
        return;
    GameCenterManager* manager = GameCenterManager::get_Instance();
    if (manager != nullptr && manager->get_IsAuthenticated())
    {
        manager->Retrieve3ScoresAroundCurrentPlayer(
            leaderboardId, LeaderboardScoresRequest::Bind(this, leaderboardId, callback));
        return;
    }
    // Without a signed-in manager the caller gets an error answer at once, with a null result.
    if (callback != nullptr)
        callback->Invoke(true, leaderboardId, nullptr);
}

void LeaderboardScoresCache::ReportScore(managed::String* leaderboardId, int32_t score)
{
    // While the player quits the manager is gone for good: the score has nowhere to go.
    if (GameCenterManager::get_Instance() == nullptr)
        return;
    GameCenterManager::ReportScore(leaderboardId, score);
    results->set_Item(leaderboardId, nullptr);
}

void LeaderboardScoresCache::Store(bool error, managed::String* leaderboardId, LeaderboardResultCallback* callback,
    LeaderboardScoresCallback::Items* global, LeaderboardScoresCallback::Items* friends)
{
    TimedResult* result = TimedResult::New(global, friends);
    // A failed answer leaves the stored entry as it was, but the caller's callback still hears of
    // the error.
    if (!error)
        results->set_Item(leaderboardId, result);
    if (callback != nullptr)
        callback->Invoke(error, leaderboardId, result);
}

RADIR_MANAGED_CLASS(
    LeaderboardScoresCache, SingletonBehaviour<LeaderboardScoresCache>, kGameNamespace, "LeaderboardScoresCache")
{
    RADIR_FIELD(results).Private();
    RADIR_METHOD(Awake);
    RADIR_METHOD(Fetch);
    RADIR_METHOD(ReportScore);
    RADIR_METHOD(Store).Private();
}

} // namespace Game::Kit
