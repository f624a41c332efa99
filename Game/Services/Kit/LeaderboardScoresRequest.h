#pragma once

#include "Game/Services/Kit/LeaderboardResultCallback.h"
#include "Game/Services/Kit/LeaderboardScoresCallback.h"

namespace Game::Kit
{
struct LeaderboardScoresCache;

// One query of the cache in flight: the request's id and caller, bound into the manager's callback.
struct LeaderboardScoresRequest : managed::Object
{
    LeaderboardScoresCache* owner;
    managed::String* leaderboardId;
    LeaderboardResultCallback* callback;

    static LeaderboardScoresCallback* Bind(
        LeaderboardScoresCache* owner, managed::String* leaderboardId, LeaderboardResultCallback* callback);
    void OnScores(bool error, managed::String* answeredId, LeaderboardScoresCallback::Items* global,
        LeaderboardScoresCallback::Items* friends);
};
RADIR_MANAGED_TYPE(LeaderboardScoresRequest);
} // namespace Game::Kit
