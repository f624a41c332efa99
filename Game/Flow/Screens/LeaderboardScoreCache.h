#pragma once

#include "Game/Flow/Results/ResultsServices.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Game
{
// The two short lists of a level's leaderboard: the top entries and those around the player.
struct LevelScores
{
    std::vector<LeaderboardLine> top;
    std::vector<LeaderboardLine> around;
};

// The game service's leaderboard scores as the level list asks for them, kept for 300 s:
// - a result at most 300 s old answers at once, without a request;
// - otherwise a cache-only ask is never answered;
// - otherwise, signed in, the loader is asked and the answer comes when it arrives (and is kept);
// - otherwise it answers at once as failed.
// The game-service glue installs its own; this one loads through `loader` (none: every load fails)
// and reads the signed-in flag from `GetGameServiceClient`. Main thread only.
class LeaderboardScoreCache
{
public:
    static constexpr double kFreshSeconds = 300.0;
    using Answer = std::function<void(bool failed, const std::string& id, const LevelScores* scores)>;
    using Loader = std::function<void(const std::string& id, std::function<void(std::optional<LevelScores>)> done)>;
    using Clock = std::function<double()>;

    explicit LeaderboardScoreCache(Loader loader = {}, Clock clock = {});
    virtual ~LeaderboardScoreCache() = default;
    virtual void LoadScores(const std::string& id, bool cacheOnly, Answer answer);

private:
    struct Entry
    {
        double loadedAt = 0.0;
        LevelScores scores;
    };
    double Now() const;

    Loader m_Loader;
    Clock m_Clock;
    std::map<std::string, Entry> m_Entries;
};

// The cache the level list uses: the installed one, else a default over no loader. Main thread
// only; the caller keeps an installed cache alive while it is installed (null puts the default back).
LeaderboardScoreCache& GetLeaderboardScoreCache();
void SetLeaderboardScoreCache(LeaderboardScoreCache* cache);
} // namespace Game
