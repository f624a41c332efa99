/*
 * Answers score requests from a map of timestamped results, or hands them to the loader and stores
 * what comes back. An answer can run inside LoadScores itself, so a caller must have its state
 * ready before asking. The scores pointer given to an answer points into the map, where a later
 * load of the same id overwrites it.
 */
#include "Game/Flow/Screens/LeaderboardScoreCache.h"

#include "Game/Flow/Progress/GameServiceClient.h"

#include <chrono>
#include <utility>

namespace Game
{
namespace
{
LeaderboardScoreCache* g_Cache = nullptr;
} // namespace

LeaderboardScoreCache::LeaderboardScoreCache(Loader loader, Clock clock)
    : m_Loader(std::move(loader))
    , m_Clock(std::move(clock))
{
}

double LeaderboardScoreCache::Now() const
{
    if (m_Clock)
        return m_Clock();
    using namespace std::chrono;
    // A steady clock ignores changes to the wall time; only differences between two readings mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void LeaderboardScoreCache::LoadScores(const std::string& id, bool cacheOnly, Answer answer)
{
    auto found = m_Entries.find(id);
    // The limit is inclusive: scores loaded at 100 s still answer at 400 s, not at 401 s.
    if (found != m_Entries.end() && Now() - found->second.loadedAt <= kFreshSeconds)
    {
        answer(false, id, &found->second.scores);
        return;
    }
    if (cacheOnly)
        return;
    if (!GetGameServiceClient().IsSignedIn() || !m_Loader)
    {
        answer(true, id, nullptr);
        return;
    }
    m_Loader(id,
        [this, id, answer = std::move(answer)](std::optional<LevelScores> scores)
        {
            // A failed load stores nothing, so an older entry stays as it was.
            if (!scores)
            {
                answer(true, id, nullptr);
                return;
            }
            Entry& entry = m_Entries[id];
            entry.loadedAt = Now();
            entry.scores = std::move(*scores);
            answer(false, id, &entry.scores);
        });
}

LeaderboardScoreCache& GetLeaderboardScoreCache()
{
    static LeaderboardScoreCache s_Default;
    return g_Cache != nullptr ? *g_Cache : s_Default;
}

void SetLeaderboardScoreCache(LeaderboardScoreCache* cache)
{
    g_Cache = cache;
}
} // namespace Game
