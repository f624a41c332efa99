/*
 * Feeds the level list's score panels by passing each request to CachedLeaderboardSource and
 * reshaping the answer into LevelScores. Install and Uninstall are called from that source's own,
 * so the two come and go together.
 */
#include "Game/Services/Kit/CachedLevelScoreCache.h"

#include "Game/Services/Kit/CachedLeaderboardSource.h"

#include <utility>

namespace Game::Kit
{
namespace
{
CachedLevelScoreCache& TheCache()
{
    static CachedLevelScoreCache cache;
    return cache;
}
} // namespace

void CachedLevelScoreCache::Install()
{
    SetLeaderboardScoreCache(&TheCache());
}

void CachedLevelScoreCache::Uninstall()
{
    if (&GetLeaderboardScoreCache() == &TheCache())
        SetLeaderboardScoreCache(nullptr);
}

void CachedLevelScoreCache::LoadScores(const std::string& id, bool cacheOnly, Answer answer)
{
    CachedLeaderboardSource::LoadThroughCache(id, cacheOnly,
        [id, answer = std::move(answer)](LeaderboardLists lists)
        {
            if (!lists)
            {
                answer(true, id, nullptr);
                return;
            }
            const LevelScores scores {std::move(lists->first), std::move(lists->second)};
            // The scores live on this stack frame: the pointer is good only until the answer
            // returns.
            answer(false, id, &scores);
        });
}
} // namespace Game::Kit
