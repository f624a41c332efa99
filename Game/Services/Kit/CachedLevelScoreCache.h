#pragma once

#include "Game/Flow/Screens/LeaderboardScoreCache.h"

namespace Game::Kit
{
// The level list's leaderboard panels while the kit's manager lives: their scores come from the
// kit's leaderboard result cache, the one the results screen loads through, so a score the game
// just reported drops the level's cached rows for both. The panel's two lists are the result's
// two: everyone's rows, then the friends'.
class CachedLevelScoreCache : public LeaderboardScoreCache
{
public:
    static void Install();
    static void Uninstall();

    void LoadScores(const std::string& id, bool cacheOnly, Answer answer) override;
};
} // namespace Game::Kit
