#pragma once

#include "Game/Services/Kit/LeaderboardResultCallback.h"

namespace Game::Kit
{
// One load of the leaderboard screens in flight through the cache, known by its ticket.
struct LeaderboardSourceAnswer : managed::Object
{
    int32_t ticket;

    static LeaderboardResultCallback* Bind(int32_t ticket);
    void OnResult(bool error, managed::String* leaderboardId, TimedResult* result);
};
RADIR_MANAGED_TYPE(LeaderboardSourceAnswer);
} // namespace Game::Kit
