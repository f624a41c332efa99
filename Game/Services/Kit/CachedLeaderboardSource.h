#pragma once

#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Play/Helpers/TimedResult.h"

#include <map>

namespace Game::Kit
{
// The level's leaderboard screens while the kit's manager lives: each load goes through the
// leaderboard result cache, so a screen shown again within minutes asks the service nothing.
// Installs the level list's score cache over the same result cache too.
class CachedLeaderboardSource : public LeaderboardSource
{
public:
    static void Install();
    // Loads still waiting are answered as failures: their screens must not wait for ever.
    static void Uninstall();
    // The cache's answer to the load of that ticket.
    static void Answer(int32_t ticket, bool error, TimedResult* result);
    // A load through the installed source's result cache. With `cacheOnly`, `done` is called at
    // once with a fresh result or never (and is let go before this returns).
    static void LoadThroughCache(
        const std::string& leaderboardId, bool cacheOnly, std::function<void(LeaderboardLists)> done);

    void Load(const std::string& leaderboardId, std::function<void(LeaderboardLists)> done) override;

private:
    std::map<int32_t, std::function<void(LeaderboardLists)>> m_Waiting;
    int32_t m_NextTicket = 0;
};
} // namespace Game::Kit
